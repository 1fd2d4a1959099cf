// The condenser window: air-cooled refrigerant condensers. The refrigerant's conditions (vapour
// inlet, dew temperature, subcooling) with the mass flow or the duty derived from the other, the
// filters, the selection run over the condenser list with its result grid, technical table and
// drawing, and the configuration tab where one design is entered by hand (or taken from the
// list), rated with its inner finning and stored back into the list. The window only reads its
// fields, calls the selection logic (modules/CondenserSelection.h) and shows the results. Its
// conditions, the refrigerant, the list and the configured design are shared by all its
// instances (CNModule()).
#pragma once

#include "engines/Condenser.h"
#include "gui/modules/SelectionWindowBase.h"
#include "modules/CNList.h"
#include "modules/CondenserSelection.h"
#include "modules/CondenserSheets.h"
#include "modules/StandardRatings.h"
#include "properties/Refrigerant.h"

namespace coolsel::gui {

// The state of the condenser windows for the whole run.
struct CNModuleState : SelectionModule<CNInputs, CondProperty, CNSelectionRun> {
  TRef CurrentRef;   // the chosen refrigerant (empty: none in "Refdata")
  TFan CNFan;        // the fan chosen on the configuration tab
  TLiquid NoLiquid;  // the window base's liquid slot: a condenser has none
};
CNModuleState& CNModule();

class TFormCN : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormCN(AppContext& app, QWidget* parent = nullptr);
  ~TFormCN() override;

  // Handlers.
  void ChangeInputs() override;
  bool ReadInputData() override;
  void chooseClick() override;
  void CBXRefChooseChange();
  void FloodConfig(int k);
  void ButtonCalculateClick();  // "Расчет"
  void ButtonSaveClick();       // "Сохранить"
  void FillCaptions() override;
  CNFilters ReadFilters() const;
  CNDerived Derived() const;
  // Printing: the technical table, the working sheet and the customer sheet of CurrentCN.
  void PrintTable();
  void PrintWorking();
  void PrintCustomer();
  CNSheetData SheetData();
  // The design at the standard conditions of condensers, with the standard's refrigerant.
  StandardRating StandardRatingOf(const CondProperty& d);

  // Selection tab.
  QWidget* TabSelect;
  QWidget* TabConfig;
  QLabel* AmbientConditionsLabel;
  QLabel* Label5;  // air temperature
  QLabel* Label30;
  QLabel* Label31;
  QLineEdit* EditTairin;
  QLineEdit* EditHeight;
  QLineEdit* EditHumidity;
  QGroupBox* GroupBoxRef;  // "Параметры хладагента"
  QComboBox* CBXRefChoose;
  QLabel* LabelTin;
  QLabel* LabelTcond;
  QLineEdit* EditTin;
  QLineEdit* EditTcond;
  QLineEdit* EditTsc;
  QLineEdit* EditMassFlow;
  QLineEdit* EditDuty;
  QLineEdit* EditPcond;
  QRadioButton* RBMassFlow;
  QRadioButton* RBDuty;
  QLineEdit* EditAirFouling;
  QLineEdit* EditRefFouling;
  QCheckBox* CheckBoxMinPrice;
  QLineEdit* EditMinPercent;
  QLineEdit* EditMaxPercent;
  RadioGroup* RadioGroupRange;
  RadioGroup* RadioGroupTimeDelivery;
  QLineEdit* EditPressureDrop;
  QLineEdit* EditDistanse;
  QLineEdit* EditNoiceLevel;
  CheckListBox* CheckListBoxTypes;
  CheckListBox* CheckListBoxPoles;
  CheckListBox* CheckListBoxVoltage;
  QPushButton* choose;
  PicturePanel* PanelOCA;
  PicturePanel* PanelVDC;
  QCheckBox* CheckboxOCA;
  QCheckBox* CheckBoxVDC;

  // Configuration tab.
  QLineEdit* EditCoilCount;
  QLineEdit* EditDouter;
  QLineEdit* EditWallTick;
  QLineEdit* EditNtube;
  QLineEdit* EditInCount;
  QLineEdit* EditNrows;
  QLineEdit* EditFinLength;
  QLineEdit* EditStepDeep;
  QLineEdit* EditStepFront;
  RadioGroup* RadioGroupConfig;
  QComboBox* CBXTubeMaterial;
  QComboBox* CBXLamelMaterial;
  QLineEdit* EditFinStep;
  QLineEdit* EditThicknessLam;
  QComboBox* CBXLamelType;
  QLineEdit* EditInCollDiam;
  QLineEdit* EditInletDiam;
  QLineEdit* EditInletNumbers;
  QLineEdit* EditOutCollDiam;
  QLineEdit* EditOutletDiam;
  QLineEdit* EditOutletNumber;
  QLineEdit* EditFinNum;
  QLineEdit* EditFinHeightBefore;
  QLineEdit* EditFinHeight;
  QLineEdit* Edittwist;
  QCheckBox* CheckBoxUseTubeFinning;
  RadioGroup* RadioGroupAirFlowType;
  QLineEdit* EditAirFlow;
  QComboBox* ComboBoxFan;
  QLineEdit* EditFanCount;
  QLineEdit* EditCoilPower;
  QLineEdit* EditPrice;
  QLineEdit* EditMassCoilsFans;
  QLineEdit* EditMassFull;
  QLineEdit* EditNoise;
  QLineEdit* EditDimentions;
  QLineEdit* EditConnections;
  QLineEdit* ResultInletVolume;
  QLineEdit* ResultExtArea;
  QComboBox* ComboBoxCondList;
  QPushButton* ButtonCalculate;
  QPushButton* ButtonSave;
  QPushButton* ButtonPrint;    // "Печать расчета"
  QPushButton* ButtonPrintTC;  // "Пром распечатка"
  QLineEdit* ResultCapacity;
  QLineEdit* ResultTLiqOut;
  QLineEdit* ResultTAirOut;
  QLineEdit* ResultTdewPoint;
  QLineEdit* ResultLPD;
  QLineEdit* ResultDPInColl;
  QLineEdit* ResultDPOutColl;
  QLineEdit* ResultDPAir;
  QLineEdit* ResultMassFlow;
  QLineEdit* EditPressure;
  QLineEdit* ResultLiqDensity;
  QLineEdit* ResultLiqHeatCapacity;
  QLineEdit* ResultLiqDynVisc;
  QLineEdit* ResultLiqTermCond;
  QLineEdit* ResultGasDensity;
  QLineEdit* ResultGasHeatCapacity;
  QLineEdit* ResultGasDynViscosity;
  QLineEdit* ResultGasTermoCond;

  // Menus.
  QAction* NCNList;

 protected:
  void Showing() override;
  void ShowResult(int row) override;
  FanCoilProperty* CurrentDesign() override;

 private:
  // The configured design built from the configuration tab; false when a field is not a number.
  bool insertCondenser();
  void BuildSelectionPage() override;
  void BuildConfigPage() override;
  void BuildFamilyMenus() override;
  void PrintDesignSheet(CNSheetKind kind);
};

}  // namespace coolsel::gui
