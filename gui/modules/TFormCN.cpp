// The condenser selection window: conditions, the run over the condenser list, configuration.
#include "gui/modules/TFormCN.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "modules/StandardRatings.h"
#include "properties/AirSpecifity.h"
#include "properties/RefFile.h"

namespace coolsel::gui {

namespace {

const QString kCNFolder = QStringLiteral("CNdensers/");
// The start list's folder; the dialogs open there.
const QString kListFolder = QStringLiteral("CNdensers/Condensers");
const QString kListFilter = QStringLiteral("CNList (*.CNList)");

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The label beside a field of a grid layout.
QLabel* LabelBeside(QGridLayout* grid, QWidget* field) {
  const int i = grid->indexOf(field);
  if (i < 0) return nullptr;
  int row = 0, col = 0, rs = 0, cs = 0;
  grid->getItemPosition(i, &row, &col, &rs, &cs);
  QLayoutItem* item = grid->itemAtPosition(row, 0);
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// A list entry replaced by the configured design keeps what the configuration tab does not show:
// its drawing, picture, availability, catalogue area and volume, the reserved fields and the
// file's bytes.
CondProperty KeepUnshownFields(CondProperty d, const CondProperty& old) {
  KeepCatalogueFields(d, old);
  d.DrawingLink = old.DrawingLink;
  d.IV = old.IV;
  d.ListImage = old.ListImage;
  return d;
}

}  // namespace

CNModuleState& CNModule() { return SharedModule<CNModuleState>(); }

// --- Creation ---

TFormCN::TFormCN(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  BuildFamily(QStringLiteral("FormCN"), TabSelect, QStringLiteral("Подбор сухого охладителя"), TabConfig, QStringLiteral("Конфигурирование сухого охладителя"));
  CNModuleState& m = CNModule();
  UseCatalogues(m, m.NoLiquid, m.CNFan, nullptr, nullptr, nullptr, ComboBoxFan);


  UseListFiles({kListFolder, kListFilter, kListFilter, QString::fromLatin1(kCNListExtension),
                [this](const QString& path) { OpenList(CNModule(), path, ReadCNListFile); },
                [](const std::string& path, std::string& error) { return WriteCNListFile(path, CNModule().List, error); }});
  Label5->setText(QStringLiteral("Т. воздуха,°C"));
  FillCaptions();
  FinishBuilding(QString::fromLatin1(kCNListMain), {1280, 860});
}

TFormCN::~TFormCN() { StopRunAndWait(); }

void TFormCN::BuildSelectionPage() {
  // The air, as in every coil window.
  AmbientConditionsLabel = Caption(QString(), TabSelect);
  QFont bold = AmbientConditionsLabel->font();
  bold.setBold(true);
  AmbientConditionsLabel->setFont(bold);
  Label5 = Caption(QString(), TabSelect);
  Label30 = Caption(QString(), TabSelect);
  Label31 = Caption(QString(), TabSelect);
  EditTairin = ConditionEdit(QStringLiteral("30"));
  EditHeight = ConditionEdit(QStringLiteral("0"));
  EditHumidity = ConditionEdit(QStringLiteral("0"));
  auto* ambient = new QGridLayout();
  ambient->addWidget(AmbientConditionsLabel, 0, 0, 1, 2);
  const std::pair<QLabel*, QLineEdit*> air[] = {{Label5, EditTairin}, {Label30, EditHeight}, {Label31, EditHumidity}};
  int r = 1;
  for (auto [label, edit] : air) {
    ambient->addWidget(label, r, 0);
    ambient->addWidget(edit, r++, 1);
  }

  // The refrigerant: its conditions, the derived mass flow or duty, the fouling.
  GroupBoxRef = new QGroupBox(QStringLiteral("Параметры хладагента"), TabSelect);
  CBXRefChoose = new QComboBox(GroupBoxRef);
  connect(CBXRefChoose, &QComboBox::activated, this, [this] { CBXRefChooseChange(); });
  LabelTin = Caption(QString(), GroupBoxRef);
  LabelTcond = Caption(QString(), GroupBoxRef);
  EditTin = ConditionEdit(QStringLiteral("80"), true);
  EditTcond = ConditionEdit(QStringLiteral("45"), true);
  EditTsc = ConditionEdit(QStringLiteral("1"), true);
  EditMassFlow = ConditionEdit(QStringLiteral("20"), true);
  EditDuty = ConditionEdit(QStringLiteral("100"), true);
  EditPcond = NumberEdit(QString());
  EditPcond->setReadOnly(true);
  RBMassFlow = new QRadioButton(GroupBoxRef);
  RBDuty = new QRadioButton(GroupBoxRef);
  RBMassFlow->setChecked(true);
  EditMassFlow->setEnabled(false);
  for (QRadioButton* b : {RBMassFlow, RBDuty})
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (!on) return;
      EditMassFlow->setEnabled(b != RBMassFlow);
      EditDuty->setEnabled(b != RBDuty);
      ChangeInputs();
    });
  EditAirFouling = NumberEdit(Dec("0.1"));
  EditRefFouling = NumberEdit(Dec("0.1"));
  auto* ref = new QGridLayout(GroupBoxRef);
  ref->addWidget(CBXRefChoose, 0, 0, 1, 3);
  const std::tuple<QLabel*, QLineEdit*, QRadioButton*> rows[] = {
      {LabelTin, EditTin, nullptr},
      {LabelTcond, EditTcond, nullptr},
      {Caption(QStringLiteral("Т пх, К"), GroupBoxRef), EditTsc, nullptr},
      {Caption(QStringLiteral("масс. расх. кг/сек"), GroupBoxRef), EditMassFlow, RBMassFlow},
      {Caption(QStringLiteral("Треб. произв, кВт"), GroupBoxRef), EditDuty, RBDuty},
      {Caption(QStringLiteral("Р конд, бар"), GroupBoxRef), EditPcond, nullptr}};
  r = 1;
  for (auto [label, edit, radio] : rows) {
    ref->addWidget(label, r, 0);
    ref->addWidget(edit, r, 1);
    if (radio) ref->addWidget(radio, r, 2);
    ++r;
  }
  auto* fouling = new QGroupBox(QStringLiteral("Загрязнение *0,0001"), GroupBoxRef);
  auto* fl = new QGridLayout(fouling);
  fl->addWidget(Caption(QStringLiteral("По воздуху"), fouling), 0, 0);
  fl->addWidget(EditAirFouling, 0, 1);
  fl->addWidget(Caption(QStringLiteral("По хладагенту"), fouling), 1, 0);
  fl->addWidget(EditRefFouling, 1, 1);
  ref->addWidget(fouling, r, 0, 1, 3);
  conditions_.ambient = ambient;
  conditions_.LiquidBox = GroupBoxRef;

