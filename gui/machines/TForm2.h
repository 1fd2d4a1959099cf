// "Редактор списка агрегатов": the unit list file of the chosen kind, level, maker and refrigerant
// as a grid, cell for cell. New rows are composed from what the machine window's calculator has
// chosen (the window hands it over through SetCalculatorChoice); prices come from the price lists;
// the file picker and the technical-data editor open from cells. Closing it with an unsaved grid
// asks whether to write it (gui/UnsavedEdits.h).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"
#include "machines/CalculatorChoice.h"
#include "machines/UnitListEditor.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace coolsel {
class TDataModuleMachine1;
}

namespace coolsel::gui {

class TForm2 : public QWidget, public UnsavedEdits {
  Q_OBJECT
 public:
  explicit TForm2(AppContext& app, QWidget* parent = nullptr);
  ~TForm2() override;

  // The machine window's calculator; without one "Добавить" says so.
  void SetCalculatorChoice(std::function<CalculatorChoice()> provider) { calculator_ = std::move(provider); }
  // The unit selection program: its data lie in the data root itself, the check box reads
  // "Закрепить 1 строку" and there is no "Изм. Компр и Конд.".
  void SetUnitselMode(bool on);
  // The folder of "agrdata/", "Pricedata/", "condensators.dat" (ends in "/").
  QString MachineFolder() const;

  UnitListEditor& editor() { return editor_; }

  void ChoiceChanged();      // any choice in the groups or the chiller type
  void ButtonLoadClick();    // "Загрузить"
  void ButtonSaveClick();    // "Записать"
  void ButtonAddClick();     // "Добавить"
  void ButtonChangeClick();  // "Изм. Компр и Конд."
  void ButtonDeleteClick();  // "Удалить строку"
  void ButtonPricesClick();  // "Заполнить цены"
  void StringGrid1DblClick(int row, int col);

  QButtonGroup* RadioGroupLevel;
  QButtonGroup* RadioGroupRef;
  QButtonGroup* RadioGroupMaker;
  QButtonGroup* RadioGroupKind;
  QComboBox* ComboBoxChiller;
  QLineEdit* EditFileName;
  QTableWidget* StringGrid1;
  QPushButton* ButtonLoad;
  QPushButton* ButtonSave;
  QPushButton* ButtonAdd;
  QPushButton* ButtonChange;
  QPushButton* ButtonDelete;
  QPushButton* ButtonPrices;
  QCheckBox* CheckBoxPrices;
  QCheckBox* CheckBoxLock;
  QPushButton* ButtonClose;

 protected:
  void closeEvent(QCloseEvent* e) override;
  QString UnsavedQuestion() const override;
  bool SaveEdits() override;
  void DiscardEdits() override;

 private:
  bool Save();
  void Fill();
  void ApplyLock();
  void CellEdited(int row, int col);
  bool ComposeFromCalculator(bool add);
  TDataModuleMachine1& TechData();

  AppContext& app_;
  UnitListEditor editor_;
  // The grid as last loaded or written, for discarding edits.
  UnitListEditor saved_;
  std::function<CalculatorChoice()> calculator_;
  std::unique_ptr<TDataModuleMachine1> techData_;
  bool unitsel_ = false;
  bool filling_ = false;
};

}  // namespace coolsel::gui
