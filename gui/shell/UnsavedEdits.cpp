#include "gui/shell/UnsavedEdits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/shell/Dialogs.h"

namespace coolsel::gui {

bool UnsavedEdits::ConfirmClose(QWidget* window) {
  if (!edited_) return true;
  switch (Ask(window, UnsavedQuestion(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
      return SaveEdits() && !edited_;
    case QMessageBox::Discard:
      DiscardEdits();
      MarkSaved();
      return true;
    default:
      return false;
  }
}

bool ConfirmCloseEditors() {
  std::vector<std::pair<QWidget*, UnsavedEdits*>> editors;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = dynamic_cast<UnsavedEdits*>(w); e && e->HasUnsavedEdits()) editors.emplace_back(w, e);
  // One question after another in a fixed order, each over its own window.
  std::sort(editors.begin(), editors.end(),
            [](const auto& a, const auto& b) { return a.first->windowTitle() < b.first->windowTitle(); });
  for (auto [w, e] : editors) {
    w->show();
    w->raise();
    w->activateWindow();
    if (!e->ConfirmClose(w)) return false;
  }
  return true;
}

namespace {

class ProgramCloseGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && !ConfirmCloseEditors()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void GuardProgramClose(QWidget* window) { window->installEventFilter(new ProgramCloseGuard(window)); }

}  // namespace coolsel::gui