  BuildFilters(TabSelect, {QStringLiteral("короткий"), QStringLiteral("любой")}, 0, "72",
               {"Ур шума на  раст", "м", "дБа"},
               {.MinPrice = &CheckBoxMinPrice, .MinPercent = &EditMinPercent, .MaxPercent = &EditMaxPercent, .Range = &RadioGroupRange, .Delivery = &RadioGroupTimeDelivery, .DP = &EditPressureDrop, .Distance = &EditDistanse, .NoiseMax = &EditNoiceLevel});

  QStringList poles;
  for (const char* p : kCNPoleTexts) poles << QString::fromLatin1(p);
  QGridLayout* lists =
      BuildCheckLists(TabSelect, {{"Типы", TypeItems(), &CheckListBoxTypes, [this] { CheckListBoxTypesClickCheck(); }},
                                  {"Полюсность", poles, &CheckListBoxPoles},
                                  {"Напряжение/фазность/частота", SupplyItems(), &CheckListBoxVoltage}});
  FinishTypePanelPage(TabSelect, lists, CheckListBoxTypes, {&PanelOCA, &PanelVDC, &CheckboxOCA, &CheckBoxVDC}, &choose, 470);
}

void TFormCN::BuildConfigPage() {
  const CoilConfigFields f =
      BuildCoilConfig(TabConfig, {"1", "9.525", "0.34", "44", "44", "4", "2500", "19", "25", 1, "2.4", "0.15", 0, "80", "80", "1", "33350", "Список конденсаторов", "Конденсаторы"},
                      {.CoilCount = &EditCoilCount, .Dnar = &EditDouter, .WallThick = &EditWallTick, .Ntube = &EditNtube, .InCount = &EditInCount, .Nrows = &EditNrows, .FinLength = &EditFinLength, .Sd = &EditStepDeep, .Sf = &EditStepFront, .Arrangement = &RadioGroupConfig, .TubeMaterial = &CBXTubeMaterial, .FinMaterial = &CBXLamelMaterial, .FinStep = &EditFinStep, .FinThick = &EditThicknessLam, .LamelType = &CBXLamelType, .CollDiam = &EditInCollDiam, .NozzleDiam = &EditInletDiam, .Inlets = &EditInletNumbers, .AirFlowType = &RadioGroupAirFlowType, .AirFlow = &EditAirFlow, .Fan = &ComboBoxFan, .FanCount = &EditFanCount, .Price = &EditPrice, .MassFanCoil = &EditMassCoilsFans, .MassFull = &EditMassFull, .Noise = &EditNoise, .Dimensions = &EditDimentions, .Connections = &EditConnections, .Power = &EditCoilPower, .Volume = &ResultInletVolume, .Surface = &ResultExtArea, .List = &ComboBoxCondList, .Calc = &ButtonCalculate, .Save = &ButtonSave, .PrintWorking = &ButtonPrintTC, .PrintCustomer = &ButtonPrint, .Capacity = &ResultCapacity, .TLiqOut = &ResultTLiqOut, .TAirOut = &ResultTAirOut, .DpLiq = &ResultLPD, .DpHead = &ResultDPInColl, .DpAir = &ResultDPAir, .Pressure = &EditPressure, .Density = &ResultLiqDensity, .HeatCapacity = &ResultLiqHeatCapacity, .DinVisc = &ResultLiqDynVisc, .ThermoCond = &ResultLiqTermCond});

  // The inlet header in the shared rows; the outlet header and the inner finning below them.
  LabelBeside(f.geometry, EditInCollDiam)->setText(QStringLiteral("Диаметр вх. коллектора, мм"));
  LabelBeside(f.geometry, EditInletDiam)->setText(QStringLiteral("Диаметр входа, мм"));
  LabelBeside(f.geometry, EditInletNumbers)->setText(QStringLiteral("Количество входов"));
  const std::pair<const char*, QWidget*> extra[] = {
      {"Диаметр вых. коллектора, мм", EditOutCollDiam = NumberEdit(QStringLiteral("80"))},
      {"Диаметр выхода, мм", EditOutletDiam = NumberEdit(QStringLiteral("80"))},
      {"Количество выходов", EditOutletNumber = IntegerEdit(QStringLiteral("1"))},
      {"Число внутренних ребер", EditFinNum = NumberEdit(QStringLiteral("62"))},
      {"Высота ребра до/после, мм", EditFinHeightBefore = NumberEdit(Dec("0.2"))},
      {"Высота ребра, мм", EditFinHeight = NumberEdit(Dec("0.15"))},
      {"Угол закрутки, град", Edittwist = NumberEdit(QStringLiteral("30"))}};
  CheckBoxUseTubeFinning = new QCheckBox(QStringLiteral("Внутреннее оребрение"), TabConfig);
  int r = f.geometry->rowCount();
  f.geometry->setRowStretch(r - 1, 0);
  for (auto [caption, w] : extra) {
    f.geometry->addWidget(Caption(QString::fromUtf8(caption), TabConfig), r, 0);
    f.geometry->addWidget(w, r++, 1);
  }
  f.geometry->addWidget(CheckBoxUseTubeFinning, r++, 0, 1, 3);
  f.geometry->setRowStretch(r, 1);

  // The condenser's results beside the shared ones: the liquid line is the refrigerant's.
  LabelBeside(f.resultGrid, ResultTLiqOut)->setText(QStringLiteral("Т. вых. хладагента, °C"));
  LabelBeside(f.resultGrid, ResultLPD)->setText(QStringLiteral("Сопр. по хладагенту, кПа"));
  LabelBeside(f.resultGrid, ResultDPInColl)->setText(QStringLiteral("Сопр. вх. коллектора, кПа"));
  LabelBeside(f.resultGrid, ResultLiqDensity)->setText(QStringLiteral("Плотность жидк., кг/куб.м"));
  LabelBeside(f.resultGrid, ResultLiqHeatCapacity)->setText(QStringLiteral("Теплоемкость жидк., Дж/(кг*К)"));
  LabelBeside(f.resultGrid, ResultLiqDynVisc)->setText(QStringLiteral("Дин. вязкость жидк., сП"));
  LabelBeside(f.resultGrid, ResultLiqTermCond)->setText(QStringLiteral("Теплопроводность жидк., Вт/(м*К)"));
  LabelBeside(f.resultGrid, f.Reynolds)->hide();  // a condenser has no liquid Reynolds number
  f.Reynolds->hide();
  AddResultRows(f.resultGrid, f.results,
                {{"Т. точки росы, °C", &ResultTdewPoint},
                 {"Сопр. вых. коллектора, кПа", &ResultDPOutColl},
                 {"Расход хладагента, кг/с", &ResultMassFlow},
                 {"Плотность газа, кг/куб.м", &ResultGasDensity},
                 {"Теплоемкость газа, Дж/(кг*К)", &ResultGasHeatCapacity},
                 {"Дин. вязкость газа, сП", &ResultGasDynViscosity},
                 {"Теплопроводность газа, Вт/(м*К)", &ResultGasTermoCond}});
  ButtonPrintTC->setEnabled(false);  // both sheets print a rated design

  ConnectConfigActions({[this](int k) { FloodConfig(k); }, [this] { ButtonCalculateClick(); }, [this] { ButtonSaveClick(); },
                        [this] { PrintWorking(); }, [this] { PrintCustomer(); }});
}

