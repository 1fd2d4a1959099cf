// The shell-and-tube evaporator window built: the selection tab with its refrigerant, conditions,
// filters and panels, the menus and captions, and what a showing reloads. The conditions and
// the run are in TFormSTEvapsRun.cpp, the configuration tab in TFormSTEvapsConfig.cpp.
#include "gui/modules/TFormSTEvaps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "modules/STEvSheets.h"
#include "numerics/Lang.h"
#include "properties/RefFile.h"
#include "gui/modules/TFormSTEvapsParts.h"

namespace coolsel::gui {

using namespace stevaps;

STEvModuleState& STEvModule() { return SharedModule<STEvModuleState>(); }

// --- Creation ---

TFormSTEvaps::TFormSTEvaps(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setObjectName(QStringLiteral("FormSTEvaps"));
  BuildSelectionTab();
  BuildConfigTab();
  TabView = new QWidget(this);
  {
    auto* g = new QGridLayout(TabView);
    EditPcond = new QLineEdit(TabView);
    EditPEv = new QLineEdit(TabView);
    EditTStart = new QLineEdit(TabView);
    EditRefDP = NumberEdit(QStringLiteral("50"));
    for (QLineEdit* e : {EditPcond, EditPEv, EditTStart}) e->setReadOnly(true);
    const std::pair<const char*, QLineEdit*> rows[] = {{"P конд., бар", EditPcond},
                                                       {"P кип., бар", EditPEv},
                                                       {"Т хладагента на входе, °C", EditTStart},
                                                       {"DP хлад. макс., кПа", EditRefDP}};
    int r = 0;
    for (auto [text, edit] : rows) {
      g->addWidget(new QLabel(QString::fromUtf8(text), TabView), r, 0);
      g->addWidget(edit, r++, 1);
    }
    g->setRowStretch(r, 1);
    g->setColumnStretch(2, 1);
  }
  PlacePages(TabSelect, QString(), TabConfig, QString(), TabView, QStringLiteral("Внешний вид"));
  BuildMenus();
  STEvModuleState& m = STEvModule();
  noFanCombo_ = new QComboBox(this);
  noFanCombo_->hide();
  UseCatalogues(m, m.Inputs.Liquid, m.NoFan, CBXLiqChoose, LabelPercentage, EditPercentage, noFanCombo_);


  // Creation selects Russian for the window and the report.
  m.ReportLanguage = 0;
  FillCaptions();
  UseListFiles({kListFolder, kListFilter, kListFilter, kListSuffix, [this](const QString& path) { OpenSTEvList(path); },
                [](const std::string& path, std::string& error) {
                  STEvList records;
                  for (const STEvProperty& d : STEvModule().List) records.push_back(d.Main);
                  return WriteSTEvListFile(path, records, error);
                }});
  for (CheckListBox* l : {CheckListBoxTypes, CheckListBoxCircuits, CheckListBoxTubeMaterial}) l->checkAll();
  for (PicturePanel* p : {PanelOnePass, PanelUShaped}) p->setOn(true);
  FinishBuilding(QString::fromLatin1(kSTEvListMain), {1280, 860});
}

TFormSTEvaps::~TFormSTEvaps() { StopRunAndWait(); }

void TFormSTEvaps::BuildSelectionTab() {
  TabSelect = new QWidget(this);
  QWidget* tab = TabSelect;
  auto label = [tab] { return new QLabel(tab); };
  GroupBoxInputs = new QGroupBox(tab);
  auto* g = new QGridLayout(GroupBoxInputs);
  LabelRef = label();
  CBXRefChoose = new QComboBox(tab);
  connect(CBXRefChoose, &QComboBox::currentIndexChanged, this, [this] {
    if (!building_) LoadRefrigerant();
  });
  LabelTEv = label();
  EditTEv = ConditionEdit(QStringLiteral("2"), true);
  LabelTcond = label();
  EditTcond = ConditionEdit(QStringLiteral("45"), true);
  LabelTsc = label();
  EditTsc = ConditionEdit(QStringLiteral("1"), true);
  LabelTsh = label();
  EditTsh = ConditionEdit(QStringLiteral("5"), true);
  LabelDuty = label();
  EditDuty = ConditionEdit(QStringLiteral("1000"), true);
  LabelLiq = label();
  CBXLiqChoose = new QComboBox(tab);
  connect(CBXLiqChoose, &QComboBox::activated, this, [this] { LiquidComboChange(); });
  LabelPercentage = new QLabel(QStringLiteral("%"), tab);
  EditPercentage = ConditionEdit(QStringLiteral("0"), true);
  LabelTLiqIn = label();
  EditTLiqIn = ConditionEdit(QStringLiteral("12"), true);
  LabelTLiqOut = label();
  EditTLiqOut = ConditionEdit(QStringLiteral("7"), true);
  LabelFlowRate = label();
  EditFlowRate = ConditionEdit(QStringLiteral("20"), true);
  RBTLiqIn = new QRadioButton(tab);
  RBTliqOut = new QRadioButton(tab);
  RBFlowRate = new QRadioButton(tab);
  RBDuty = new QRadioButton(tab);
  for (QRadioButton* b : {RBTLiqIn, RBTliqOut, RBFlowRate, RBDuty})
    connect(b, &QRadioButton::clicked, this, [this] { DerivedButtonClick(); });
  LabelLiqDP = label();
  EditLiqDP = ConditionEdit(QStringLiteral("100"));
  LabelFouling = label();
  LabelLiqFouling = label();
  EditLiqFouling = ConditionEdit(Dec("0,43"), true);
  LabelRefFouling = label();
  EditRefFouling = ConditionEdit(Dec("0,43"), true);
  LabelTmean = label();
  EditTmean = new QLineEdit(tab);
  LabelX = new QLabel(QStringLiteral("x"), tab);
  EditX = new QLineEdit(tab);
  LabelMassFlow = label();
  EditMassFlow = new QLineEdit(tab);
  for (QLineEdit* e : {EditTmean, EditX, EditMassFlow}) e->setReadOnly(true);
  EditMassFlow->setEnabled(false);

  int r = 0;
  g->addWidget(LabelRef, r, 0);
  g->addWidget(CBXRefChoose, r++, 1, 1, 2);
  for (auto [l, e] : {std::pair{LabelTEv, EditTEv}, {LabelTcond, EditTcond}, {LabelTsc, EditTsc}, {LabelTsh, EditTsh}}) {
    g->addWidget(l, r, 0);
    g->addWidget(e, r++, 1);
  }
  g->addWidget(LabelDuty, r, 0);
  g->addWidget(EditDuty, r, 1);
  g->addWidget(RBDuty, r++, 2);
  g->addWidget(LabelLiq, r, 0);
  g->addWidget(CBXLiqChoose, r++, 1, 1, 2);
  g->addWidget(LabelPercentage, r, 0);
  g->addWidget(EditPercentage, r++, 1);
  for (auto [l, e, b] : {std::tuple{LabelTLiqIn, EditTLiqIn, RBTLiqIn}, {LabelTLiqOut, EditTLiqOut, RBTliqOut}, {LabelFlowRate, EditFlowRate, RBFlowRate}}) {
    g->addWidget(l, r, 0);
    g->addWidget(e, r, 1);
    g->addWidget(b, r++, 2);
  }
  g->addWidget(LabelLiqDP, r, 0);
  g->addWidget(EditLiqDP, r++, 1);
  g->addWidget(LabelFouling, r++, 0, 1, 3);
  g->addWidget(LabelLiqFouling, r, 0);
  g->addWidget(EditLiqFouling, r++, 1);
  g->addWidget(LabelRefFouling, r, 0);
  g->addWidget(EditRefFouling, r++, 1);
  for (auto [l, e] : {std::pair{LabelTmean, EditTmean}, {LabelX, EditX}, {LabelMassFlow, EditMassFlow}}) {
    g->addWidget(l, r, 0);
    g->addWidget(e, r++, 1);
  }

  // Filters.
  auto* filters = new QGridLayout();
  CheckBoxMinPrice = new QCheckBox(tab);
  CheckBoxMinPrice->setChecked(true);
  EditMinPercent = ConditionEdit(QStringLiteral("-10"), true);
  EditMaxPercent = ConditionEdit(QStringLiteral("50"), true);
  RadioGroupDiapazon = new RadioGroup(QString(), {QString(), QString()}, tab);
  RadioGroupDiapazon->setItemIndex(0);
  filters->addWidget(CheckBoxMinPrice, 0, 0, 1, 2);
  filters->addWidget(EditMinPercent, 1, 0);
  filters->addWidget(EditMaxPercent, 1, 1);
  filters->addWidget(RadioGroupDiapazon, 2, 0, 1, 2);
  LabelTypes = label();
  CheckListBoxTypes = new CheckListBox({QString(), QString()}, tab);
  LabelCircuits = label();
  CheckListBoxCircuits = new CheckListBox({QString(), QString()}, tab);
  LabelTubeMaterial = label();
  CheckListBoxTubeMaterial = new CheckListBox({QString(), QString(), QString()}, tab);
  CheckBoxShowOnlyActual = new QCheckBox(tab);
  CheckBoxShowOnlyActual->setChecked(true);
  auto* lists = new QGridLayout();
  int c = 0;
  for (auto [l, box] : {std::pair{LabelTypes, CheckListBoxTypes}, {LabelCircuits, CheckListBoxCircuits}, {LabelTubeMaterial, CheckListBoxTubeMaterial}}) {
    box->setMaximumHeight(76);
    lists->addWidget(l, 0, c);
    lists->addWidget(box, 1, c++);
  }
  lists->addWidget(CheckBoxShowOnlyActual, 2, 0, 1, 3);
  // The type panels and the type list tick the same items.
  connect(CheckListBoxTypes, &CheckListBox::clickCheck, this, [this] {
    CheckBoxOnePass->setChecked(CheckListBoxTypes->checked(0));
    CheckBoxUShaped->setChecked(CheckListBoxTypes->checked(1));
    PanelOnePass->setOn(CheckListBoxTypes->checked(0));
    PanelUShaped->setOn(CheckListBoxTypes->checked(1));
  });

  choose = new QPushButton(tab);
  connect(choose, &QPushButton::clicked, this, [this] { chooseClick(); });

  PanelsBox = new QWidget(tab);
  PanelOnePass = new PicturePanel(DrawOnePass, PanelsBox);
  PanelUShaped = new PicturePanel(DrawUShaped, PanelsBox);
  CheckBoxOnePass = new QCheckBox(PanelsBox);
  CheckBoxUShaped = new QCheckBox(PanelsBox);
  for (QCheckBox* b : {CheckBoxOnePass, CheckBoxUShaped}) b->setChecked(true);
  auto* panels = new QGridLayout(PanelsBox);
  panels->addWidget(PanelOnePass, 0, 0);
  panels->addWidget(PanelUShaped, 0, 1);
  panels->addWidget(CheckBoxOnePass, 1, 0);
  panels->addWidget(CheckBoxUShaped, 1, 1);
  panels->setRowStretch(2, 1);
  auto panelClick = [this](int item) {
    const bool on = !CheckListBoxTypes->checked(item);
    CheckListBoxTypes->setChecked(item, on);
    (item == 0 ? CheckBoxOnePass : CheckBoxUShaped)->setChecked(on);
    (item == 0 ? PanelOnePass : PanelUShaped)->setOn(on);
  };
  connect(PanelOnePass, &PicturePanel::clicked, this, [panelClick] { panelClick(0); });
  connect(PanelUShaped, &PicturePanel::clicked, this, [panelClick] { panelClick(1); });

  ConditionsBox = new QWidget(tab);
  auto* cond = new QVBoxLayout(ConditionsBox);
  cond->setContentsMargins(0, 0, 0, 0);
  cond->addWidget(GroupBoxInputs);
  cond->addLayout(filters);
  cond->addLayout(lists);
  PlaceSelectionFrame(tab, choose, 400);
}

void TFormSTEvaps::BuildMenus() {
  BuildFileMenu(QString(), QString(), QString(), QString());
  NChen = NFile->addAction(QStringLiteral("Считать по корр Чена"));
  NChen->setCheckable(true);
  connect(NChen, &QAction::toggled, this, [this] { ChangeInputs(); });
  BuildEditMenu(QString(), QString(), std::nullopt);
  NSTEvList = EditorEntry(NEdit, QString(), QStringLiteral("stevlisteditor"), editor_, QString());
  BuildLanguageMenu();
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSelected(); });
  RunLockedWidgets = {NFile, NEdit, NLanguage};
}

