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
  BuildFamily(QStringLiteral("FormDC"), TabSelect, QStringLiteral("Подбор сухого охладителя"), TabConfig, QStringLiteral("Конфигурирование сухого охладителя"));
  DCModuleState& m = DCModule();
  UseCatalogues(m, m.Inputs.Liquid, m.Inputs.CurrentFan, ComboboxLiqChoose, LabelPercentage, EditPercentage, ComboBoxFan);

  // Every window opens in Russian and sets the table back to Russian.
  Lang().SetLanguage(0);
  FillCaptions();

  UseListFiles({kListFolder, QStringLiteral("DCList (*.DCList)"), QStringLiteral("DCList (*.DCList)"),
                QStringLiteral("DCList"), [this](const QString& path) { OpenList(DCModule(), path, ReadDCListFile); },
                [](const std::string& path, std::string& error) { return WriteDCListFile(path, DCModule().List, error); }});
  Label5->setText(QStringLiteral("Т. воздуха,°C"));
  Label6->setText(QStringLiteral("Т. вх. жидк,°C"));
  Label7->setText(QStringLiteral("Т. вых. жидк,°C"));
  FinishBuilding(QString::fromLatin1(kDCListMain), {1280, 820});
}

void TFormDC::BuildSelectionPage() {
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
  FinishTypePanelPage(TabSelect, lists, CheckListBoxTypes, {&PanelOCA, &PanelVDC, &CheckboxOCA, &CheckBoxVDC}, &choose, 470);
}

void TFormDC::BuildConfigPage() {
  BuildCoilConfig(TabConfig, {"1", "9.525", "0.28", "44", "44", "4", "2500", "19", "25", 1, "2.12", "0.1", 0, "80", "80", "1", "33350", "Список драйкулеров", "Драйкулеры"},
                  {.CoilCount = &EditCoilCount, .Dnar = &EditDnar, .WallThick = &EditWallThick, .Ntube = &EditNtube, .InCount = &EditInCount, .Nrows = &EditNrows, .FinLength = &EditFinLength, .Sd = &EditSd, .Sf = &EditSf, .Arrangement = &RadioGroupConfig, .TubeMaterial = &ComboBoxTubeMaterial, .FinMaterial = &ComboBoxLamelMaterial, .FinStep = &EditFinStep, .FinThick = &EditTicknessLam, .LamelType = &LamelTypeCB, .CollDiam = &EditCollectorDiameter, .NozzleDiam = &EditInOutDiameter, .Inlets = &EditInOutCount, .AirFlowType = &RadioGroupAirFlowType, .AirFlow = &EditAirFlow, .Fan = &ComboBoxFan, .FanCount = &EditFanCount, .FanCountBox = &UpDownFanCount, .Price = &EditPrice, .MassFanCoil = &EditMassFanCoil, .MassFull = &EditMassFull, .Noise = &EditNoiseLevel, .Dimensions = &EditDimetions, .Connections = &EditConnections, .Power = &EditPowerInput, .Volume = &EditVolumeInternal, .Surface = &EditSurfaceHE, .List = &ComboBoxDCList, .Calc = &ButtonCalcSingle, .Save = &ButtonSaveDC, .PrintWorking = &ButtonPrintTC, .PrintCustomer = &ButtonPrintClient, .Capacity = &EditCapacityResult, .TLiqOut = &EditTliqoutResult, .TAirOut = &EditTairoutResult, .DpLiq = &EditDPliqResult, .DpHead = &EditDpliqHeadResult, .DpAir = &EditDPairResult, .Reynolds = &EditReynoldResult, .Pressure = &EditPressureResut, .Density = &EditDensityResult, .HeatCapacity = &EditHeatCapacityResult, .DinVisc = &EditDinViscosityResult, .ThermoCond = &EditThermoCondResult});
  ConnectConfigActions({[this](int k) { FloodConfig(k); }, [this] { ButtonCalcSingleClick(); }, [this] { ButtonSaveDCClick(); },
                        [this] { PrintSheet(DCSheetKind::Working); }, [this] { PrintSheet(DCSheetKind::Customer); }});
}

