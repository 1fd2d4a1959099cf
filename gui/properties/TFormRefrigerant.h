// The refrigerant window "Загрузка свойств хладагента": the refrigerants of the data root's
// "Refdata" folder, the import of a workbook as a new refrigerant file, the tables of the loaded
// refrigerant, single properties looked up by hand, and a chart of the saturation dome with one
// isobar. Pressures in the edits are in bar, temperatures in C.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "gui/shell/WindowRegistry.h"
#include "properties/Refrigerant.h"

class QComboBox;
class QChartView;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace coolsel::gui {

// The cells of the table display, read straight from the refrigerant: constants in column 0 of
// rows 0-8 (and the table counts at (1, 2) and (1, 3)), the saturation rows from row 9, the
// isobars from row length + 10, 12 columns each.
class RefTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RefTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetRef(const TRef* ref);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The text of a cell (empty where nothing is shown).
  QString Text(int row, int col) const;

 private:
  const TRef* ref_ = nullptr;
};

class TFormRefrigerant : public QWidget {
  Q_OBJECT
 public:
  explicit TFormRefrigerant(AppContext& app, QWidget* parent = nullptr);

  // Rebuilds ComboBox1 from the folder and selects the first entry (without loading it).
  void ReadList();
  // Loads "mass" + name + ".ref" into a new TRef and shows its tables; a missing file leaves
  // the TRef empty, a damaged one is reported.
  void LoadRefrigerant(const QString& name);
  // Imports a workbook (.xlsx or sheet1.csv) and saves it as the refrigerant file of its name.
  void ImportWorkbook(const QString& path);
  // Selects the refrigerant, loads it and draws its chart (the view `coolsel --open` starts on).
  void OpenOn(const QString& name);
  void ShowTables();

  // Commands of the controls.
  void ComboBox1Change();
  void Button1Click();
  void Button3Click();
  void Button4Click();
  void TbubbleFromPClick();
  void TDewFromPClick();
  void PformTbubbleClick();
  void PfromTdewClick();
  void SpecifityFromPClick();
  void SpecifityTPClick();
  void ButtonAClick();
  void Button5Click();

  QString RefdataFolder() const;

  TRef Ref;  // the refrigerant shown; replaced by every load and import
  // Asks for the workbook to import; an empty answer cancels. Tests replace it.
  std::function<QString()> pickWorkbook;

  QComboBox* ComboBox1;
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* TbubbleFromP;
  QPushButton* TDewFromP;
  QPushButton* PformTbubble;
  QPushButton* PfromTdew;
  QPushButton* SpecifityFromP;
  QPushButton* SpecifityTP;
  QPushButton* ButtonA;
  QPushButton* Button5;
  QLineEdit* EditPress;  // bar
  QLineEdit* EditT;      // bubble temperature, C
  QLineEdit* EditTdew;   // dew temperature, C
  QLineEdit* EditX;      // quality
  QLineEdit* EditTEv;    // evaporating temperature, C
  QLineEdit* ResultA;
  QTableWidget* StringGridSpecifity;
  QTableView* StringGrid1;
  RefTableModel* TableModel;
  QChartView* Chart1;
  QLineSeries* Series1;  // the saturation dome, h in kJ/kg over T
  QLineSeries* Series2;  // the isobar
  QTabWidget* Pages;

 private:
  AppContext& app_;
};

}  // namespace coolsel::gui