void TFormSTEvaps::FillCaptions() {
  const int lang = Lang();
  TLanguageTable t;
  t.SetLanguage(lang);
  setWindowTitle(L(t.ShellTubeEvaporators));
  PageControl->setTabText(PageControl->indexOf(TabSelect), L(t.EvaporatorSelection));
  PageControl->setTabText(PageControl->indexOf(TabConfig), lang == 1 ? QStringLiteral("Configuration")
                                                                     : QStringLiteral("Конфигурирование"));
  PageControl->setTabText(PageControl->indexOf(TabTech), L(t.TechnicalParameters));
  PageControl->setTabText(PageControl->indexOf(TabDrawing), L(t.Drawing));
  GroupBoxInputs->setTitle(L(t.InitialData));
  const std::pair<QLabel*, const std::string*> labels[] = {
      {LabelRef, &t.Refrigerant},
      {LabelTEv, &t.TEvap_C},
      {LabelTcond, &t.TCond_C},
      {LabelTsc, &t.TSC_C},
      {LabelTsh, &t.TSH_C},
      {LabelDuty, &t.Duty_kW},
      {LabelLiq, &t.Liquid},
      {LabelTLiqIn, &t.TLiqIn_C},
      {LabelTLiqOut, &t.TLiqOut_C},
      {LabelFlowRate, &t.FlowRate_m3h},
      {LabelLiqDP, &t.DPLiquid_kPa},
      {LabelLiqFouling, &t.FromLiquid},
      {LabelRefFouling, &t.FromRefrigerant},
      {LabelTmean, &t.EvaporationAverageTemperature},
      {LabelMassFlow, &t.MassFlow_kgs},
      {LabelTypes, &t.Types},
      {LabelCircuits, &t.RefCircuits},
      {LabelTubeMaterial, &t.TubeMaterial}};
  for (auto [label, text] : labels) label->setText(L(*text));
  LabelFouling->setText(L(t.ContaminationCoeff + t.FoulingUnit) + QStringLiteral(" × 10⁻⁴"));
  CheckBoxMinPrice->setText(L(t.MinPriceFromRange));
  CheckBoxShowOnlyActual->setText(L(t.Actual));
  RadioGroupDiapazon->setTitle(L(t.Show) + QStringLiteral(":"));
  RadioGroupDiapazon->item(0)->setText(L(t.All));
  RadioGroupDiapazon->item(1)->setText(L(t.FromRange));
  CheckListBoxTypes->item(0)->setText(L(t.OneRefPass));
  CheckListBoxTypes->item(1)->setText(L(t.UShapedReturnable));
  CheckBoxOnePass->setText(L(t.OneRefPass));
  CheckBoxUShaped->setText(L(t.UShapedReturnable));
  CheckListBoxCircuits->item(0)->setText(L(t.Circuit1));
  CheckListBoxCircuits->item(1)->setText(L(t.Circuits2));
  CheckListBoxTubeMaterial->item(0)->setText(L(t.Copper));
  CheckListBoxTubeMaterial->item(1)->setText(L(t.CuNickel10));
  CheckListBoxTubeMaterial->item(2)->setText(L(t.StainlessSteel));
  choose->setText(L(t.Select));
  FillMenuCaptions(t);
  NSTEvList->setText(L(t.EvaporatorsList));
  // Liquid names in the language, the choice kept.
  const STEvModuleState& m = STEvModule();
  for (int i = 0; i < CBXLiqChoose->count() && i < int(m.Liquids.size()); ++i)
    CBXLiqChoose->setItemText(i, L(lang == 1 ? m.Liquids[std::size_t(i)].NameEng : m.Liquids[std::size_t(i)].Name));
  QStringList headings;
  for (const std::string& h : STEvGridHeadings(lang)) headings << L(h);
  SetResultHeadings(headings, 150);
  StringGridTechChar->setHorizontalHeaderLabels({L(t.Parameter), L(t.Value)});
  // The technical table follows the report language.
  if (!building_ && StringGridList->isVisible() && StringGridList->rowCount() > 0)
    ShowResult(std::max(0, StringGridList->currentRow()));
}

