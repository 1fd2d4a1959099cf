#include "gui/TFormSTEvaps.h"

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

#include "gui/AppState.h"
#include "gui/Dialogs.h"
#include "gui/SheetPainter.h"
#include "modules/STEvSheets.h"
#include "numerics/Lang.h"
#include "properties/RefFile.h"

namespace coolsel::gui {

namespace {

const QString kListFolder = QStringLiteral("STEvaparators/STEvaparators");
const QString kDrawingFolder = QStringLiteral("STEvaparators/");
const QString kNoDrawing = QStringLiteral("STEvaparators/Drawings/None.pdf");
const QString kListFilter = QStringLiteral("STEvList (*.STEvList)");
const QString kListSuffix = QStringLiteral("STEvList");
// The refrigerant the window starts with: item 7 of the folder's list.
constexpr std::size_t kStartRefItem = 6;

struct Material {
  const char* name;
  double conductivity, density;
};
constexpr Material kTubeMaterials[] = {{"Медь", 385, 8900},
                                       {"Алюминий", 230, 2710},
                                       {"Нерж. Сталь", 16, 8000},
                                       {"CuNi10% (BFe10-1)", 50, 8899},
                                       {"Сталь 20", 52, 7859}};
constexpr Material kShellMaterials[] = {{"Нерж. Сталь", 16, 8000}, {"Сталь 20", 52, 7859}};

template <std::size_t N>
int MaterialIndex(const Material (&table)[N], double density) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i].density == density) return int(i);
  return -1;
}

// A shell with its two liquid nozzles around the tubes that `tubes(x0, y0, w, h)` draws in the
// refrigerant's colour.
template <class Tubes>
void DrawShell(QPainter& p, const QRect& r, Tubes&& tubes) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(205, 214, 228));
  p.drawRoundedRect(QRectF(x0 + w * 0.15, y0 + h * 0.3, w * 0.7, h * 0.4), h * 0.1, h * 0.1);
  p.setPen(QPen(QColor(200, 90, 60), 2));
  p.setBrush(Qt::NoBrush);
  tubes(x0, y0, w, h);
  p.setPen(QPen(QColor(90, 120, 170), 3));
  p.drawLine(QPointF(x0 + w * 0.3, y0 + h * 0.15), QPointF(x0 + w * 0.3, y0 + h * 0.3));
  p.drawLine(QPointF(x0 + w * 0.7, y0 + h * 0.7), QPointF(x0 + w * 0.7, y0 + h * 0.85));
}

// One pass: straight tubes from one tube sheet to the other.
void DrawOnePass(QPainter& p, const QRect& r) {
  DrawShell(p, r, [&p](double x0, double y0, double w, double h) {
    for (double k : {0.4, 0.5, 0.6}) p.drawLine(QPointF(x0 + w * 0.08, y0 + h * k), QPointF(x0 + w * 0.92, y0 + h * k));
  });
}

// U-tubes: in and out at the same tube sheet, the tubes turning back at the far end.
void DrawUShaped(QPainter& p, const QRect& r) {
  DrawShell(p, r, [&p](double x0, double y0, double w, double h) {
    for (double k : {0.06, 0.12}) {
      const double top = y0 + h * (0.5 - k), bottom = y0 + h * (0.5 + k);
      p.drawLine(QPointF(x0 + w * 0.08, top), QPointF(x0 + w * 0.75, top));
      p.drawLine(QPointF(x0 + w * 0.08, bottom), QPointF(x0 + w * 0.75, bottom));
      p.drawArc(QRectF(x0 + w * 0.75 - (bottom - top) / 2, top, bottom - top, bottom - top), -90 * 16, 180 * 16);
    }
  });
}