void TFormCN::BuildFamilyMenus() {
  BuildFileMenu(QString(), QString(), QString(), QString());
  BuildEditMenu(QString(), std::nullopt, QString());
  NCNList = EditorEntry(NEdit, QString(), QStringLiteral("cnlisteditor"), editor_,
                        QStringLiteral("Редактор списка конденсаторов появится в следующей версии программы"));
  BuildLanguageMenu();
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintTable(); });
  ResultsOnly = {NPrintItem};
  RunLockedWidgets = {CBXRefChoose};
}

void TFormCN::FillCaptions() {
  const TLanguageTable& L = Lang();
  FillFamilyCaptions(L, L.Condensers, NCNList, L.CondenserList, {AmbientConditionsLabel, Label5, Label30, Label31});
  LabelTin->setText(Q(L.TVapIn_C));
  LabelTcond->setText(Q(L.TCond_C));
}

// --- Showing ---

void TFormCN::Showing() {
  CNModuleState& m = CNModule();
  m.CurrentRef = TRef();
  // Sorted names, so that the default entry does not depend on the platform's folder order.
  CBXRefChoose->clear();
  for (const std::string& name : ListRefrigerants(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString()))
    CBXRefChoose->addItem(Q(name));
  if (const auto i = CNDefaultRefrigerant(std::size_t(CBXRefChoose->count()))) {
    CBXRefChoose->setCurrentIndex(int(*i));
    CBXRefChooseChange();
  }
  ReloadForShowing(CNGridHeadings(), 170);
  ReadInputData();
  ChangeInputs();
}

