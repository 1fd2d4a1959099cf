#include "gui/TFormDC.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QThread>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "engines/FanCatalogue.h"
#include "gui/AppState.h"
#include "modules/StandardRatings.h"
#include "gui/Dialogs.h"
#include "gui/DrycoolerSheets.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

namespace {

const QString kDCFolder = QStringLiteral("DryCoolers/");
const QString kListFolder = QStringLiteral("DryCoolers/Drycoolers");
const QString kNoDrawing = QStringLiteral("DryCoolers/Drawings/None.pdf");

}  // namespace

// --- Module state ---

DCModuleState& DCModule() {
  static DCModuleState state;
  return state;
}

// --- Creation ---

TFormDC::TFormDC(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setObjectName(QStringLiteral("FormDC"));
  BuildSelectionTab();
  BuildConfigTab();
  PageControl->addTab(TabSelect, QStringLiteral("Подбор сухого охладителя"));
  PageControl->addTab(TabConfig, QStringLiteral("Конфигурирование сухого охладителя"));
  PageControl->addTab(TabTech, QStringLiteral("Технические характеристики"));
  PageControl->addTab(TabDrawing, QStringLiteral("Чертеж"));
  BuildMenus();
  DCModuleState& m = DCModule();
  UseCatalogues(m, m.Inputs.Liquid, m.Inputs.CurrentFan, ComboboxLiqChoose, LabelPercentage, EditPercentage, ComboBoxFan);

  // Every window opens in Russian and sets the table back to Russian.
  Lang().SetLanguage(0);
  FillCaptions();
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorForm);
  setPalette(pal);
  setAutoFillBackground(true);
  for (QWidget* page : {TabSelect, TabConfig, TabTech, TabDrawing}) page->setAutoFillBackground(true);
  PanelOCA->setOn(true);
  PanelVDC->setOn(true);

  OpenDCList(app_.path(QString::fromLatin1(kDCListMain)));
  for (CheckListBox* l : {CheckListBoxTypes, CheckListBoxPoles, CheckListBoxSupply, CheckListBoxLamel}) l->checkAll();
  ShowInputState();
  Label5->setText(QStringLiteral("Т. воздуха,°C"));
  Label6->setText(QStringLiteral("Т. вх. жидк,°C"));
  Label7->setText(QStringLiteral("Т. вых. жидк,°C"));
  resize(1280, 820);
  building_ = false;
}

void TFormDC::BuildSelectionTab() {
  TabSelect = new QWidget(this);
  const ConditionFields c = BuildConditions(TabSelect, {"30", "0", "0", {"45", "40", "20", "100"}});
  AmbientConditionsLabel = c.AmbientLabel;
  Label5 = c.TAirLabel;
  Label30 = c.HeightLabel;
  Label31 = c.HumidityLabel;
  EditTAir = c.TAir;
  EditHeight = c.Height;
  EditHumidity = c.Humidity;
  GroupBoxLiqParam = c.LiquidBox;
  ComboboxLiqChoose = c.Liquid;
  LabelPercentage = c.PercentLabel;
  EditPercentage = c.Percent;
  Label6 = c.Labels[0];
  Label7 = c.Labels[1];
  LabelVolFlow = c.Labels[2];
  LabelDuty = c.Labels[3];
  EditTLiqInlet = c.Fields[0];
  EditTLiqOut = c.Fields[1];
  EditVolFlow = c.Fields[2];
  EditDutyCapacity = c.Fields[3];
  RadioBtnUwnTLiqIn = c.Derived[0];
  RadioBtnUwnTLiqOut = c.Derived[1];
  RadioBtnUwnLiqFlow = c.Derived[2];
  RadioBtnUwnDuty = c.Derived[3];

  const FilterFields f = BuildFilters(TabSelect, {QStringLiteral("короткий"), QStringLiteral("любой")}, 0, "72",
                                      {"Ур шума на  раст", "м", "дБа"});
  CheckBoxMinPrice = f.MinPrice;
  EditMinPercent = f.MinPercent;
  EditMaxPercent = f.MaxPercent;
  RadioGroupRange = f.Range;
  RadioGroupTimeDelivery = f.Delivery;
  EditDP = f.DP;
  EditDistanse = f.Distance;
  EditNoiceLevel = f.NoiseMax;

  CheckListBoxLamel = new CheckListBox({QStringLiteral("плоская"), QStringLiteral("волнистая"), QStringLiteral("просечная")}, TabSelect);
  CheckListBoxTypes = new CheckListBox({QStringLiteral("Плоский"), QStringLiteral("V-образный")}, TabSelect);
  CheckListBoxPoles = new CheckListBox({QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("12"),
                                        QStringLiteral("EC")},
                                       TabSelect);
  CheckListBoxSupply = new CheckListBox({QStringLiteral("380В/3ф/50Гц"), QStringLiteral("220В/1ф/50ГЦ")}, TabSelect);
  for (CheckListBox* l : {CheckListBoxLamel, CheckListBoxPoles, CheckListBoxSupply})
    connect(l, &CheckListBox::clickCheck, this, [this] { ChangeInputs(); });
  connect(CheckListBoxTypes, &CheckListBox::clickCheck, this, [this] { CheckListBoxTypesClickCheck(); });
  QGridLayout* lists = CheckListColumns(TabSelect, {{"Ламель", CheckListBoxLamel},
                                                    {"Типы", CheckListBoxTypes},
                                                    {"Полюсность", CheckListBoxPoles},
                                                    {"Напряжение/фазность/частота", CheckListBoxSupply}});
  choose = new QPushButton(TabSelect);

  const TypePanels panels = BuildTypePanels(TabSelect, [this](int type) { TypePanelClick(type); });
  PanelOCA = panels.Flat;
  PanelVDC = panels.V;
  CheckboxOCA = panels.FlatBox;
  CheckBoxVDC = panels.VBox;
  BuildSelectionFrame(TabSelect, nullptr, lists, choose, 470);
}