QString L(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

STEvModuleState& STEvModule() {
  static STEvModuleState state;
  return state;
}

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
  PageControl->addTab(TabSelect, QString());
  PageControl->addTab(TabConfig, QString());
  PageControl->addTab(TabTech, QString());
  PageControl->addTab(TabDrawing, QString());
  PageControl->addTab(TabView, QStringLiteral("Внешний вид"));
  BuildMenus();
  STEvModuleState& m = STEvModule();
  noFanCombo_ = new QComboBox(this);
  noFanCombo_->hide();
  UseCatalogues(m, m.Inputs.Liquid, m.NoFan, CBXLiqChoose, LabelPercentage, EditPercentage, noFanCombo_);

  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorForm);
  setPalette(pal);
  setAutoFillBackground(true);
  for (QWidget* page : {TabSelect, TabConfig, TabTech, TabDrawing, TabView}) page->setAutoFillBackground(true);

  // Creation selects Russian for the window and the report.
  m.ReportLanguage = 0;
  FillCaptions();
  OpenSTEvList(app_.path(QString::fromLatin1(kSTEvListMain)));
  for (CheckListBox* l : {CheckListBoxTypes, CheckListBoxCircuits, CheckListBoxTubeMaterial}) l->checkAll();
  for (PicturePanel* p : {PanelOnePass, PanelUShaped}) p->setOn(true);
  ShowInputState();
  resize(1280, 860);
  building_ = false;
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
  for (auto [l, e, b] : {std::tuple{LabelTLiqIn, EditTLiqIn, RBTLiqIn}, {LabelTLiqOut, EditTLiqOut, RBTliqOut},
                         {LabelFlowRate, EditFlowRate, RBFlowRate}}) {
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
  for (auto [l, box] : {std::pair{LabelTypes, CheckListBoxTypes}, {LabelCircuits, CheckListBoxCircuits},
                        {LabelTubeMaterial, CheckListBoxTubeMaterial}}) {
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

void TFormSTEvaps::BuildConfigTab() {
  TabConfig = new QWidget(this);
  configTab_ = TabConfig;
  QWidget* tab = TabConfig;
  auto num = [this](const char* t) { return NumberEdit(Dec(t)); };
  auto integer = [this](const char* t) { return IntegerEdit(QString::fromUtf8(t)); };
  EditName = new QLineEdit(QStringLiteral("Новый испаритель"), tab);
  EditStepFront = num("13");
  EditStepDeep = num("11,285");
  CheckBoxStepAuto = new QCheckBox(QStringLiteral("Авто"), tab);
  CheckBoxStepAuto->setChecked(true);
  RadioGroupConfig = new RadioGroup(QStringLiteral("Расположение трубок"),
                                    {QStringLiteral("Шахматное"), QStringLiteral("Коридорное")}, tab);
  RadioGroupConfig->setItemIndex(0);
  EditTubeLength = num("3570");
  EditNPasses = integer("2");
  QWidget* ntubeBox = nullptr;
  EditNtube = IntegerEdit(QStringLiteral("684"), &ntubeBox, 0, 2000);
  EditNRows = integer("30");
  EditNCircuits = integer("2");
  EditDouter = num("9,525");
  EditWallTick = num("0,5");
  CBXTubeMaterial = new QComboBox(tab);
  for (const Material& mt : kTubeMaterials) CBXTubeMaterial->addItem(QString::fromUtf8(mt.name));
  CBXTubeMaterial->setCurrentIndex(0);
  CheckBoxUseTubeFinning = new QCheckBox(QStringLiteral("Внутреннее оребрение"), tab);
  EditFinNum = integer("62");
  EditFinHeightBefore = num("0,2");
  EditFinHeight = num("0,15");
  EditFinTwist = num("18");
  EditNBuffles = integer("21");
  LabelFirstBaffle = new QLabel(QStringLiteral("Первая перегородка, мм"), tab);
  EditFirstBaffleDistance = num("349");
  LabelLastBaffle = new QLabel(QStringLiteral("Последняя перегородка, мм"), tab);
  EditLastBuffleDistance = num("309");
  EditBuffleDistance = new QLineEdit(tab);
  EditBuffleDistance->setReadOnly(true);
  EditBuffleCut = num("0,3");
  EditShellDiameter = num("426");
  EditShellWallThickness = num("10");
  CBXShellMaterial = new QComboBox(tab);
  for (const Material& mt : kShellMaterials) CBXShellMaterial->addItem(QString::fromUtf8(mt.name));
  CBXShellMaterial->setCurrentIndex(1);
  EditShellLength = num("3860");
  EditNTrMax = new QLineEdit(tab);
  EditNTrMax->setReadOnly(true);
  EditDiamNozzles = num("2");
  EditDiamRefIn = num("40");
  EditDiamRefOut = num("100");
  EditDiamLiqInOut = num("200");
  EditLiqInlets = integer("1");
  EditRefConnections = new QLineEdit(tab);
  EditLiqConnections = new QLineEdit(tab);
  EditPrice = num("0");
  CBXCurrency = new QComboBox(tab);
  CBXCurrency->addItems({QStringLiteral("RUB"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CNY")});
  CBXCurrency->setCurrentIndex(2);
  EditCoilShellMass = num("0");
  EditMass = num("0");
  EditDimentions = new QLineEdit(tab);
  RadioGroupMethod = new RadioGroup(QStringLiteral("Метод расчета"),
                                    {QStringLiteral("Зонный"), QStringLiteral("Поэлементный")}, tab);
  RadioGroupMethod->setItemIndex(0);

  connect(CheckBoxStepAuto, &QCheckBox::toggled, this, [this] { StepAutoClick(); });
  connect(EditStepFront, &QLineEdit::textChanged, this, [this] { StepAutoClick(); });
  connect(EditShellDiameter, &QLineEdit::textChanged, this, [this] { ShellDiameterChange(); });
  for (QLineEdit* e : {EditNBuffles, EditFirstBaffleDistance, EditLastBuffleDistance, EditTubeLength})
    connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });

  auto* geometry = new QGridLayout();
  int r = 0;
  auto row = [&](QGridLayout* grid, const char* text, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), tab), r, 0);
    grid->addWidget(w, r++, 1);
  };
  row(geometry, "Название", EditName);
  row(geometry, "Шаг по фронту, мм", EditStepFront);
  row(geometry, "Шаг в глубину, мм", EditStepDeep);
  geometry->addWidget(CheckBoxStepAuto, r++, 1);
  geometry->addWidget(RadioGroupConfig, r++, 0, 1, 2);
  row(geometry, "Длина трубок, мм", EditTubeLength);
  row(geometry, "Ходов по хладагенту", EditNPasses);
  row(geometry, "Трубок", ntubeBox);
  row(geometry, "Рядов", EditNRows);
  row(geometry, "Контуров", EditNCircuits);
  row(geometry, "Наружный диаметр, мм", EditDouter);
  row(geometry, "Толщина стенки, мм", EditWallTick);
  row(geometry, "Материал трубок", CBXTubeMaterial);
  geometry->addWidget(CheckBoxUseTubeFinning, r++, 0, 1, 2);
  row(geometry, "Число ребер", EditFinNum);
  row(geometry, "Высота ребра до, мм", EditFinHeightBefore);
  row(geometry, "Высота ребра, мм", EditFinHeight);
  row(geometry, "Угол закрутки, град", EditFinTwist);
  geometry->setRowStretch(r, 1);

  auto* shell = new QGridLayout();
  r = 0;
  row(shell, "Перегородок", EditNBuffles);
  shell->addWidget(LabelFirstBaffle, r, 0);
  shell->addWidget(EditFirstBaffleDistance, r++, 1);
  shell->addWidget(LabelLastBaffle, r, 0);
  shell->addWidget(EditLastBuffleDistance, r++, 1);
  row(shell, "Шаг перегородок, мм", EditBuffleDistance);
  row(shell, "Вырез перегородки", EditBuffleCut);
  row(shell, "Диаметр кожуха, мм", EditShellDiameter);
  row(shell, "Стенка кожуха, мм", EditShellWallThickness);
  row(shell, "Материал кожуха", CBXShellMaterial);
  row(shell, "Длина кожуха, мм", EditShellLength);
  row(shell, "Макс. число трубок", EditNTrMax);
  row(shell, "Сопла распределителя, мм", EditDiamNozzles);
  row(shell, "Вход хладагента, мм", EditDiamRefIn);
  row(shell, "Выход хладагента, мм", EditDiamRefOut);
  row(shell, "Патрубки жидкости, мм", EditDiamLiqInOut);
  row(shell, "Входов жидкости", EditLiqInlets);
  row(shell, "Присоединения хладагента", EditRefConnections);
  row(shell, "Присоединения жидкости", EditLiqConnections);
  auto* price = new QHBoxLayout();
  price->addWidget(EditPrice, 1);
  price->addWidget(CBXCurrency);
  shell->addWidget(new QLabel(QStringLiteral("Цена"), tab), r, 0);
  shell->addLayout(price, r++, 1);
  row(shell, "Масса трубок и кожуха, кг", EditCoilShellMass);
  row(shell, "Масса, кг", EditMass);
  row(shell, "Габариты, мм", EditDimentions);
  shell->setRowStretch(r, 1);

  // Results and actions.
  auto* results = new QGridLayout();
  r = 0;
  ComboBoxList = new QComboBox(tab);
  ComboBoxList->setPlaceholderText(QStringLiteral("Список испарителей"));
  connect(ComboBoxList, &QComboBox::activated, this, [this](int k) { FloodConfig(k); });
  results->addWidget(ComboBoxList, r++, 0, 1, 2);
  results->addWidget(RadioGroupMethod, r++, 0, 1, 2);
  ButtonCalc = new QPushButton(QStringLiteral("Расчет"), tab);
  ButtonSave = new QPushButton(QStringLiteral("Сохранить"), tab);
  ButtonPrintCalc = new QPushButton(QStringLiteral("Печать расчета"), tab);
  ButtonPrintProd = new QPushButton(QStringLiteral("Пром распечатка"), tab);
  ButtonPrintCalc->setEnabled(false);
  ButtonPrintProd->setEnabled(false);
  connect(ButtonCalc, &QPushButton::clicked, this, [this] { ButtonCalcSingleClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonPrintCalc, &QPushButton::clicked, this, [this] { PrintConfigured(false); });
  connect(ButtonPrintProd, &QPushButton::clicked, this, [this] { PrintConfigured(true); });
  results->addWidget(ButtonCalc, r, 0);
  results->addWidget(ButtonSave, r++, 1);
  results->addWidget(ButtonPrintCalc, r, 0);
  results->addWidget(ButtonPrintProd, r++, 1);
  auto out = [tab] {
    auto* e = new QLineEdit(tab);
    e->setReadOnly(true);
    return e;
  };
  ResultCapacity = out();
  ResultMargin = out();
  ResultTmean = out();
  ResultTRefIn = out();
  ResultLPD = out();
  ResultRefDPTube = out();
  ResultRefDPHeader = out();
  ResultLiqReynolds = out();
  ResultRefVelocityOut = out();
  ResultRefVelocityIn = out();
  ResultRefVelocityStrat = out();
  ResultDensity = out();
  ResultHeatCapacity = out();
  ResultDinVisc = out();
  ResultThermoCond = out();
  EditIntVolume = out();
  EditShellVolume = out();
  EditSurfaceArea = out();
  EditDT = out();
  Edit1 = out();
  LabelDTDP = new QLabel(tab);
  row(results, "Производительность, кВт", ResultCapacity);
  row(results, "Запас, %", ResultMargin);
  row(results, "Т кип. средняя, °C", ResultTmean);
  row(results, "Т хладагента на входе, °C", ResultTRefIn);
  row(results, "DP жидк., кПа", ResultLPD);
  row(results, "DP хлад. в трубках, кПа", ResultRefDPTube);
  row(results, "DP хлад. на входе, кПа", ResultRefDPHeader);
  row(results, "Re жидкости", ResultLiqReynolds);
  row(results, "Скорость паров на выходе, м/с", ResultRefVelocityOut);
  row(results, "Скорость на входе, м/с", ResultRefVelocityIn);
  row(results, "Скорость расслоения, м/с", ResultRefVelocityStrat);
  row(results, "Плотность жидк., кг/м3", ResultDensity);
  row(results, "Теплоемкость, Дж/(кг*К)", ResultHeatCapacity);
  row(results, "Вязкость, сП", ResultDinVisc);
  row(results, "Теплопроводность, Вт/(м*К)", ResultThermoCond);
  row(results, "V по хлад., л", EditIntVolume);
  row(results, "V по жидк., л", EditShellVolume);
  row(results, "Тепл. пов. м^2", EditSurfaceArea);
  row(results, "DT кипения, К", EditDT);
  row(results, "Нужная поверхность, м^2", Edit1);
  results->addWidget(new QLabel(QStringLiteral("DT от DP, К"), tab), r, 0);
  results->addWidget(LabelDTDP, r++, 1);
  results->setRowStretch(r, 1);

  auto* root = new QHBoxLayout(tab);
  root->addLayout(geometry, 1);
  root->addLayout(shell, 1);
  root->addLayout(results, 1);
}

void TFormSTEvaps::BuildMenus() {
  NFile = menuBar()->addMenu(QString());
  FailClose = NFile->addAction(QString(), this, &QWidget::close);
  NFileOpen = NFile->addAction(QString(), this, [this] { NFileOpenClick(); });
  NFileSaveAs = NFile->addAction(QString(), this, [this] { NFileSaveAsClick(); });
  NChen = NFile->addAction(QStringLiteral("Считать по корр Чена"));
  NChen->setCheckable(true);
  connect(NChen, &QAction::toggled, this, [this] { ChangeInputs(); });
  NEdit = menuBar()->addMenu(QString());
  EditLiqProperty = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("liquids"), liquids_); });
  NSTEvList = NEdit->addAction(QString(), this, [this] { OpenWindow(QStringLiteral("stevlisteditor"), editor_); });
  if (!WindowNames().contains(QStringLiteral("stevlisteditor"))) NSTEvList->setEnabled(false);
  NLanguage = menuBar()->addMenu(QStringLiteral("Язык (Language)"));
  NRussian = NLanguage->addAction(QStringLiteral("Русский"), this, [this] { SetLanguage(0); });
  NEnglish = NLanguage->addAction(QStringLiteral("English"), this, [this] { SetLanguage(1); });
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSelected(); });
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
      {LabelRef, &t.Refrigerant},       {LabelTEv, &t.TEvap_C},           {LabelTcond, &t.TCond_C},
      {LabelTsc, &t.TSC_C},             {LabelTsh, &t.TSH_C},             {LabelDuty, &t.Duty_kW},
      {LabelLiq, &t.Liquid},            {LabelTLiqIn, &t.TLiqIn_C},       {LabelTLiqOut, &t.TLiqOut_C},
      {LabelFlowRate, &t.FlowRate_m3h}, {LabelLiqDP, &t.DPLiquid_kPa},    {LabelLiqFouling, &t.FromLiquid},
      {LabelRefFouling, &t.FromRefrigerant}, {LabelTmean, &t.EvaporationAverageTemperature},
      {LabelMassFlow, &t.MassFlow_kgs}, {LabelTypes, &t.Types},           {LabelCircuits, &t.RefCircuits},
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
  NFile->setTitle(L(t.File));
  FailClose->setText(L(t.Close));
  NFileOpen->setText(L(t.OpenList));
  NFileSaveAs->setText(L(t.SaveList));
  NEdit->setTitle(L(t.Edit));
  EditLiqProperty->setText(L(t.LiquidProperties));
  NSTEvList->setText(L(t.EvaporatorsList));
  NPrintItem->setText(L(t.Print));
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