void TFormDC::BuildFamilyMenus() {
  BuildFileMenu(QString(), QString(), QString(), QString());
  BuildEditMenu(QString(), QString(), QString());
  NDCList = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("dclisteditor"), editor_); });
  BuildLanguageMenu();
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSheet(DCSheetKind::Table); });
}

void TFormDC::FillCaptions() {
  const TLanguageTable& L = Lang();
  FillFamilyCaptions(L, L.Drycooler, NDCList, L.DrycoolersList, {AmbientConditionsLabel, Label5, Label30, Label31});
  GroupBoxLiqParam->setTitle(Q(L.LiquidParameters));
  Label6->setText(Q(L.TLiqIn_C));
  Label7->setText(Q(L.TLiqOut_C));
}

// --- Showing ---

void TFormDC::Showing() {
  ReloadForShowing(DCGridHeadings(), 170);
  ReadInputData();
  ChangeInputs();
}

// --- Conditions ---

bool TFormDC::ReadInputData() {
  DCInputs& in = DCModule().Inputs;
  return ReadLiquidFamilyInputs(in, in.VolFlow, in.DesignGeom);
}

void TFormDC::ReadMainInputs() {
  DCInputs& in = DCModule().Inputs;
  ReadMainLiquidInputs(in, in.VolFlow, nullptr);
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
  ReadChecks(f.Lamel, CheckListBoxLamel);
  ReadChecks(f.Poles, CheckListBoxPoles);
  return f;
}

// --- Selection ---

TFormDC::~TFormDC() { StopRunAndWait(); }

void TFormDC::ShowResult(int row) {
  DCModuleState& m = DCModule();
  ShowLiquidResult<DCTableTexts>(
      m, row, [&](DrycoolerProperty& d, const DCTableTexts& texts) { return DCTechTable(d, m.Inputs, m.Inputs.Liquid, texts, DecimalSep()); },
      [&](DrycoolerProperty& d) { return DrycoolerStandardRating(d, m.Liquids, DecimalSep()); }, StandardFamily::Drycooler,
      kDCFolder, app_.path(kNoDrawing));
}

void TFormDC::chooseClick() {
  ChooseLiquidFamily(
      DCModule(), [](auto&&... a) { return CheckMainInputs(a...); }, [this] { return ReadFilters(); },
      [](auto&&... a) { return RunSelection(a...); }, DCGridRows);
}

// --- Configuration ---

void TFormDC::FloodConfig(int k) {
  if (const auto d = ChooseListEntry(DCModule(), k)) ShowCoilDesign(*d);
}

bool TFormDC::insertDryCooler() {
  if (!ReadInputData()) return false;
  DCModuleState& m = DCModule();
  DCConfiguration c;
  if (!ReadCoilConfiguration(c)) return false;
  m.ConfigureOwn(InsertDryCooler(c, m.Inputs));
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
  FillSheetTexts(data, m);
  if (kind == DCSheetKind::Customer)
    SetStandardSheetLine(data, StandardFamily::Drycooler, DrycoolerStandardRating(*d, m.Liquids, DecimalSep()));
  PrintDrycoolerSheet(this, kind, data, EditCoilCount->font());
}

void TFormDC::ButtonCalcSingleClick() {
  DCModuleState& m = DCModule();
  EditPressureResut->setText(Fixed(AirPressure(m.Inputs.Height, m.Inputs.TAir), 0));
  if (!insertDryCooler()) return;
  const DCSingleCapacity r = RateLiquidDesign(m, [](auto&&... a) { return RateConfigured(a...); });
  DrycoolerProperty& d = *m.CurrentDC();
  const DCDerived which = Derived();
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
        KeepCatalogueFields(d, old);
        d.DrawingLink = old.DrawingLink;
        d.c1 = old.c1, d.c2 = old.c2, d.i1 = old.i1, d.s1 = old.s1;
        return d;
      },
      [](DrycoolerProperty&, const DrycoolerProperty*) {});
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("drycooler"), [](AppContext& app) -> QWidget* { return new TFormDC(app); });
}  // namespace

}  // namespace coolsel::gui
