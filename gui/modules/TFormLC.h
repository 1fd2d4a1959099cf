// The liquid-cooler window: air coolers fed with a cold liquid (brine or glycol). Conditions and
// filters, the selection run over the liquid-cooler list with its result grid, technical table
// and drawing, and the configuration tab where one design is entered by hand (or taken from the
// list), rated and stored back into the list. Three picture panels stand for the three series.
// The window only reads its fields, calls the selection logic (modules/LiqcoolerSelection.h) and
// shows the results. Its conditions, the list and the configured design are shared by all its
// instances (LCModule()).
#pragma once

#include "gui/modules/SelectionWindowBase.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/LiqcoolerSheets.h"

namespace coolsel::gui {

// The state of the liquid-cooler windows for the whole run: one record of conditions, the list,
// the last run and the configured design.
struct LCModuleState : SelectionModule<LCInputs, LiqcoolerProperty, LCSelectionRun> {
  LiqCoolerList& LiqList = List;
  LiqcoolerProperty* CurrentLC() { return Current(); }
  TFan LCFan;  // the fan chosen on the configuration tab
};
LCModuleState& LCModule();

class TFormLC : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormLC(AppContext& app, QWidget* parent = nullptr);
  ~TFormLC() override;

  // Opens a file with the system's program for it (drawings); replaceable for tests.
  std::function<void(const QString& file, const QString& workingFolder)> openExternal;

  // Handlers.
  void ChangeInputs() override;
  bool ReadInputData() override;
  void ReadMainInputs() override;
  void chooseClick() override;
  void FloodConfig(int k);
  void Button1Click();  // "Расчет"
  void Button2Click();  // "Сохранить"
  void SeriesPanelClick(int series);
  void CheckListBox1ClickCheck();
  void FinStepStepped(bool minimumChanged);
  void EditDrawinglinkDblClick();
  void ButtonShowDrawingClick();
  LCFilters ReadFilters() const;
  // Printing: the technical table, the working sheet and the customer sheet of CurrentLC.
  void PrintTable();
  void PrintWorking();
  void PrintCustomer();
  LCSheetData SheetData();
  void PrintDesignSheet(LCSheetKind kind);

  // Selection tab.
  QWidget* TabSelect;
  QWidget* TabConfig;
  QLineEdit* TAir;
  QLineEdit* Height;
  QLineEdit* Humidity;
  QLabel* LabelDfrost;
  QLineEdit* DfrostEdit;
  QGroupBox* GroupBoxLiqParam;
  QComboBox* LiqChoose;
  QLabel* LabelPercentage;
  QLineEdit* EditPercentage;
  QLineEdit* TLiqInlet;
  QLineEdit* TLiqOut;
  QLineEdit* VolFlow;
  QLineEdit* Edit8;            // required duty, kW
  QRadioButton* RadioButton1;  // inlet derived
  QRadioButton* RadioButton2;  // outlet derived
  QRadioButton* RadioButton3;  // flow derived
  QRadioButton* RadioButton4;  // duty derived
  QLineEdit* Edit9;            // highest liquid pressure drop, kPa
  QLineEdit* Edit10;           // band, % of the duty
  QLineEdit* Edit11;
  QCheckBox* CheckBox1;
  RadioGroup* RadioGroup3;
  CheckListBox* CheckListBox1;  // series
  CheckListBox* CheckListBox2;  // poles
  QLineEdit* Edit25;            // highest sound level, dB(A)
  QLineEdit* EditDistanse;
  CheckListBox* CheckListBox3;  // supply
  RadioGroup* RadioGroupTimeDelivery;
  QLineEdit* EditMinStep;
  QLineEdit* EditMaxStep;
  QCheckBox* MinStepbyT;
  QPushButton* choose;
  PicturePanel* PanelPT;
  PicturePanel* PanelZKH;
  PicturePanel* PanelWTN;
  QCheckBox* CheckBoxPT;
  QCheckBox* CheckBoxZKH;
  QCheckBox* CheckBoxWTN;

  // Configuration tab.
  QLineEdit* Edit13;  // coils
  QLineEdit* Dnar;
  QLineEdit* WallTick;
  QLineEdit* Ntube;
  QLineEdit* InCount;
  QLineEdit* Nrows;
  QLineEdit* FinLength;
  QLineEdit* Sd;
  QLineEdit* Sf;
  RadioGroup* RadioGroup1;  // tube arrangement
  QComboBox* ComboBox2;     // tube material
  QComboBox* ComboBox3;     // fin material
  QLineEdit* FinStep;
  QLineEdit* TicknessLam;
  QComboBox* LamelTypeCB;
  QLineEdit* Edit18;        // header diameter, mm
  QLineEdit* Edit19;        // nozzle diameter, mm
  QLineEdit* Edit20;        // inlets
  RadioGroup* RadioGroup2;  // air-flow type
  QLineEdit* AirFlow;
  QComboBox* ComboBox1;  // fan
  QLineEdit* Edit6;      // fans
  QWidget* UpDownFans;
  QLineEdit* Edit7;   // power input, kW
  QLineEdit* Edit12;  // price
  QLineEdit* Edit14;  // mass of coils and fans
  QLineEdit* Edit15;  // total mass
  QLineEdit* Edit16;  // sound level
  QLineEdit* Edit17;  // dimensions
  QLineEdit* Edit21;  // connections
  QLineEdit* Edit27;  // heater price
  QLineEdit* Edit30;  // defrost power
  QLineEdit* EditJetDistance;
  QLineEdit* EditDrawinglink;
  QPushButton* ButtonShowDrawing;
  QLineEdit* Result1;  // capacity
  QLineEdit* Result2;  // outlet liquid temperature
  QLineEdit* Result3;  // liquid pressure drop
  QLineEdit* Result4;  // air pressure drop
  QLineEdit* Result5;  // outlet air temperature
  QLineEdit* Edit5;    // Reynolds number
  QLineEdit* Edit22;   // header pressure drop
  QLineEdit* Edit1;    // mean density
  QLineEdit* Edit2;    // mean heat capacity
  QLineEdit* Edit3;    // mean dynamic viscosity
  QLineEdit* Edit4;    // mean conductivity
  QLineEdit* Humout;
  QLineEdit* Lostwater;
  QLineEdit* SensCap;
  QLineEdit* Edit23;  // internal volume
  QLineEdit* Edit24;  // area
  QLineEdit* EditAirPressure;
  QLineEdit* EditAirMassFlow;
  QLabel* LabelMoistureContent;
  QLineEdit* EditMoistureContent;
  QPushButton* Button1;
  QPushButton* Button2;
  QComboBox* ComboBox4;  // the list
  QPushButton* ButtonPrint;
  QPushButton* ButtonPrintProd;

  // Menus.
  QAction* NLCList;

 protected:
  void Showing() override;
  void ShowResult(int row) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  LiquidCoilProperty* CurrentDesign() override;

 private:
  // The configured design built from the configuration tab; false when a field is not a number.
  bool insertLiqCooler();
  void BuildSelectionPage() override;
  void BuildConfigPage() override;
  void BuildFamilyMenus() override;
  void LayoutPanels();
};

}  // namespace coolsel::gui