// --- Conditions ---

STEvDerived TFormSTEvaps::DerivedQuantity() const {
  if (RBTLiqIn->isChecked()) return STEvDerived::TLiqIn;
  if (RBTliqOut->isChecked()) return STEvDerived::TLiqOut;
  if (RBDuty->isChecked()) return STEvDerived::Duty;
  return STEvDerived::Flow;
}

QLineEdit* TFormSTEvaps::DerivedEdit(STEvDerived which) const {
  switch (which) {
    case STEvDerived::TLiqIn: return EditTLiqIn;
    case STEvDerived::TLiqOut: return EditTLiqOut;
    case STEvDerived::Flow: return EditFlowRate;
    case STEvDerived::Duty: return EditDuty;
  }
  return EditFlowRate;
}

void TFormSTEvaps::DerivedButtonClick() {
  for (QLineEdit* e : {EditTLiqIn, EditTLiqOut, EditFlowRate, EditDuty}) e->setReadOnly(false);
  ChangeInputs();
  DerivedEdit(DerivedQuantity())->setReadOnly(true);
}

void TFormSTEvaps::ReadMainInputs() {
  STEvInputs& in = STEvModule().Inputs.In;
  in.Duty = Num(EditDuty->text()) * 1000;
  in.TEvapDew = Num(EditTEv->text());
  in.tCond = Num(EditTcond->text());
  in.tsc = Num(EditTsc->text());
  in.tsh = Num(EditTsh->text());
  in.tLiqIn = Num(EditTLiqIn->text());
  in.tLiqOut = Num(EditTLiqOut->text());
  in.VolFlowLiqIn = Num(EditFlowRate->text()) / 3600;
  in.Percentage = Num(EditPercentage->text());
  in.Foulingliq = Num(EditLiqFouling->text()) * 0.0001;
  in.FoulingRef = Num(EditRefFouling->text()) * 0.0001;
  in.MassFlow = Num(EditMassFlow->text()) / 3600;
  in.AlfaEvCalculateMethod = NChen->isChecked() ? 1 : 0;
}

