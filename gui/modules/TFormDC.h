// The dry-cooler window: conditions and filters, the selection run over the dry-cooler list with
// its result grid, technical table and drawing, and the configuration tab where one design is
// entered by hand (or taken from the list), rated and stored back into the list.
// The window only reads its fields, calls the selection logic (modules/DrycoolerSelection.h) and
// shows the results. Its conditions, the list and the configured design are shared by all its
// instances (DCModule()).
#pragma once

#include "gui/modules/SelectionWindowBase.h"
#include "modules/DrycoolerSelection.h"
#include "modules/DrycoolerSheets.h"

namespace coolsel::gui {

// The state of the dry-cooler windows for the whole run: one record of conditions, the list,
// the last run and the configured design.
struct DCModuleState : SelectionModule<DCInputs, DrycoolerProperty, DCSelectionRun> {
  DCListArray& DryCoolerList = List;
  DrycoolerProperty* CurrentDC() { return Current(); }
};
DCModuleState& DCModule();

class TFormDC : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormDC(AppContext& app, QWidget* parent = nullptr);
  // Stops a selection still running and waits for its worker.
  ~TFormDC() override;

  // Captions that follow the language table.
  void FillCaptions() override;

  // Handlers.
  void ChangeInputs() override;
  bool ReadInputData() override;
  void ReadMainInputs() override;
  void chooseClick() override;
  void FloodConfig(int k);
  void ButtonCalcSingleClick();
  void ButtonSaveDCClick();
  DCFilters ReadFilters() const;

  // Selection tab.
  QLabel* AmbientConditionsLabel;
  QLabel* Label5;
  QLabel* Label30;
  QLabel* Label31;
  QLineEdit* EditTAir;
  QLineEdit* EditHeight;
  QLineEdit* EditHumidity;
  QGroupBox* GroupBoxLiqParam;
  QComboBox* ComboboxLiqChoose;
  QLabel* LabelPercentage;
  QLineEdit* EditPercentage;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* LabelVolFlow;
  QLabel* LabelDuty;
  QLineEdit* EditTLiqInlet;
  QLineEdit* EditTLiqOut;
  QLineEdit* EditVolFlow;
  QLineEdit* EditDutyCapacity;
  QRadioButton* RadioBtnUwnTLiqIn;
  QRadioButton* RadioBtnUwnTLiqOut;
  QRadioButton* RadioBtnUwnLiqFlow;
  QRadioButton* RadioBtnUwnDuty;
  QCheckBox* CheckBoxMinPrice;
  QLineEdit* EditMinPercent;
  QLineEdit* EditMaxPercent;
  RadioGroup* RadioGroupRange;
  RadioGroup* RadioGroupTimeDelivery;
  QLineEdit* EditDP;
  QLineEdit* EditDistanse;
  QLineEdit* EditNoiceLevel;
  CheckListBox* CheckListBoxLamel;
  CheckListBox* CheckListBoxTypes;
  CheckListBox* CheckListBoxPoles;
  CheckListBox* CheckListBoxSupply;
  QPushButton* choose;
  PicturePanel* PanelOCA;
  PicturePanel* PanelVDC;
  QCheckBox* CheckboxOCA;
  QCheckBox* CheckBoxVDC;
  QWidget* TabSelect;
  QWidget* TabConfig;

  // Configuration tab.
  QLineEdit* EditCoilCount;
  QLineEdit* EditDnar;
  QLineEdit* EditWallThick;
  QLineEdit* EditNtube;
  QLineEdit* EditInCount;
  QLineEdit* EditNrows;
  QLineEdit* EditFinLength;
  QLineEdit* EditSd;
  QLineEdit* EditSf;
  RadioGroup* RadioGroupConfig;
  QComboBox* ComboBoxTubeMaterial;
  QComboBox* ComboBoxLamelMaterial;
  QLineEdit* EditFinStep;
  QLineEdit* EditTicknessLam;
  QComboBox* LamelTypeCB;
  QLineEdit* EditCollectorDiameter;
  QLineEdit* EditInOutDiameter;
  QLineEdit* EditInOutCount;
  RadioGroup* RadioGroupAirFlowType;
  QLineEdit* EditAirFlow;
  QComboBox* ComboBoxFan;
  QLineEdit* EditFanCount;
  QWidget* UpDownFanCount;
  QLineEdit* EditPrice;
  QLineEdit* EditMassFanCoil;
  QLineEdit* EditMassFull;
  QLineEdit* EditNoiseLevel;
  QLineEdit* EditDimetions;
  QLineEdit* EditConnections;
  QLineEdit* EditPowerInput;
  QLineEdit* EditVolumeInternal;
  QLineEdit* EditSurfaceHE;
  QPushButton* ButtonCalcSingle;
  QComboBox* ComboBoxDCList;
  QPushButton* ButtonSaveDC;
  QPushButton* ButtonPrintTC;
  QPushButton* ButtonPrintClient;
  QLineEdit* EditCapacityResult;
  QLineEdit* EditTliqoutResult;
  QLineEdit* EditTairoutResult;
  QLineEdit* EditDPliqResult;
  QLineEdit* EditDpliqHeadResult;
  QLineEdit* EditDPairResult;
  QLineEdit* EditReynoldResult;
  QLineEdit* EditPressureResut;
  QLineEdit* EditDensityResult;
  QLineEdit* EditHeatCapacityResult;
  QLineEdit* EditDinViscosityResult;
  QLineEdit* EditThermoCondResult;

  // Menus.
  QAction* NDCList;

 protected:
  void Showing() override;
  void ShowResult(int row) override;
  LiquidCoilProperty* CurrentDesign() override;

 private:
  // The configured design built from the configuration tab; false when a field is not a number.
  bool insertDryCooler();
  void BuildSelectionPage() override;
  void BuildConfigPage() override;
  void BuildFamilyMenus() override;
  // "Печать", "Пром распечатка", "Печать расчета": the sheet behind the print dialog.
  void PrintSheet(DCSheetKind kind);
};

}  // namespace coolsel::gui