void TFormDC::BuildConfigTab() {
  TabConfig = new QWidget(this);
  const CoilConfigFields f =
      BuildCoilConfig(TabConfig, {"1", "9.525", "0.28", "44", "44", "4", "2500", "19", "25", 1, "2.12", "0.1", 0, "80", "80",
                                  "1", "33350", "Список драйкулеров", "Драйкулеры"});
  EditCoilCount = f.CoilCount;
  EditDnar = f.Dnar;
  EditWallThick = f.WallThick;
  EditNtube = f.Ntube;
  EditInCount = f.InCount;
  EditNrows = f.Nrows;
  EditFinLength = f.FinLength;
  EditSd = f.Sd;
  EditSf = f.Sf;
  RadioGroupConfig = f.Arrangement;
  ComboBoxTubeMaterial = f.TubeMaterial;
  ComboBoxLamelMaterial = f.FinMaterial;
  EditFinStep = f.FinStep;
  EditTicknessLam = f.FinThick;
  LamelTypeCB = f.LamelType;
  EditCollectorDiameter = f.CollDiam;
  EditInOutDiameter = f.NozzleDiam;
  EditInOutCount = f.Inlets;
  RadioGroupAirFlowType = f.AirFlowType;
  EditAirFlow = f.AirFlow;
  ComboBoxFan = f.Fan;
  EditFanCount = f.FanCount;
  UpDownFanCount = f.FanCountBox;
  EditPrice = f.Price;
  EditMassFanCoil = f.MassFanCoil;
  EditMassFull = f.MassFull;
  EditNoiseLevel = f.Noise;
  EditDimetions = f.Dimensions;
  EditConnections = f.Connections;
  EditPowerInput = f.Power;
  EditVolumeInternal = f.Volume;
  EditSurfaceHE = f.Surface;
  ComboBoxDCList = f.List;
  ButtonCalcSingle = f.Calc;
  ButtonSaveDC = f.Save;
  ButtonPrintTC = f.PrintWorking;
  ButtonPrintClient = f.PrintCustomer;
  EditCapacityResult = f.Capacity;
  EditTliqoutResult = f.TLiqOut;
  EditTairoutResult = f.TAirOut;
  EditDPliqResult = f.DpLiq;
  EditDpliqHeadResult = f.DpHead;
  EditDPairResult = f.DpAir;
  EditReynoldResult = f.Reynolds;
  EditPressureResut = f.Pressure;
  EditDensityResult = f.Density;
  EditHeatCapacityResult = f.HeatCapacity;
  EditDinViscosityResult = f.DinVisc;
  EditThermoCondResult = f.ThermoCond;
  connect(ComboBoxDCList, &QComboBox::activated, this, [this](int k) { FloodConfig(k); });
  connect(ButtonCalcSingle, &QPushButton::clicked, this, [this] { ButtonCalcSingleClick(); });
  connect(ButtonSaveDC, &QPushButton::clicked, this, [this] { ButtonSaveDCClick(); });
  connect(ButtonPrintTC, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Working); });
  connect(ButtonPrintClient, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Customer); });
}