bool TFormSTEvaps::ReadInputData() {
  ReadMainInputs();
  MainProperty& d = STEvModule().STEvDesign;
  auto mm = [](const QLineEdit* e) { return Num(e->text()) / 1000; };
  auto integer = [](const QLineEdit* e, int fallback) {
    const std::optional<double> v = NumOpt(e->text());
    return v ? int(std::nearbyint(*v)) : fallback;
  };
  d.Name = CutTo100(EditName->text().toStdString());
  d.Sfx = mm(EditStepFront);
  d.Sdx = mm(EditStepDeep);
  d.Configurationx = RadioGroupConfig->itemIndex();
  d.TubeLength = mm(EditTubeLength);
  d.NPassesX = integer(EditNPasses, 2);
  d.Ntubex = integer(EditNtube, 0);
  d.NRowsx = integer(EditNRows, 0);
  d.CircuitX = integer(EditNCircuits, 1);
  d.DnarX = mm(EditDouter);
  d.WallTickX = mm(EditWallTick);
  const int tube = std::max(0, CBXTubeMaterial->currentIndex());
  d.ThermocondTr = kTubeMaterials[tube].conductivity;
  d.DensityTr = kTubeMaterials[tube].density;
  d.FinEnable = CheckBoxUseTubeFinning->isChecked();
  d.FinNum = integer(EditFinNum, 1);
  d.FinHeightBefore = mm(EditFinHeightBefore);
  d.FinHeight = mm(EditFinHeight);
  d.FinTwist = Num(EditFinTwist->text()) * std::numbers::pi / 180;
  d.NBaffles = integer(EditNBuffles, 0);
  d.FirstBaffleDistance = mm(EditFirstBaffleDistance);
  d.LastBaffleDistance = mm(EditLastBuffleDistance);
  d.BaffleDistance = STEvBaffleDistance(d.TubeLength, d.FirstBaffleDistance, d.LastBaffleDistance, d.NBaffles);
  d.BaffleCut = Num(EditBuffleCut->text());
  const int shell = std::max(0, CBXShellMaterial->currentIndex());
  d.ThermocondShell = kShellMaterials[shell].conductivity;
  d.DensityShell = kShellMaterials[shell].density;
  d.DiamNozzles = mm(EditDiamNozzles);
  auto nozzle = [](const QLineEdit* e) { return NumOpt(e->text()).value_or(100) / 1000; };
  d.DiamRefin = nozzle(EditDiamRefIn);
  d.DiamRefOut = nozzle(EditDiamRefOut);
  d.DiamLiqInOutlet = nozzle(EditDiamLiqInOut);
  d.LiqInletNumber = integer(EditLiqInlets, 1);
  d.InOutRefDimentions = CutTo100(EditRefConnections->text().toStdString());
  d.InOutLiqDimentions = CutTo100(EditLiqConnections->text().toStdString());
  d.Price = Num(EditPrice->text());
  d.Currency = CBXCurrency->currentText().toStdString();
  d.massInst = Num(EditMass->text());
  d.Dimentions = CutTo100(EditDimentions->text().toStdString());
  d.TypeSTEv = STEvTypeCode(d.NPassesX);
  double v = 0;
  if (!RequiredNumber(EditShellLength, v)) return false;
  d.ShellLength = v / 1000;
  if (!RequiredNumber(EditShellDiameter, v)) return false;
  d.ShellDiameter = v / 1000;
  if (!RequiredNumber(EditShellWallThickness, v)) return false;
  d.ShellWallThickness = v / 1000;
  return true;
}