StandardRating TFormCN::StandardRatingOf(const CondProperty& d) {
  // The standard's own refrigerant, whatever the window has chosen.
  const std::string name = StandardFor(StandardFamily::Condenser).Refrigerant;
  TRef ref;
  std::string error;
  const std::string path = RefFilePath(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString(), name);
  if (ref.ReadFromFile(path, error) != ReadStatus::Ok) {
    StandardRating none;
    none.Message = error.empty() ? "нет файла хладагента " + name : error;
    return none;
  }
  return CondenserStandardRating(d, ref, DecimalSep());
}

void TFormCN::CBXRefChooseChange() {
  CNModuleState& m = CNModule();
  const QString name = CBXRefChoose->currentText();
  TRef ref;
  std::string error;
  const std::string path = RefFilePath(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString(), name.toStdString());
  if (name.isEmpty() || ref.ReadFromFile(path, error) != ReadStatus::Ok) {
    if (!error.empty()) ShowMessage(this, Q(error), MsgKind::Error);
    return;
  }
  m.CurrentRef = std::move(ref);
  CBXRefChoose->setToolTip(name);
  ChangeInputs();
}

// --- Conditions ---

bool TFormCN::ReadInputData() {
  CNInputs& in = CNModule().Inputs;
  ReadNumbers({{&in.tAirIn, EditTairin}, {&in.tSC, EditTsc}, {&in.tVapIn, EditTin}, {&in.tCondDew, EditTcond}, {&in.massFlow, EditMassFlow}, {&in.height, EditHeight}, {&in.humidity, EditHumidity, 1, 100}, {&in.DutykW, EditDuty}, {&in.foulingAir, EditAirFouling, 0.0001}, {&in.foulingRef, EditRefFouling, 0.0001}});
  in.duty = in.DutykW * 1000;
  double outColl = 0, outlet = 0;
  int outlets = 0;
  if (!ReadCoilBlock(in.CNGeom, in.InCollDiam, in.InletDiam, in.InletNumbers)) return false;
  if (!RequiredNumber(EditOutCollDiam, outColl) || !RequiredNumber(EditOutletDiam, outlet) ||
      !RequiredInteger(EditOutletNumber, outlets))
    return false;
  in.OutCollDiam = outColl / 1000;
  in.OutletDiam = outlet / 1000;
  in.OutletNumber = outlets;
  return true;
}