void TFormDC::BuildMenus() {
  NFile = menuBar()->addMenu(QString());
  FailClose = NFile->addAction(QString(), this, &QWidget::close);
  NFileOpen = NFile->addAction(QString(), this, [this] { NFileOpenClick(); });
  NFileSaveAs = NFile->addAction(QString(), this, [this] { NFileSaveAsClick(); });
  NEdit = menuBar()->addMenu(QString());
  NEdit->setToolTipsVisible(true);
  EditLiqProperty = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("liquids"), liquids_); });
  EditFuns = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("fans"), fans_); });
  NDCList = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("dclisteditor"), editor_); });
  NLanguage = menuBar()->addMenu(QStringLiteral("Язык (Language)"));
  NRussian = NLanguage->addAction(QStringLiteral("Русский"), this, [this] { SetLanguage(0); });
  NEnglish = NLanguage->addAction(QStringLiteral("English"), this, [this] { SetLanguage(1); });
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSheet(DCSheetKind::Table); });
}

void TFormDC::FillCaptions() {
  const TLanguageTable& L = Lang();
  setWindowTitle(Q(L.Drycooler));
  NFile->setTitle(Q(L.File));
  NEdit->setTitle(Q(L.Edit));
  FailClose->setText(Q(L.Close));
  NPrintItem->setText(Q(L.Print));
  NFileOpen->setText(Q(L.OpenList));
  NFileSaveAs->setText(Q(L.SaveList));
  EditLiqProperty->setText(Q(L.LiquidProperties));
  EditFuns->setText(Q(L.Fans));
  NDCList->setText(Q(L.DrycoolersList));
  AmbientConditionsLabel->setText(Q(L.AmbientConditions));
  GroupBoxLiqParam->setTitle(Q(L.LiquidParameters));
  Label5->setText(Q(L.TAir_C));
  Label30->setText(Q(L.Altitude_km));
  Label31->setText(Q(L.Humidity_pct));
  Label6->setText(Q(L.TLiqIn_C));
  Label7->setText(Q(L.TLiqOut_C));
  choose->setText(Q(L.Select));
}

void TFormDC::SetLanguage(int lang) {
  Lang().SetLanguage(lang);
  FillCaptions();
}

// --- Showing ---

void TFormDC::showEvent(QShowEvent* event) {
  SelectionWindowBase::showEvent(event);
  if (event->spontaneous()) return;  // coming back from minimised is not a showing
  LoadCatalogues();
  QStringList headings;
  for (const char* h : DCGridHeadings()) headings << QString::fromUtf8(h);
  SetResultHeadings(headings, 170);
  StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  ReadInputData();
  ChangeInputs();
}

// --- Conditions ---

bool TFormDC::ReadInputData() {
  DCInputs& in = DCModule().Inputs;
  in.TAir = Num(EditTAir->text());
  in.TLiqIn = Num(EditTLiqInlet->text());
  in.TLiqOut = Num(EditTLiqOut->text());
  in.VolFlow = Num(EditVolFlow->text()) / 3600;
  in.Height = Num(EditHeight->text());
  in.Humidity = Num(EditHumidity->text()) / 100;
  in.Duty = Num(EditDutyCapacity->text()) * 1000;
  if (!ReadCoilBlock(in.DesignGeom, in.CollDiam, in.NozzleDiam, in.Inlets)) return false;
  const double p = Num(EditPercentage->text());
  if (p != in.Concentration) in.Liquid.ClearFlags();
  in.Concentration = p;
  return true;
}

void TFormDC::ReadMainInputs() {
  DCInputs& in = DCModule().Inputs;
  in.DutykW = Num(EditDutyCapacity->text());
  in.TAir = Num(EditTAir->text());
  in.TLiqIn = Num(EditTLiqInlet->text());
  in.TLiqOut = Num(EditTLiqOut->text());
  in.VolFlow = Num(EditVolFlow->text()) / 3600;
  in.Height = Num(EditHeight->text());
  in.Humidity = Num(EditHumidity->text()) / 100;
  in.Concentration = Num(EditPercentage->text());
}

void TFormDC::ResultsShown(bool shown) {
  PanelOCA->setVisible(!shown);
  PanelVDC->setVisible(!shown);
}

