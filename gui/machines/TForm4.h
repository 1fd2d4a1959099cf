// The file picker of the unit list editor: the entries of a folder below the machine folder, for
// the drawing, scope-of-supply, picture and description columns. A file chosen by double click is
// returned as its path relative to the machine folder with "/" separators ("images/None.jpg"),
// the form the unit lists keep and the selection window reads below "KelvoraSelect/".
#pragma once

#include <QDialog>
#include <QDir>

class QTableWidget;
class QPushButton;
class QLabel;

namespace coolsel::gui {

class TForm4 : public QDialog {
  Q_OBJECT
 public:
  TForm4(QString machineFolder, QWidget* parent = nullptr);

  // Opens the subfolder of the list column (7, 8, 11, 23); the machine folder itself when the
  // subfolder does not exist.
  void Start(int column);
  // Lists the folder's entries except "." and "..".
  void Enter(const QString& folder);
  void ListView1DblClick(int row);
  QString chosen() const { return chosen_; }
  QString folder() const { return dir_.absolutePath(); }

  QTableWidget* ListView1;
  QLabel* LabelFolder;
  QPushButton* ButtonOK;

 private:
  QDir root_, dir_;
  QString chosen_;
};

// The subfolder of a unit list column: "TechnicalData", "Complect", "images", "Textfiles"; "".
QString PickerFolder(int column);

}  // namespace coolsel::gui