void TFormSTEvaps::ChangeInputs() {
  if (building_ || changing_) return;
  changing_ = true;
  STEvModuleState& m = STEvModule();
  if (!StringGridList->isHidden()) ShowInputState();
  ButtonPrintCalc->setEnabled(false);
  ButtonPrintProd->setEnabled(false);
  ReadInputData();
  STEvInputs& in = m.Inputs.In;
  // The derived liquid quantity first, so the mass flow follows the duty it ends with.
  const STEvDerived which = DerivedQuantity();
  if (const std::optional<double> v = STEvDerivedValue(in, which, m.Inputs.Liquid); v && std::isfinite(*v)) {
    DerivedEdit(which)->setText(Fixed(*v, 2));
    ReadMainInputs();
  }
  if (m.Inputs.Ref) {
    const STEvCycleShown s = STEvCycle(*m.Inputs.Ref, in);
    EditPcond->setText(Fixed(s.PcondBar, 2));
    EditPEv->setText(Fixed(s.PEvBar, 2));
    EditX->setText(Fixed(s.X, 4));
    EditTStart->setText(Fixed(s.TStart, 2));
    EditTmean->setText(Fixed(s.Tmean, 2));
    if (s.MassFlow) EditMassFlow->setText(Fixed(*s.MassFlow, 4));
    in.MassFlow = Num(EditMassFlow->text()) / 3600;
  }
  const bool several = STEvModule().STEvDesign.NBaffles > 1;
  for (QWidget* w : {static_cast<QWidget*>(LabelFirstBaffle), static_cast<QWidget*>(EditFirstBaffleDistance),
                     static_cast<QWidget*>(LabelLastBaffle), static_cast<QWidget*>(EditLastBuffleDistance)})
    w->setVisible(several);
  EditBuffleDistance->setText(Fixed(m.STEvDesign.BaffleDistance * 1000, 1));
  changing_ = false;
}

