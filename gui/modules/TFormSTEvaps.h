// The shell-and-tube evaporator window: refrigerant evaporating in the tubes, a liquid cooled in
// the shell. Conditions and filters, the selection run over the evaporator list judged by the
// surface margin, the result grid with the model's short report as technical table and the
// drawing; the configuration tab where one design is entered by hand (or taken from the list),
// rated by the zone or the element method and stored back into the list; the whole window and its
// reports in Russian or English. Two picture panels stand for the one-pass and the U-tube types.
// The window reads its fields, calls the selection logic (modules/STEvSelection.h) and shows the
// results. Its conditions, the list and the configured design are shared by all its instances
// (STEvModule()).
#pragma once

#include "gui/modules/SelectionWindowBase.h"
#include "modules/STEvList.h"
#include "modules/STEvSelection.h"

namespace coolsel::gui {

// What a run reads: the conditions record, the liquid and the refrigerant (shared, read-only).
struct STEvWindowInputs {
  STEvInputs In;
  TLiquid Liquid;
  std::shared_ptr<const TRef> Ref;
};

struct STEvModuleState : SelectionModule<STEvWindowInputs, STEvProperty, STEvSelectionRun> {
  MainProperty STEvDesign;  // the configuration tab as last read
  int ReportLanguage = 0;   // 0 Russian, 1 English
  TFan NoFan;               // the family has no fans
};
STEvModuleState& STEvModule();

class TFormSTEvaps : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormSTEvaps(AppContext& app, QWidget* parent = nullptr);
  ~TFormSTEvaps() override;

  // Handlers.
  void ChangeInputs() override;
  bool ReadInputData() override;
  void ReadMainInputs() override;
  void chooseClick() override;
  STEvFilters ReadFilters() const;
  void LoadRefrigerant();
  void FloodConfig(int k);
  bool InsertSTEvaporator();
  void ButtonCalcSingleClick();  // "Расчет"
  void ButtonSaveClick();        // "Сохранить"
  void OpenSTEvList(const QString& path);
  void StepAutoClick();
  void ShellDiameterChange();
  // "Русский" (0) and "English" (1): the report language, the table and every caption.
  void SetLanguage(int lang) override;
  void FillCaptions() override;
  // Printing (the model's reports in the report language): the selected row's short report, and
  // the short or full report of the configured design.
  void PrintSelected();
  void PrintConfigured(bool full);

  // Selection tab.
  QWidget* TabSelect;
  QWidget* TabConfig;
  QWidget* TabView;           // "Внешний вид"
  QGroupBox* GroupBoxInputs;  // "Исходные"
  QLabel* LabelRef;
  QComboBox* CBXRefChoose;
  QLabel* LabelTEv;
  QLineEdit* EditTEv;
  QLabel* LabelTcond;
  QLineEdit* EditTcond;
  QLabel* LabelTsc;
  QLineEdit* EditTsc;
  QLabel* LabelTsh;
  QLineEdit* EditTsh;
  QLabel* LabelDuty;
  QLineEdit* EditDuty;
  QLabel* LabelLiq;
  QComboBox* CBXLiqChoose;
  QLabel* LabelPercentage;
  QLineEdit* EditPercentage;
  QLabel* LabelTLiqIn;
  QLineEdit* EditTLiqIn;
  QLabel* LabelTLiqOut;
  QLineEdit* EditTLiqOut;
  QLabel* LabelFlowRate;
  QLineEdit* EditFlowRate;
  QRadioButton* RBTLiqIn;
  QRadioButton* RBTliqOut;
  QRadioButton* RBFlowRate;
  QRadioButton* RBDuty;
  QLabel* LabelLiqDP;
  QLineEdit* EditLiqDP;
  QLabel* LabelFouling;
  QLabel* LabelLiqFouling;
  QLineEdit* EditLiqFouling;
  QLabel* LabelRefFouling;
  QLineEdit* EditRefFouling;
  QLabel* LabelTmean;
  QLineEdit* EditTmean;
  QLabel* LabelX;
  QLineEdit* EditX;
  QLabel* LabelMassFlow;
  QLineEdit* EditMassFlow;
  QLineEdit* EditMinPercent;
  QLineEdit* EditMaxPercent;
  QCheckBox* CheckBoxMinPrice;
  RadioGroup* RadioGroupDiapazon;
  QLabel* LabelTypes;
  CheckListBox* CheckListBoxTypes;
  QLabel* LabelCircuits;
  CheckListBox* CheckListBoxCircuits;
  QLabel* LabelTubeMaterial;
  CheckListBox* CheckListBoxTubeMaterial;
  QCheckBox* CheckBoxShowOnlyActual;
  QPushButton* choose;
  PicturePanel* PanelOnePass;
  PicturePanel* PanelUShaped;
  QCheckBox* CheckBoxOnePass;
  QCheckBox* CheckBoxUShaped;

