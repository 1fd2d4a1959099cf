// Message boxes and questions, answerable by the window tests.
#include "gui/shell/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QUrl>

#include "shell/DataRoot.h"

namespace coolsel::gui {

namespace {
DialogHandlers& Handlers() {
  static DialogHandlers h;
  return h;
}
}  // namespace

void ShowMessage(QWidget* parent, const QString& text, MsgKind kind) {
  if (Handlers().message) return Handlers().message(text, kind);
  const QString title = QApplication::applicationDisplayName();
  switch (kind) {
    case MsgKind::Info: QMessageBox::information(parent, title, text); break;
    case MsgKind::Warning: QMessageBox::warning(parent, title, text); break;
    case MsgKind::Error: QMessageBox::critical(parent, title, text); break;
  }
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
  if (Handlers().ask) return Handlers().ask(text, buttons);
  return QMessageBox::question(parent, QApplication::applicationDisplayName(), text, buttons);
}

QString AskSaveFileName(QWidget* parent, const QString& dir, const QString& filter, const QString& suffix) {
  QFileDialog d(parent, QString(), dir, filter);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(suffix);
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
}

QString AskOpenFileName(QWidget* parent, const QString& dir, const QString& filter) {
  const std::vector<std::string> folders = OverlayFolders(ProcessDataOverlay(), dir.toStdString());
  QFileDialog d(parent, QString(), QString::fromStdString(folders.front()), filter);
  d.setFileMode(QFileDialog::ExistingFile);
  if (folders.size() > 1) {
    QList<QUrl> places = d.sidebarUrls();
    for (const std::string& f : folders) places.append(QUrl::fromLocalFile(QString::fromStdString(f)));
    d.setSidebarUrls(places);
  }
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
}

DialogHandlers SetDialogHandlers(DialogHandlers handlers) {
  DialogHandlers old = Handlers();
  Handlers() = std::move(handlers);
  return old;
}

}  // namespace coolsel::gui
