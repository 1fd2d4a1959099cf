// The dry-cooler selection window: conditions, the run over the dry-cooler list, configuration.
#include "gui/modules/TFormDC.h"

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
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/DrycoolerSheets.h"
#include "modules/StandardRatings.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

namespace {

const QString kDCFolder = QStringLiteral("DryCoolers/");
const QString kListFolder = QStringLiteral("DryCoolers/Drycoolers");
const QString kNoDrawing = QStringLiteral("DryCoolers/Drawings/None.pdf");

}  // namespace

// --- Module state ---

DCModuleState& DCModule() { return SharedModule<DCModuleState>(); }

// --- Creation ---

TFormDC::TFormDC(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setObjectName(QStringLiteral("FormDC"));
  BuildSelectionTab();
  BuildConfigTab();
  PlacePages(TabSelect, QStringLiteral("Подбор сухого охладителя"), TabConfig, QStringLiteral("Конфигурирование сухого охладителя"));
  BuildMenus();
  DCModuleState& m = DCModule();
  UseCatalogues(m, m.Inputs.Liquid, m.Inputs.CurrentFan, ComboboxLiqChoose, LabelPercentage, EditPercentage, ComboBoxFan);

  // Every window opens in Russian and sets the table back to Russian.
  Lang().SetLanguage(0);
  FillCaptions();
  PanelOCA->setOn(true);
  PanelVDC->setOn(true);

  UseListFiles({kListFolder, QStringLiteral("DCList (*.DCList)"), QStringLiteral("DCList (*.DCList)"),
                QStringLiteral("DCList"), [this](const QString& path) { OpenDCList(path); },
                [](const std::string& path, std::string& error) { return WriteDCListFile(path, DCModule().List, error); }});
  Label5->setText(QStringLiteral("Т. воздуха,°C"));
  Label6->setText(QStringLiteral("Т. вх. жидк,°C"));
  Label7->setText(QStringLiteral("Т. вых. жидк,°C"));
  FinishBuilding(QString::fromLatin1(kDCListMain), {1280, 820});
}

void TFormDC::BuildSelectionTab() {
  TabSelect = new QWidget(this);
  BuildConditions(TabSelect, {"30", "0", "0", {"45", "40", "20", "100"}},
                  {.AmbientLabel = &AmbientConditionsLabel, .TAirLabel = &Label5, .HeightLabel = &Label30, .HumidityLabel = &Label31, .TAir = &EditTAir, .Height = &EditHeight, .Humidity = &EditHumidity, .LiquidBox = &GroupBoxLiqParam, .Liquid = &ComboboxLiqChoose, .PercentLabel = &LabelPercentage, .Percent = &EditPercentage, .Labels = {&Label6, &Label7, &LabelVolFlow, &LabelDuty}, .Fields = {&EditTLiqInlet, &EditTLiqOut, &EditVolFlow, &EditDutyCapacity}, .Derived = {&RadioBtnUwnTLiqIn, &RadioBtnUwnTLiqOut, &RadioBtnUwnLiqFlow, &RadioBtnUwnDuty}});

  BuildFilters(TabSelect, {QStringLiteral("короткий"), QStringLiteral("любой")}, 0, "72",
               {"Ур шума на  раст", "м", "дБа"},
               {.MinPrice = &CheckBoxMinPrice, .MinPercent = &EditMinPercent, .MaxPercent = &EditMaxPercent, .Range = &RadioGroupRange, .Delivery = &RadioGroupTimeDelivery, .DP = &EditDP, .Distance = &EditDistanse, .NoiseMax = &EditNoiceLevel});

  QGridLayout* lists = BuildCheckLists(
      TabSelect,
      {{"Ламель", {QStringLiteral("плоская"), QStringLiteral("волнистая"), QStringLiteral("просечная")}, &CheckListBoxLamel},
       {"Типы", TypeItems(), &CheckListBoxTypes, [this] { CheckListBoxTypesClickCheck(); }},
       {"Полюсность",
        {QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("EC")},
        &CheckListBoxPoles},
       {"Напряжение/фазность/частота", SupplyItems(), &CheckListBoxSupply}});
  choose = new QPushButton(TabSelect);
  BuildTypePanels(TabSelect, CheckListBoxTypes, {&PanelOCA, &PanelVDC, &CheckboxOCA, &CheckBoxVDC});
  BuildSelectionFrame(TabSelect, nullptr, lists, choose, 470);
}

