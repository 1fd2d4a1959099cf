// Editors whose changes reach their file only through an explicit save. Every edit sets the
// flag, a save or a load clears it. Closing such a window with edits asks
// Сохранить / Не сохранять / Отмена: Save writes (a failed or cancelled save keeps the window
// open), Discard goes back to what the file holds, Cancel keeps the window and its edits.
// Closing the program asks the same of every editor with edits, one question each.
//
//   class TFormX : public QWidget, public UnsavedEdits {
//     void closeEvent(QCloseEvent* e) override { if (!ConfirmClose(this)) e->ignore(); }
//     QString UnsavedQuestion() const override { return "Сохранить изменения в списке?"; }
//     bool SaveEdits() override;     // true when written
//     void DiscardEdits() override;  // the list as the file holds it
//   };
#pragma once

#include <QString>

class QCloseEvent;
class QObject;
class QWidget;

namespace coolsel::gui {

class UnsavedEdits {
 public:
  virtual ~UnsavedEdits() = default;

  bool HasUnsavedEdits() const { return edited_; }
  // Nothing to ask, saved or discarded: true, the window may close. Cancel or a save that did
  // not write: false.
  bool ConfirmClose(QWidget* window);

 protected:
  void MarkEdited() { edited_ = true; }
  void MarkSaved() { edited_ = false; }  // after a save or a load

  virtual QString UnsavedQuestion() const = 0;
  virtual bool SaveEdits() = 0;
  virtual void DiscardEdits() = 0;

 private:
  bool edited_ = false;
};

// Closing the program: every top-level editor with edits is shown and asked in turn; false as
// soon as one answer keeps the program open.
bool ConfirmCloseEditors();

// For a main window that is not ours to change (unitsel's): a close of `window` first asks
// ConfirmCloseEditors and is refused when that says no.
void GuardProgramClose(QWidget* window);

}  // namespace coolsel::gui
