// Modal message boxes and questions go through these functions, so window tests can answer
// them without a blocking dialog (set a handler; the default shows a real QMessageBox).
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace coolsel::gui {

enum class MsgKind { Info,
                     Warning,
                     Error };

void ShowMessage(QWidget* parent, const QString& text, MsgKind kind = MsgKind::Warning);
// Yes/No (or Yes/No/Cancel) question; returns the button pressed.
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);

// The save-file dialog with a default suffix; an empty result means cancelled. (Windows keep it
// behind a replaceable function, so tests do not block on it.)
QString AskSaveFileName(QWidget* parent, const QString& dir, const QString& filter, const QString& suffix);
// The open-file dialog for a folder of the data root. Installed, what the user saved lies in the
// copy of that folder in the user's own folder: the dialog starts there and lists both folders in
// its side bar.
QString AskOpenFileName(QWidget* parent, const QString& dir, const QString& filter = QString());

struct DialogHandlers {
  std::function<void(const QString& text, MsgKind kind)> message;
  std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons)> ask;
};
// Replaces the handlers (tests); returns the previous ones. Empty functions mean real dialogs.
DialogHandlers SetDialogHandlers(DialogHandlers handlers);

}  // namespace coolsel::gui
