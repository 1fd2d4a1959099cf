// The list of design parameters the dry-cooler editor could show as further columns. Both
// buttons only close it: the grid does not change.
#pragma once

#include <QDialog>

class QListWidget;

namespace coolsel::gui {

class TOKRightDlgAddCol : public QDialog {
 public:
  explicit TOKRightDlgAddCol(QWidget* parent = nullptr);
  QListWidget* ListParameters;
};

}  // namespace coolsel::gui