void TFormSTEvaps::StepAutoClick() {
  const bool autoStep = CheckBoxStepAuto->isChecked();
  EditStepDeep->setEnabled(!autoStep);
  if (autoStep) EditStepDeep->setText(Fixed(STEvAutoStepDeep(Num(EditStepFront->text())), 4));
  ShellDiameterChange();
}

void TFormSTEvaps::ShellDiameterChange() {
  const int n = getMaxTubeNumber(Num(EditShellDiameter->text()) / 1000, Num(EditDouter->text()) / 1000,
                                 Num(EditStepFront->text()) / 1000, Num(EditStepDeep->text()) / 1000,
                                 int(Num(EditNCircuits->text())), int(Num(EditNPasses->text())));
  EditNTrMax->setText(QString::number(n));
}

STEvFilters TFormSTEvaps::ReadFilters() const {
  STEvFilters f;
  f.LiqDP = NumOpt(EditLiqDP->text());
  f.RefDP = NumOpt(EditRefDP->text());
  f.MinPercent = NumOpt(EditMinPercent->text());
  f.MaxPercent = NumOpt(EditMaxPercent->text());
  f.RangeOnly = RadioGroupDiapazon->itemIndex() == 1;
  f.MinPrice = CheckBoxMinPrice->isChecked();
  for (int i = 0; i < 2; ++i) f.Types[std::size_t(i)] = CheckListBoxTypes->checked(i);
  for (int i = 0; i < 2; ++i) f.Circuits[std::size_t(i)] = CheckListBoxCircuits->checked(i);
  for (int i = 0; i < 3; ++i) f.Materials[std::size_t(i)] = CheckListBoxTubeMaterial->checked(i);
  f.OnlyActual = CheckBoxShowOnlyActual->isChecked();
  return f;
}

// --- The selection run ---

void TFormSTEvaps::Completed() {
  TLanguageTable t;
  t.SetLanguage(Lang());
  ShowMessage(this, L(t.CalculationIsCompleted), MsgKind::Info);
}

void TFormSTEvaps::chooseClick() {
  if (Running()) return;
  STEvModuleState& m = STEvModule();
  ReadMainInputs();
  if (!m.Inputs.Ref) {
    ShowMessage(this, QStringLiteral("Хладагент не загружен"));
    Completed();
    return;
  }
  const InputChecks checks = STEvCheckMainInputs(*m.Inputs.Ref, m.Inputs.Liquid, m.Inputs.In, Lang(), DecimalSep());
  if (!checks.Message().empty()) ShowMessage(this, Q(checks.Message()));
  if (checks.Failed()) {
    FlushMessages();
    Completed();
    return;
  }
  announce_ = true;
  StartSelection(
      m, ReadFilters(),
      [](STEvModels& list, STEvWindowInputs& in, TLiquid& liquid, const STEvFilters& f, char,
         const std::function<void(int, int)>& progress, int threads, const std::atomic<bool>* cancel) {
        return STEvRunSelection(list, *in.Ref, in.In, liquid, f, progress, threads, cancel);
      },
      [](const STEvModels& list, const STEvSelectionRun& run, const STEvFilters&, char sep) {
        return STEvGridRows(list, run, sep);
      });
}

void TFormSTEvaps::ResultsShown(bool shown) {
  NPrintItem->setEnabled(shown);
  if (shown && announce_) {
    announce_ = false;
    Completed();
  }
}

void TFormSTEvaps::SetRunning(bool running) {
  SelectionWindowBase::SetRunning(running);
  for (QMenu* menu : {NFile, NEdit, NLanguage}) menu->setEnabled(!running);
}

void TFormSTEvaps::ShowResult(int row) {
  STEvModuleState& m = STEvModule();
  STEvProperty* d = ResultDesign(m, row);
  if (!d || !d->Ref) return;
  const TTechar report = d->shortReport(Lang(), DecimalSep());
  FillTechTable(report, report.len());
  ShowDrawing(d->Main.DrawingLink.empty() ? QString() : app_.path(kDrawingFolder + L(d->Main.DrawingLink)),
              app_.path(kNoDrawing));
  FlushMessages();
}

// --- The configuration tab ---

