// The liquid catalogue editor: the liquids of "LiqsProperty.dcdat" (data root), one shown at a
// time in property grids over temperature (rows) and concentration (columns), stored back by
// name; "переформат" renumbers the whole catalogue. Closing it with a liquid edited but not
// stored, or with liquids deleted but the file not written, asks whether to save
// (gui/UnsavedEdits.h).
#pragma once

#include <QWidget>
#include <vector>

#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"
#include "properties/Liquid.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace coolsel::gui {

class TLiqProperty : public QWidget, public UnsavedEdits {
  Q_OBJECT
 public:
  explicit TLiqProperty(AppContext& app, QWidget* parent = nullptr);

  // The grids hold at most this many temperatures (rows) and concentrations (columns): the
  // catalogue's vectors end at their first pair of zero entries.
  static constexpr int kMaxPoints = 99;

  // Reads the catalogue file into liqArray and refills ComboBox1 (at creation).
  void Open();
  // Shows liquid `index` of liqArray.
  void ShowLiquid(int index);
  // Grid layout of a kind: 0 "Раствор", 1 "Жидкость (рекомендуется)", 2 "Жидкость в одной точке".
  void ApplyLayout(int kind);
  // The other grids take the size and the headers of DenGrid.
  void RowsColsEqual();
  // The working record from the form; false (after a message) when the names, temperatures or
  // concentrations cannot make a usable record.
  bool WriteRecord(liq& out);

  // Commands.
  void ComboBox1Change();
  void AddRowClick();
  void DelRowClick();
  void AddcolClick();
  void DelColClick();
  void SaveButtonClick();
  void DelButtonClick();
  void ButtonReformatLiqClick();

  QString fileName() const;
  // False when the file exists but could not be read: the editor then never writes over it.
  bool fileUsable() const { return fileUsable_; }

  std::vector<liq> liqArray;  // the catalogue, in file order
  liq Working;                // the liquid being edited

  QComboBox* ComboBox1;
  QLineEdit* EditLiqNameRus;
  QLineEdit* EditLiqNameEng;
  QLineEdit* EditId;
  QGroupBox* GroupKind;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QTableWidget* DenGrid;
  QTableWidget* HeatGrid;
  QTableWidget* DinViscGrid;
  QTableWidget* ThermoCondGrid;
  QTableWidget* BoilPoint;
  QTableWidget* SolidPoint;
  QLabel* LabelDen;
  QLabel* LabelHeat;
  QLabel* LabelDinVisc;
  QLabel* LabelThermoCond;
  QLabel* LabelBoilPoint;
  QLabel* LabelSolidPoint;
  QLabel* LabelHint;
  QPushButton* AddRow;
  QPushButton* DelRow;
  QPushButton* Addcol;
  QPushButton* DelCol;
  QPushButton* SaveButton;
  QPushButton* DelButton;
  QPushButton* ButtonReformatLiq;
  QPushButton* AddButton;
  QPushButton* OpenButton;
  QPushButton* Apply;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QString UnsavedQuestion() const override;
  bool SaveEdits() override;
  void DiscardEdits() override;

 private:
  // "Сохранить": the form stored into the catalogue by name and the file written; false when
  // either did not happen.
  bool StoreShown();
  bool SaveFile();
  // The empty form of a new liquid.
  void ClearForm();
  void FormEdited();
  void ListEdited();
  QTableWidget* NewGrid(const char* name);
  void SetCell(QTableWidget* grid, int row, int col, const QString& text, bool editable = true);
  void FillGrid(QTableWidget* grid, const massvv& table);
  void DenGridChanged(int row, int col);

  AppContext& app_;
  bool fileUsable_ = true;
  QString fileError_;
  bool fixedHeaderRow_ = false;
  bool filling_ = false;
  // Edits not in the file: the form's (the shown liquid), the catalogue's (deletions).
  bool formEdited_ = false, listEdited_ = false;
};

}  // namespace coolsel::gui