void TFormSTEvaps::SetLanguage(int lang) {
  STEvModule().ReportLanguage = lang;
  FillCaptions();
}

void TFormSTEvaps::showEvent(QShowEvent* event) {
  SelectionWindowBase::showEvent(event);
  if (event->spontaneous()) return;  // coming back from minimised is not a showing
  building_ = true;
  LoadCatalogues();
  refNames_ = ListRefrigerants(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString());
  CBXRefChoose->clear();
  for (const std::string& n : refNames_) CBXRefChoose->addItem(L(n));
  if (!refNames_.empty()) CBXRefChoose->setCurrentIndex(int(std::min(kStartRefItem, refNames_.size() - 1)));
  building_ = false;
  LoadRefrigerant();
  StepAutoClick();
  ReadInputData();
  RBFlowRate->click();
  FillCaptions();
}

void TFormSTEvaps::LoadRefrigerant() {
  STEvModuleState& m = STEvModule();
  const int i = CBXRefChoose->currentIndex();
  if (i < 0 || i >= int(refNames_.size())) return;
  auto ref = std::make_shared<TRef>();
  std::string error;
  const std::string path =
      RefFilePath(app_.path(QString::fromLatin1(kRefdataFolder)).toStdString(), refNames_[std::size_t(i)]);
  if (ref->ReadFromFile(path, error) != ReadStatus::Ok) {
    ShowMessage(this, L(error.empty() ? "нет файла " + path : error), MsgKind::Error);
    return;
  }
  m.Inputs.Ref = std::move(ref);
  ChangeInputs();
}

namespace {
const bool reg =
    RegisterWindow(QStringLiteral("stevaporator"), [](AppContext& app) -> QWidget* { return new TFormSTEvaps(app); });
}  // namespace

}  // namespace coolsel::gui