LiquidCoilProperty* TFormDC::CurrentDesign() { return DCModule().CurrentDC(); }

void TFormDC::ChangeInputs() {
  if (building_) return;
  ShowInputState();
  if (!ReadInputData()) return;
  DCModuleState& m = DCModule();
  const int liquid = ComboboxLiqChoose->currentIndex();
  if (liquid < 0 || liquid >= int(m.Liquids.size())) return;  // no liquid, no balance
  const DCDerived which = Derived();
  if (const auto v = DerivedLiquidValue(m.Inputs, which, m.Inputs.Liquid)) DerivedField(which)->setText(Fixed(*v, 2));
  FlushMessages();
}

DCFilters TFormDC::ReadFilters() const {
  DCFilters f;
  ReadCommonFilters(f, EditDutyCapacity, CheckListBoxSupply);
  f.Flat = CheckListBoxTypes->checked(0);
  f.VShaped = CheckListBoxTypes->checked(1);
  for (int i = 0; i < 3; ++i) f.Lamel[std::size_t(i)] = CheckListBoxLamel->checked(i);
  for (int i = 0; i < 5; ++i) f.Poles[std::size_t(i)] = CheckListBoxPoles->checked(i);
  f.ShortDelivery = RadioGroupTimeDelivery->itemIndex() == 0;
  return f;
}

// --- Selection ---

TFormDC::~TFormDC() { StopRunAndWait(); }

void TFormDC::chooseClick() {
  if (Running()) return;
  DCModuleState& m = DCModule();
  ReadMainInputs();
  const InputChecks checks = CheckMainInputs(m.Inputs, Derived(), m.Inputs.Liquid, DecimalSep());
  if (!checks.Message().empty()) ShowMessage(this, Q(checks.Message()));
  if (checks.Failed()) {
    FlushMessages();
    return;
  }
  StartSelection(m, ReadFilters(), [](auto&&... a) { return RunSelection(a...); }, DCGridRows);
}

void TFormDC::SetRunning(bool running) {
  SelectionWindowBase::SetRunning(running);
  NFileOpen->setEnabled(!running);  // the list editor's entry stays off: that window is not built yet
}

void TFormDC::ShowResult(int row) {
  DCModuleState& m = DCModule();
  DrycoolerProperty* d = ResultDesign(m, row);
  if (!d) return;
  DCTableTexts texts;
  FillTableTexts(texts, EditHeight, EditHumidity);
  TTechar table = DCTechTable(*d, m.Inputs, m.Inputs.Liquid, texts, DecimalSep());
  // The design at the standard conditions, below the table's own lines.
  AppendStandardTechLines(table, StandardFamily::Drycooler, DrycoolerStandardRating(*d, m.Liquids, DecimalSep()),
                          DecimalSep());
  FillTechTable(table, table.len());
  ShowDrawing(d->DrawingLink.empty() ? QString() : app_.path(kDCFolder + Q(d->DrawingLink)), app_.path(kNoDrawing));
  FlushMessages();
}

// --- Type panels ---

void TFormDC::TypePanelClick(int type) {
  ToggleTypePanel({PanelOCA, PanelVDC, CheckboxOCA, CheckBoxVDC}, CheckListBoxTypes, type);
  CheckListBoxTypesClickCheck();
}

void TFormDC::CheckListBoxTypesClickCheck() {
  ChangeInputs();
  FollowTypeList({PanelOCA, PanelVDC, CheckboxOCA, CheckBoxVDC}, CheckListBoxTypes);
}

// --- Configuration ---

void TFormDC::FloodConfig(int k) {
  DCModuleState& m = DCModule();
  if (k < 0 || k >= int(m.DryCoolerList.size())) return;
  ComboBoxDCList->setToolTip(ComboBoxDCList->itemText(k));
  m.CurrentIndex = k;
  m.HasCurrent = true;
  ShowCoilDesign(DrycoolerProperty(m.DryCoolerList[std::size_t(k)]));  // the fields may write into the entry
}

bool TFormDC::insertDryCooler() {
  if (!ReadInputData()) return false;
  DCModuleState& m = DCModule();
  DCConfiguration c;
  if (!ReadCoilConfiguration(c)) return false;
  m.CurrentOwn = InsertDryCooler(c, m.Inputs);
  m.CurrentIndex = -1;
  m.HasCurrent = true;
  return true;
}