  // Configuration tab.
  QLineEdit* EditName;
  QLineEdit* EditStepFront;
  QLineEdit* EditStepDeep;
  QCheckBox* CheckBoxStepAuto;
  RadioGroup* RadioGroupConfig;
  QLineEdit* EditTubeLength;
  QLineEdit* EditNPasses;
  QLineEdit* EditNtube;
  QLineEdit* EditNRows;
  QLineEdit* EditNCircuits;
  QLineEdit* EditDouter;
  QLineEdit* EditWallTick;
  QComboBox* CBXTubeMaterial;
  QCheckBox* CheckBoxUseTubeFinning;
  QLineEdit* EditFinNum;
  QLineEdit* EditFinHeightBefore;
  QLineEdit* EditFinHeight;
  QLineEdit* EditFinTwist;
  QLineEdit* EditNBuffles;
  QLabel* LabelFirstBaffle;
  QLineEdit* EditFirstBaffleDistance;
  QLabel* LabelLastBaffle;
  QLineEdit* EditLastBuffleDistance;
  QLineEdit* EditBuffleDistance;
  QLineEdit* EditBuffleCut;
  QLineEdit* EditShellDiameter;
  QLineEdit* EditShellWallThickness;
  QComboBox* CBXShellMaterial;
  QLineEdit* EditShellLength;
  QLineEdit* EditNTrMax;
  QLineEdit* EditDiamNozzles;
  QLineEdit* EditDiamRefIn;
  QLineEdit* EditDiamRefOut;
  QLineEdit* EditDiamLiqInOut;
  QLineEdit* EditLiqInlets;
  QLineEdit* EditRefConnections;
  QLineEdit* EditLiqConnections;
  QLineEdit* EditPrice;
  QComboBox* CBXCurrency;
  QLineEdit* EditCoilShellMass;
  QLineEdit* EditMass;
  QLineEdit* EditDimentions;
  RadioGroup* RadioGroupMethod;  // zone or element rating
  QLineEdit* ResultCapacity;
  QLineEdit* ResultMargin;
  QLineEdit* ResultTmean;
  QLineEdit* ResultTRefIn;
  QLineEdit* ResultLPD;
  QLineEdit* ResultRefDPTube;
  QLineEdit* ResultRefDPHeader;
  QLineEdit* ResultLiqReynolds;
  QLineEdit* ResultRefVelocityOut;
  QLineEdit* ResultRefVelocityIn;
  QLineEdit* ResultRefVelocityStrat;
  QLineEdit* ResultDensity;
  QLineEdit* ResultHeatCapacity;
  QLineEdit* ResultDinVisc;
  QLineEdit* ResultThermoCond;
  QLineEdit* EditIntVolume;
  QLineEdit* EditShellVolume;
  QLineEdit* EditSurfaceArea;
  QLineEdit* EditDT;
  QLineEdit* Edit1;  // surface needed, m²
  QLabel* LabelDTDP;
  QComboBox* ComboBoxList;
  QPushButton* ButtonCalc;
  QPushButton* ButtonSave;
  QPushButton* ButtonPrintCalc;  // "Печать расчета"
  QPushButton* ButtonPrintProd;  // "Пром распечатка"

  // "Внешний вид".
  QLineEdit* EditPcond;
  QLineEdit* EditPEv;
  QLineEdit* EditTStart;
  QLineEdit* EditRefDP;

  // Menus.
  QAction* NChen;  // "Считать по корр Чена"
  QAction* NSTEvList;

 protected:
  void showEvent(QShowEvent* event) override;
  void ShowResult(int row) override;
  void ResultsShown(bool shown) override;
  LiquidCoilProperty* CurrentDesign() override { return nullptr; }

 private:
  void BuildSelectionTab();
  void BuildConfigTab();
  void BuildMenus();
  STEvDerived DerivedQuantity() const;
  QLineEdit* DerivedEdit(STEvDerived which) const;
  void DerivedButtonClick();
  void FillListCombo();
  void Completed();
  int Lang() const { return STEvModule().ReportLanguage; }
  bool changing_ = false;
  bool announce_ = false;  // "расчет выполнен!" when the results of this run are shown
  std::vector<std::string> refNames_;
  QComboBox* noFanCombo_ = nullptr;
};

}  // namespace coolsel::gui