void TFormDC::BuildConfigTab() {
  TabConfig = new QWidget(this);
  BuildCoilConfig(TabConfig, {"1", "9.525", "0.28", "44", "44", "4", "2500", "19", "25", 1, "2.12", "0.1", 0, "80", "80", "1", "33350", "Список драйкулеров", "Драйкулеры"},
                  {.CoilCount = &EditCoilCount, .Dnar = &EditDnar, .WallThick = &EditWallThick, .Ntube = &EditNtube, .InCount = &EditInCount, .Nrows = &EditNrows, .FinLength = &EditFinLength, .Sd = &EditSd, .Sf = &EditSf, .Arrangement = &RadioGroupConfig, .TubeMaterial = &ComboBoxTubeMaterial, .FinMaterial = &ComboBoxLamelMaterial, .FinStep = &EditFinStep, .FinThick = &EditTicknessLam, .LamelType = &LamelTypeCB, .CollDiam = &EditCollectorDiameter, .NozzleDiam = &EditInOutDiameter, .Inlets = &EditInOutCount, .AirFlowType = &RadioGroupAirFlowType, .AirFlow = &EditAirFlow, .Fan = &ComboBoxFan, .FanCount = &EditFanCount, .FanCountBox = &UpDownFanCount, .Price = &EditPrice, .MassFanCoil = &EditMassFanCoil, .MassFull = &EditMassFull, .Noise = &EditNoiseLevel, .Dimensions = &EditDimetions, .Connections = &EditConnections, .Power = &EditPowerInput, .Volume = &EditVolumeInternal, .Surface = &EditSurfaceHE, .List = &ComboBoxDCList, .Calc = &ButtonCalcSingle, .Save = &ButtonSaveDC, .PrintWorking = &ButtonPrintTC, .PrintCustomer = &ButtonPrintClient, .Capacity = &EditCapacityResult, .TLiqOut = &EditTliqoutResult, .TAirOut = &EditTairoutResult, .DpLiq = &EditDPliqResult, .DpHead = &EditDpliqHeadResult, .DpAir = &EditDPairResult, .Reynolds = &EditReynoldResult, .Pressure = &EditPressureResut, .Density = &EditDensityResult, .HeatCapacity = &EditHeatCapacityResult, .DinVisc = &EditDinViscosityResult, .ThermoCond = &EditThermoCondResult});
  connect(ComboBoxDCList, &QComboBox::activated, this, [this](int k) { FloodConfig(k); });
  connect(ButtonCalcSingle, &QPushButton::clicked, this, [this] { ButtonCalcSingleClick(); });
  connect(ButtonSaveDC, &QPushButton::clicked, this, [this] { ButtonSaveDCClick(); });
  connect(ButtonPrintTC, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Working); });
  connect(ButtonPrintClient, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Customer); });
}

void TFormDC::BuildMenus() {
  BuildFileMenu(QString(), QString(), QString(), QString());
  BuildEditMenu(QString(), QString(), QString());
  NDCList = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("dclisteditor"), editor_); });
  BuildLanguageMenu();
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSheet(DCSheetKind::Table); });
}

void TFormDC::FillCaptions() {
  const TLanguageTable& L = Lang();
  setWindowTitle(Q(L.Drycooler));
  FillMenuCaptions(L);
  NDCList->setText(Q(L.DrycoolersList));
  FillAmbientCaptions(L, AmbientConditionsLabel, Label5, Label30, Label31);
  GroupBoxLiqParam->setTitle(Q(L.LiquidParameters));
  Label6->setText(Q(L.TLiqIn_C));
  Label7->setText(Q(L.TLiqOut_C));
  choose->setText(Q(L.Select));
}

// --- Showing ---

void TFormDC::showEvent(QShowEvent* event) {
  SelectionWindowBase::showEvent(event);
  if (event->spontaneous()) return;  // coming back from minimised is not a showing
  ReloadForShowing(DCGridHeadings(), 170);
  ReadInputData();
  ChangeInputs();
}

// --- Conditions ---

bool TFormDC::ReadInputData() {
  DCInputs& in = DCModule().Inputs;
  ReadLiquidConditions(in, in.TLiqOut, in.VolFlow, &in.Duty);
  if (!ReadCoilBlock(in.DesignGeom, in.CollDiam, in.NozzleDiam, in.Inlets)) return false;
  ReadConcentration(in, in.Liquid);
  return true;
}

void TFormDC::ReadMainInputs() {
  DCInputs& in = DCModule().Inputs;
  in.DutykW = Num(EditDutyCapacity->text());
  ReadLiquidConditions(in, in.TLiqOut, in.VolFlow, nullptr);
  in.Concentration = Num(EditPercentage->text());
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
  if (!PassesChecks(CheckMainInputs(m.Inputs, Derived(), m.Inputs.Liquid, DecimalSep()))) return;
  StartSelection(
      m, ReadFilters(), [](auto&&... a) { return RunSelection(a...); }, DCGridRows);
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

namespace {
const bool reg = RegisterWindow(QStringLiteral("drycooler"), [](AppContext& app) -> QWidget* { return new TFormDC(app); });
}  // namespace

}  // namespace coolsel::gui