void TFormDC::PrintSheet(DCSheetKind kind) {
  DCModuleState& m = DCModule();
  DCSheetData data;
  if (kind == DCSheetKind::Table) {
    data.TechTable = ShownTechTable();
    PrintDrycoolerSheet(this, kind, data, StringGridTechChar->font());
    return;
  }
  // The working and customer sheets print the configured design after its last rating.
  const DrycoolerProperty* d = m.CurrentDC();
  if (!d) {
    ShowMessage(this, QStringLiteral("Нет рассчитанного охладителя: сначала выполните расчет на вкладке конфигурации."),
                MsgKind::Info);
    return;
  }
  data.Design = *d;
  data.Inputs = m.Inputs;
  data.Derived = Derived();
  const int liquid = ComboboxLiqChoose->currentIndex();
  data.LiquidName = ComboboxLiqChoose->currentText().toStdString();
  data.Solution = liquid >= 0 && liquid < int(m.Liquids.size()) && m.Liquids[std::size_t(liquid)].atribute == kLiqSolution;
  data.NoiseText = EditNoiseLevel->text().toStdString();
  data.DimensionsText = EditDimetions->text().toStdString();
  data.TotalMassText = EditMassFull->text().toStdString();
  data.ConnectionsText = EditConnections->text().toStdString();
  data.Sep = DecimalSep();
  if (kind == DCSheetKind::Customer)
    SetStandardSheetLine(data, StandardFamily::Drycooler, DrycoolerStandardRating(*d, m.Liquids, DecimalSep()));
  PrintDrycoolerSheet(this, kind, data, EditCoilCount->font());
}

void TFormDC::ButtonCalcSingleClick() {
  DCModuleState& m = DCModule();
  EditPressureResut->setText(Fixed(AirPressure(m.Inputs.Height, m.Inputs.TAir), 0));
  if (!insertDryCooler()) return;
  DrycoolerProperty& d = *m.CurrentDC();
  const DCDerived which = Derived();
  const DCSingleCapacity r = RateConfigured(d, m.Inputs, m.Inputs.Liquid, which, Num(EditPowerInput->text()), DecimalSep());
  EditAirFlow->setText(Fixed(r.AirFlow * 3600, 0));
  FlushMessages(r.Messages);
  if (!r.Rated) {
    ButtonPrintClient->setEnabled(true);
    return;
  }
  ShowSingleCapacity(r, which, 2);
  ShowCoilDetails(ConfiguredDetails(d, m.Inputs, m.Inputs.Liquid), d);
  ButtonPrintClient->setEnabled(true);
  FlushMessages();
}

void TFormDC::ButtonSaveDCClick() {
  if (!insertDryCooler()) return;
  const QString caption = QStringLiteral("Введите название драйкулера");
  StoreConfigured(
      DCModule(), Num(EditPowerInput->text()), QStringLiteral("драйкулер_"), caption, caption,
      [](DrycoolerProperty d, const DrycoolerProperty& old) {
        // What the tab does not show stays with the design: its drawing and picture,
        // availability, catalogue area and the reserved fields.
        d.DrawingLink = old.DrawingLink;
        d.Imagelink = old.Imagelink;
        d.aktual = old.aktual;
        d.AREA = old.AREA;
        d.c1 = old.c1, d.c2 = old.c2, d.c3 = old.c3, d.c4 = old.c4, d.c5 = old.c5;
        d.i1 = old.i1, d.i2 = old.i2, d.i3 = old.i3;
        d.s1 = old.s1, d.s2 = old.s2, d.s3 = old.s3, d.s4 = old.s4, d.s5 = old.s5;
        d.bool1 = old.bool1, d.bool2 = old.bool2, d.bool3 = old.bool3;
        return d;
      },
      [](DrycoolerProperty&, const DrycoolerProperty*) {});
}

// --- List files ---

void TFormDC::OpenDCList(const QString& path) { OpenList(DCModule(), path, ReadDCListFile); }

void TFormDC::NFileOpenClick() {
  const QString file = askOpenFile(app_.path(kListFolder), QStringLiteral("DCList (*.DCList)"));
  if (!file.isEmpty()) OpenDCList(file);
}

void TFormDC::NFileSaveAsClick() {
  SaveListAs(DCModule(), app_.path(kListFolder), QStringLiteral("DCList (*.DCList)"), QStringLiteral("DCList"), WriteDCListFile);
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("drycooler"), [](AppContext& app) -> QWidget* { return new TFormDC(app); });
}  // namespace

}  // namespace coolsel::gui
