// The technical-data editor: the characteristics of one unit of a unit list, one line per field
// of the kind's table in the technical-data database. "ОК" stores them (the unit's record, or a new
// one) and hands back the record's key for the list's technical-data column.
#pragma once

#include <QDialog>
#include <functional>

#include "machines/TechDataEditor.h"
#include "machines/UnitListEditor.h"
#include "shell/Database.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QUrl;

namespace coolsel {
class TDataModuleMachine1;
}

namespace coolsel::gui {

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  TForm5(TDataModuleMachine1& td, const std::string& table, QString machineFolder, UnitListEditor::Row row,
         QWidget* parent = nullptr);

  void ButtonOKClick();       // "ОК"
  void ButtonDrawingClick();  // "Посмотреть чертеж"
  // The key of the stored record (field 0), after "ОК".
  const std::string& reference() const { return reference_; }

  // Opens a drawing with the system's default application (tests replace it).
  std::function<void(const QUrl&)> openUrl;

  QLabel* LabelName;
  QTableWidget* StringGrid1;
  QPushButton* ButtonOK;
  QPushButton* ButtonDrawing;
  QLabel* LabelDrawing;

 private:
  TDataModuleMachine1& td_;
  QString folder_;
  UnitListEditor::Row row_;
  DbTable table_;
  TechDataSheet sheet_;
  bool loaded_ = false;
  std::string reference_;
};

}  // namespace coolsel::gui