CNDerived TFormCN::Derived() const { return RBDuty->isChecked() ? CNDerived::Duty : CNDerived::MassFlow; }

FanCoilProperty* TFormCN::CurrentDesign() { return CNModule().Current(); }

void TFormCN::ChangeInputs() {
  FollowInputs([this] {
    CNModuleState& m = CNModule();
    if (m.CurrentRef.Empty()) return;  // no refrigerant, no enthalpies
    CNInputs& in = m.Inputs;
    EditPcond->setText(General(CNCondPressure(m.CurrentRef, in.tCondDew) / 100000));
    const CNDerived which = Derived();
    if (const auto v = CNDeriveAsShown(in, which, m.CurrentRef))
      (which == CNDerived::MassFlow ? EditMassFlow : EditDuty)->setText(Fixed(*v, which == CNDerived::MassFlow ? 4 : 1));
  });
}

CNFilters TFormCN::ReadFilters() const {
  CNFilters f;
  ReadCommonFilters(f, EditDuty, CheckListBoxVoltage);
  ReadChecks(f.Poles, CheckListBoxPoles);
  return f;
}

// --- Selection ---

void TFormCN::chooseClick() {
  if (Running()) return;
  CNModuleState& m = CNModule();
  if (!ReadInputData()) return;
  if (!PassesChecks(CNCheckMainInputs(m.Inputs, m.CurrentRef, DecimalSep()), false)) return;
  // The run rates with its own copy: another window may choose another refrigerant meanwhile.
  auto ref = std::make_shared<const TRef>(m.CurrentRef);
  StartSelection(
      m, ReadFilters(),
      [ref](CondenserList& list, const CNInputs& in, const CNFilters& f, char, const std::function<void(int, int)>& progress,
            int threads, const std::atomic<bool>* cancel) {
        return CNRunSelection(list, in, *ref, f, progress, threads, cancel);
      },
      CNGridRows);
}

