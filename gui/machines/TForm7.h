// The options window ("Доступные опции") of the machine window: the options of the current unit
// as a check list. "OK" hands the check marks back, "убрать все опции" asks for every choice to be
// cleared; both close the window, and the machine window reruns its page.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;

namespace coolsel::gui {

class CheckListBox;

class TForm7 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm7(QWidget* parent = nullptr);
  // The list refilled with the unit's option names and their choice flags.
  void Fill(const std::vector<std::pair<QString, bool>>& options);
  std::vector<bool> Checked() const;
  void OkClick();
  void ClearAllClick();

  CheckListBox* CheckListBox1;
  QPushButton* ButtonOK;
  QPushButton* ButtonClear;
  std::function<void(const std::vector<bool>&)> onOk;
  std::function<void()> onClear;
};

}  // namespace coolsel::gui