void TFormSTEvaps::FloodConfig(int k) {
  STEvModuleState& m = STEvModule();
  if (k < 0 || k >= int(m.List.size())) return;
  const MainProperty& d = m.List[std::size_t(k)].Main;
  auto mm = [](double v) { return General(v * 1000); };
  // The entry's own pitches: "Авто" would write over the one across the rows.
  CheckBoxStepAuto->setChecked(false);
  EditName->setText(L(d.Name));
  EditStepFront->setText(mm(d.Sfx));
  EditStepDeep->setText(mm(d.Sdx));
  RadioGroupConfig->setItemIndex(d.Configurationx == 1 ? 1 : 0);
  EditTubeLength->setText(mm(d.TubeLength));
  EditNPasses->setText(QString::number(d.NPassesX));
  EditNtube->setText(QString::number(d.Ntubex));
  EditNRows->setText(QString::number(d.NRowsx));
  EditNCircuits->setText(QString::number(d.CircuitX));
  EditDouter->setText(mm(d.DnarX));
  EditWallTick->setText(mm(d.WallTickX));
  CBXTubeMaterial->setCurrentIndex(std::max(0, MaterialIndex(kTubeMaterials, d.DensityTr)));
  CheckBoxUseTubeFinning->setChecked(d.FinEnable);
  EditFinNum->setText(QString::number(d.FinNum));
  EditFinHeightBefore->setText(mm(double(d.FinHeightBefore)));
  EditFinHeight->setText(mm(double(d.FinHeight)));
  EditFinTwist->setText(General(double(d.FinTwist) * 180 / std::numbers::pi));
  EditNBuffles->setText(QString::number(d.NBaffles));
  EditFirstBaffleDistance->setText(mm(d.FirstBaffleDistance));
  EditLastBuffleDistance->setText(mm(d.LastBaffleDistance));
  EditBuffleCut->setText(General(d.BaffleCut));
  EditShellDiameter->setText(mm(d.ShellDiameter));
  EditShellWallThickness->setText(mm(d.ShellWallThickness));
  CBXShellMaterial->setCurrentIndex(std::max(0, MaterialIndex(kShellMaterials, d.DensityShell)));
  EditShellLength->setText(mm(d.ShellLength));
  EditDiamNozzles->setText(mm(d.DiamNozzles));
  EditDiamRefIn->setText(mm(d.DiamRefin));
  EditDiamRefOut->setText(mm(d.DiamRefOut));
  EditDiamLiqInOut->setText(mm(d.DiamLiqInOutlet));
  EditLiqInlets->setText(QString::number(d.LiqInletNumber));
  EditRefConnections->setText(L(d.InOutRefDimentions));
  EditLiqConnections->setText(L(d.InOutLiqDimentions));
  EditPrice->setText(General(d.Price));
  const int currency = CBXCurrency->findText(L(d.Currency));
  if (currency >= 0) CBXCurrency->setCurrentIndex(currency);
  EditMass->setText(General(d.massInst));
  EditDimentions->setText(L(d.Dimentions));
  m.CurrentIndex = k;
  ChangeInputs();
}

bool TFormSTEvaps::InsertSTEvaporator() {
  STEvModuleState& m = STEvModule();
  if (!ReadInputData()) return false;
  if (!m.Inputs.Ref) return false;
  m.CurrentOwn = STEvProperty(m.STEvDesign, *m.Inputs.Ref, m.Inputs.Liquid, m.Inputs.In);
  m.CurrentIndex = -1;
  m.HasCurrent = true;
  STEvProperty& d = m.CurrentOwn;
  d.Previous();
  d.massCalculate = Num(EditCoilShellMass->text());
  d.enable = true;
  return true;
}

void TFormSTEvaps::ButtonCalcSingleClick() {
  if (!InsertSTEvaporator()) return;
  STEvProperty& d = STEvModule().CurrentOwn;
  if (d.enable) {
    if (RadioGroupMethod->itemIndex() == 1)
      d.MSolve();
    else
      d.MainSolve();
  }
  d.Liq.Messages = {};
  EditDT->setText(Fixed(d.DTOnlyEvap(), 2));
  Edit1->setText(Fixed(d.enable ? d.ExtArea() * (1 - d.Margin / 100) : 0, 4));
  ResultCapacity->setText(Fixed(d.Capacity / 1000, 2));
  ResultMargin->setText(Fixed(d.Margin, 2));
  ResultTmean->setText(Fixed(d.tm, 2));
  ResultTRefIn->setText(Fixed(d.tStart, 2));
  LabelDTDP->setText(General(d.DTDP) + QStringLiteral("K"));
  ResultRefDPTube->setText(Fixed(d.RefPD / 1000, 1));
  ResultLiqReynolds->setText(Fixed(d.ReLiqAv, 0, 10));
  ResultRefVelocityOut->setText(Fixed(d.wRefOut, 2));
  ResultRefVelocityIn->setText(Fixed(d.wRefIn, 2));
  ResultRefVelocityStrat->setText(Fixed(d.wRefStrat, 2));
  ResultRefDPHeader->setText(Fixed(d.HPD / 1000, 0));
  ResultLPD->setText(Fixed(d.LPD / 1000, 0));
  ResultDensity->setText(Fixed(d.DensityLiqAv, 1));
  ResultHeatCapacity->setText(Fixed(d.HeatCapacityLiqAv, 1));
  ResultDinVisc->setText(Fixed(d.DinViscLiqAv * 1000, 2));
  ResultThermoCond->setText(Fixed(d.ThermoCondLiqAv, 2));
  EditCoilShellMass->setText(Fixed(d.massCalculate, 0, 10));
  EditDimentions->setText(L(d.Main.Dimentions));
  EditPrice->setText(Fixed(d.Main.Price, 2, 10));
  EditIntVolume->setText(Fixed(d.InTubesVolume() * 1000, 1));
  EditShellVolume->setText(Fixed(d.InShellVolume() * 1000, 1));
  EditSurfaceArea->setText(Fixed(d.ExtArea(), 1));
  if (d.codemistake != 0) ShowMessage(this, L(d.messmistake));
  ButtonPrintCalc->setEnabled(true);
  ButtonPrintProd->setEnabled(true);
  FlushMessages();
}