void TFormCN::ShowResult(int row) {
  CNModuleState& m = CNModule();
  CondProperty* d = ResultDesign(m, row);
  if (!d) return;
  CNTableTexts texts;
  texts.Height = EditHeight->text().toStdString();
  texts.Humidity = EditHumidity->text().toStdString();
  const TTechar table = CNTechTable(*d, m.Inputs, texts, DecimalSep());
  ShowRatedResult(table, StandardFamily::Condenser, StandardRatingOf(*d), kCNFolder, d->DrawingLink,
                  app_.path(QString::fromLatin1(kCNDrawingNone)));
}

// --- Configuration ---

void TFormCN::FloodConfig(int k) {
  const auto entry = ChooseListEntry(CNModule(), k);
  if (!entry) return;
  const CondProperty& d = *entry;
  ShowFanCoilDesign(d);
  EditInCollDiam->setText(General(d.DiamInColl * 1000));
  EditInletDiam->setText(General(d.DiamInlet * 1000));
  EditInletNumbers->setText(QString::number(d.InletNumber));
  EditOutCollDiam->setText(General(d.DiamOutColl * 1000));
  EditOutletDiam->setText(General(d.DiamOutlet * 1000));
  EditOutletNumber->setText(QString::number(d.OutletNumber));
  const CNFinningFields fin = CNFinningFieldsOf(d.Finning, DecimalSep());
  EditFinNum->setText(Q(fin.FinNum));
  EditFinHeightBefore->setText(Q(fin.FinHeightBefore));
  EditFinHeight->setText(Q(fin.FinHeight));
  Edittwist->setText(Q(fin.twist));
  CheckBoxUseTubeFinning->setChecked(fin.Use);
}

bool TFormCN::insertCondenser() {
  if (!ReadInputData()) return false;
  CNModuleState& m = CNModule();
  CNConfiguration c;
  if (!ReadCoilConfiguration(c)) return false;
  c.Name = ComboBoxCondList->currentText().toStdString();
  CNFinningFields fin;
  fin.FinNum = EditFinNum->text().toStdString();
  fin.FinHeightBefore = EditFinHeightBefore->text().toStdString();
  fin.FinHeight = EditFinHeight->text().toStdString();
  fin.twist = Edittwist->text().toStdString();
  fin.Use = CheckBoxUseTubeFinning->isChecked();
  m.ConfigureOwn(InsertCondenser(c, m.Inputs, m.CurrentRef, CNFinningText(fin)));
  return true;
}

void TFormCN::ButtonCalculateClick() {
  CNModuleState& m = CNModule();
  if (m.CurrentRef.Empty()) {
    ShowMessage(this, QStringLiteral("Не выбран хладагент: в папке \"Refdata\" нет файлов хладагентов"));
    return;
  }
  EditPressure->setText(Fixed(AirPressure(Num(EditHeight->text()), Num(EditTairin->text())), 1));
  if (!insertCondenser()) return;
  CondProperty& d = *m.Current();
  const CNSingleResult r = CNRateConfigured(d, m.Inputs, m.CurrentRef, Num(EditCoilPower->text()));
  EditAirFlow->setText(Fixed(r.AirFlow * 3600, 0));
  for (const std::string& text : r.Messages) ShowMessage(this, Q(text));
  ButtonPrint->setEnabled(true);
  ButtonPrintTC->setEnabled(true);
  if (!r.Rated) return;
  if (d.codemistake != kCoilOk) ShowMessage(this, Q(d.messmistake));
  ResultTdewPoint->setText(Fixed(d.tDew, 1, 4));
  ResultCapacity->setText(Fixed(d.Capacity / 1000, 1, 4));
  ResultTAirOut->setText(Fixed(d.TAirOut, 1, 4));
  ResultTLiqOut->setText(Fixed(d.TRefOut, 1, 4));
  ResultLPD->setText(Fixed(d.LPD / 1000, 1, 4));
  ResultDPInColl->setText(Fixed(d.IPD / 1000, 1, 4));
  ResultDPOutColl->setText(Fixed(d.OPD / 1000, 1, 4));
  ResultMassFlow->setText(Fixed(d.massflow, 3, 4));
  ResultDPAir->setText(Fixed(r.APD, 1, 4));
  EditCoilPower->setText(General(d.CoilPower));
  EditMassCoilsFans->setText(Fixed(r.Mass, 0));
  EditDimentions->setText(Q(d.Dimentions));
  EditPrice->setText(Fixed(d.Price, 2, 8));
  ResultInletVolume->setText(Fixed(r.Volume_l, 1));
  ResultExtArea->setText(Fixed(r.Area, 1));
  ResultLiqDensity->setText(Fixed(r.LiqDensity, 1));
  ResultLiqHeatCapacity->setText(Fixed(r.LiqHeatCapacity, 1));
  ResultLiqDynVisc->setText(Fixed(r.LiqDynVisc_mPas, 3));
  ResultLiqTermCond->setText(Fixed(r.LiqTermCond, 3));
  ResultGasDensity->setText(Fixed(r.GasDensity, 1));
  ResultGasHeatCapacity->setText(Fixed(r.GasHeatCapacity, 1));
  ResultGasDynViscosity->setText(Fixed(r.GasDynVisc_mPas, 3));
  ResultGasTermoCond->setText(Fixed(r.GasTermCond, 3));
  if (r.FanNoise) EditNoise->setText(QString::number(static_cast<long long>(*r.FanNoise)));
}

void TFormCN::ButtonSaveClick() {
  if (!insertCondenser()) return;
  StoreConfigured(CNModule(), Num(EditCoilPower->text()), QStringLiteral("конденсатор_"),
                  QStringLiteral("Введите название конденсатор"), QStringLiteral("Введите название конденсатора"),
                  KeepUnshownFields, [](CondProperty&, const CondProperty*) {});
}

// --- Printing ---

CNSheetData TFormCN::SheetData() {
  CNModuleState& m = CNModule();
  CNSheetData data;
  data.TechTable = ShownTechTable();
  FillSheetTexts(data, m);
  data.RefName = CBXRefChoose->currentText().toStdString();
  if (const CondProperty* d = m.Current()) {
    data.Design = *d;
    // Only the customer sheet prints it.
    SetStandardSheetLine(data, StandardFamily::Condenser, StandardRatingOf(*d));
  }
  return data;
}

void TFormCN::PrintTable() {
  PrintSheet(this, SheetOf(CNSheetContent, CNSheetKind::Table, SheetData()), StringGridTechChar->font());
}

void TFormCN::PrintWorking() { PrintDesignSheet(CNSheetKind::Working); }

void TFormCN::PrintCustomer() { PrintDesignSheet(CNSheetKind::Customer); }

void TFormCN::PrintDesignSheet(CNSheetKind kind) {
  if (!CNModule().Current()) {
    ShowMessage(this, QStringLiteral("Нет рассчитанного конденсатора: сначала выполните расчет на вкладке конфигурации."),
                MsgKind::Info);
    return;
  }
  PrintSheet(this, SheetOf(CNSheetContent, kind, SheetData()), EditCoilCount->font());
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("cn"), [](AppContext& app) -> QWidget* { return new TFormCN(app); });
}  // namespace

}  // namespace coolsel::gui