void TFormSTEvaps::ButtonSaveClick() {
  if (!InsertSTEvaporator()) return;
  STEvModuleState& m = STEvModule();
  const int n = int(m.List.size());
  const int selected = ComboBoxList->currentIndex();
  auto append = [&](const QString& proposal, bool selectIt) {
    QString name = proposal;
    if (!askText(QStringLiteral("Введите название испарителя"), QStringLiteral("имя"), name)) return;
    STEvProperty d = m.CurrentOwn;
    d.Main.Name = CutTo100(name.toStdString());
    d.Main.ListImage.clear();
    m.List.push_back(std::move(d));
    ComboBoxList->addItem(L(m.List.back().Main.Name));
    if (selectIt) ComboBoxList->setCurrentIndex(n);
  };
  if (selected < 0 || selected >= n) {
    append(EditName->text() + QString::number(n + 1), true);
    return;
  }
  const auto answer = Ask(this, QStringLiteral("Сохранить текущий (Yes) или добавить новый (No)?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::No) {
    append(QStringLiteral("Испаритель_") + QString::number(n + 1), true);
  } else if (answer == QMessageBox::Yes) {
    STEvProperty d = m.CurrentOwn;
    const MainProperty& old = m.List[std::size_t(selected)].Main;
    // What the tab does not show stays as the entry had it.
    d.Main.Imagelink = old.Imagelink;
    d.Main.DrawingLink = old.DrawingLink;
    d.Main.aktual = old.aktual;
    d.Main.ShellDensity = old.ShellDensity;
    d.Main.CoefAlfa = old.CoefAlfa, d.Main.CoefDP = old.CoefDP;
    d.Main.CoefposAlfa = old.CoefposAlfa, d.Main.CoefPosDp = old.CoefPosDp;
    d.Main.r = old.r, d.Main.i = old.i, d.Main.s = old.s, d.Main.b = old.b;
    d.Main.ListImage = old.ListImage;
    d.Main.Name = CutTo100(ComboBoxList->currentText().toStdString());
    m.List[std::size_t(selected)] = std::move(d);
  }
}

// --- The list ---

void TFormSTEvaps::FillListCombo() {
  ComboBoxList->clear();
  for (const STEvProperty& d : STEvModule().List) ComboBoxList->addItem(L(d.Main.Name));
  ComboBoxList->setCurrentIndex(-1);
}

void TFormSTEvaps::OpenSTEvList(const QString& path) {
  STEvList records;
  std::string error;
  if (ReadSTEvListFile(path.toStdString(), records, error) == ReadStatus::Failed) {
    ShowMessage(this, L(error), MsgKind::Error);
    return;
  }
  STEvModule().ReplaceList(STEvModelsOf(records));
  FillListCombo();
}

void TFormSTEvaps::NFileOpenClick() {
  const QString file = askOpenFile(app_.path(kListFolder), kListFilter);
  if (!file.isEmpty()) OpenSTEvList(file);
}

void TFormSTEvaps::NFileSaveAsClick() {
  SaveListAs(STEvModule(), app_.path(kListFolder), kListFilter, kListSuffix,
             [](const std::string& path, const STEvModels& list, std::string& error) {
               STEvList records;
               for (const STEvProperty& d : list) records.push_back(d.Main);
               return WriteSTEvListFile(path, records, error);
             });
}

// --- Printing ---

namespace {

QFont ReportFont(const QWidget* w) {
  QFont f = w->font();
  f.setPointSize(8);
  return f;
}

}  // namespace

void TFormSTEvaps::PrintSelected() {
  STEvModuleState& m = STEvModule();
  if (StringGridList->rowCount() == 0) return;
  STEvProperty* d = ResultDesign(m, std::max(0, StringGridList->currentRow()));
  if (!d || !d->Ref) return;
  const TTechar report = d->shortReport(Lang(), DecimalSep());
  const std::string name = d->Main.Name;
  const int lang = Lang();
  PrintSheet(this, [name, report, lang](const std::string& when) { return STEvReportSheet(name, report, lang, when); },
             ReportFont(this));
}

void TFormSTEvaps::PrintConfigured(bool full) {
  STEvModuleState& m = STEvModule();
  if (!m.HasCurrent) return;
  STEvProperty& d = m.CurrentOwn;
  const TTechar report = full ? d.fullReport(Lang(), DecimalSep()) : d.shortReport(Lang(), DecimalSep());
  const std::string name = d.Main.Name;
  const int lang = Lang();
  PrintSheet(this, [name, report, lang](const std::string& when) { return STEvReportSheet(name, report, lang, when); },
             ReportFont(this));
}

namespace {
const bool reg =
    RegisterWindow(QStringLiteral("stevaporator"), [](AppContext& app) -> QWidget* { return new TFormSTEvaps(app); });
}  // namespace

}  // namespace coolsel::gui
