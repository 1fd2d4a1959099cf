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
#include "gui/Dialogs.h"
#include "gui/DrycoolerSheets.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

namespace {

// Tube and fin materials of the configuration tab: conductivity W/(m·K) and density kg/m³.
struct Material {
  const char* name;
  double conductivity, density;
};
constexpr Material kMaterials[] = {{"Медь", 385, 8900}, {"Алюминий", 230, 2710}, {"Нерж. Сталь", 16, 8000}};

int MaterialByDensity(double density) {
  for (int i = 0; i < 3; ++i)
    if (kMaterials[i].density == density) return i;
  return -1;
}

const QString kDCFolder = QStringLiteral("DryCoolers/");
const QString kListFolder = QStringLiteral("DryCoolers/Drycoolers");
const QString kNoDrawing = QStringLiteral("DryCoolers/Drawings/None.pdf");

// The pictures of the two type panels: a flat unit seen from above with its row of fans, and a
// V-shaped unit seen from its end, the two coils leaning together under the fans.
void DrawFlat(QPainter& p, const QRect& r) {
  const QRectF box = QRectF(r).adjusted(r.width() * 0.08, r.height() * 0.28, -r.width() * 0.08, -r.height() * 0.28);
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(205, 214, 228));
  p.drawRect(box);
  p.setBrush(QColor(245, 248, 252));
  const int fans = 4;
  const double d = std::min(box.height() * 0.8, box.width() / fans * 0.8);
  for (int i = 0; i < fans; ++i) {
    const QPointF c(box.left() + box.width() * (i + 0.5) / fans, box.center().y());
    p.drawEllipse(c, d / 2, d / 2);
    p.drawEllipse(c, d / 10, d / 10);
    for (int k = 0; k < 3; ++k) {
      const double a = k * 2.094;
      p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * d * 0.42);
    }
  }
}

void DrawV(QPainter& p, const QRect& r) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  const QPointF topL(x0 + w * 0.2, y0 + h * 0.22), topR(x0 + w * 0.8, y0 + h * 0.22);
  const QPointF botL(x0 + w * 0.42, y0 + h * 0.82), botR(x0 + w * 0.58, y0 + h * 0.82);
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(Qt::NoBrush);
  p.drawLine(topL, topR);
  p.drawLine(botL, botR);
  p.setPen(QPen(QColor(60, 70, 90), 9, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(topL + QPointF(w * 0.03, h * 0.03), botL);
  p.drawLine(topR + QPointF(-w * 0.03, h * 0.03), botR);
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(245, 248, 252));
  const QRectF fan(x0 + w * 0.32, y0 + h * 0.1, w * 0.36, h * 0.1);
  p.drawRect(fan);
  p.setPen(QPen(QColor(90, 120, 170), 2, Qt::DashLine));
  for (double k : {0.25, 0.5, 0.75}) {
    const QPointF from(x0 + w * k, y0 + h * 0.98);
    p.drawLine(from, QPointF(x0 + w * (0.5 + (k - 0.5) * 0.3), y0 + h * 0.55));
  }
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

// --- Module state ---

DrycoolerProperty* DCModuleState::CurrentDC() {
  if (!HasCurrent) return nullptr;
  if (CurrentIndex >= 0 && CurrentIndex < int(DryCoolerList.size())) return &DryCoolerList[std::size_t(CurrentIndex)];
  return &CurrentOwn;
}

void DCModuleState::ReplaceList(DCListArray list) {
  if (HasCurrent && CurrentIndex >= 0) {
    if (CurrentIndex < int(DryCoolerList.size())) CurrentOwn = DryCoolerList[std::size_t(CurrentIndex)];
    CurrentIndex = -1;
  }
  DryCoolerList = std::move(list);
  ++ListGeneration;
  Run = DCSelectionRun{};
  RunGeneration = -1;
}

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

QLineEdit* TFormDC::ConditionEdit(const QString& text, bool runsChangeOnLeave) {
  QLineEdit* e = NumberEdit(text);
  connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });
  if (runsChangeOnLeave) connect(e, &QLineEdit::editingFinished, this, [this] { ChangeInputs(); });
  return e;
}

QLineEdit* TFormDC::ResultEdit() {
  auto* e = new QLineEdit(this);
  e->setReadOnly(true);
  return e;
}

void TFormDC::BuildSelectionTab() {
  TabSelect = new QWidget(this);
  AmbientConditionsLabel = Caption(QString(), TabSelect);
  QFont bold = AmbientConditionsLabel->font();
  bold.setBold(true);
  AmbientConditionsLabel->setFont(bold);
  Label5 = Caption(QString(), TabSelect);
  Label30 = Caption(QString(), TabSelect);
  Label31 = Caption(QString(), TabSelect);
  EditTAir = ConditionEdit(QStringLiteral("30"));
  EditHeight = ConditionEdit(QStringLiteral("0"));
  EditHumidity = ConditionEdit(QStringLiteral("0"));
  auto* ambient = new QGridLayout();
  ambient->addWidget(AmbientConditionsLabel, 0, 0, 1, 2);
  ambient->addWidget(Label5, 1, 0);
  ambient->addWidget(EditTAir, 1, 1);
  ambient->addWidget(Label30, 2, 0);
  ambient->addWidget(EditHeight, 2, 1);
  ambient->addWidget(Label31, 3, 0);
  ambient->addWidget(EditHumidity, 3, 1);

  GroupBoxLiqParam = new QGroupBox(TabSelect);
  ComboboxLiqChoose = new QComboBox(GroupBoxLiqParam);
  LabelPercentage = Caption(QStringLiteral("Концентрация, %"), GroupBoxLiqParam);
  EditPercentage = NumberEdit(QStringLiteral("0"));
  connect(EditPercentage, &QLineEdit::textChanged, this, [this] {
    ApplyLiquid();
    ChangeInputs();
  });
  connect(EditPercentage, &QLineEdit::editingFinished, this, [this] { ApplyLiquid(); });
  connect(ComboboxLiqChoose, &QComboBox::activated, this, [this] { ComboboxLiqChooseChange(); });
  Label6 = Caption(QString(), GroupBoxLiqParam);
  Label7 = Caption(QString(), GroupBoxLiqParam);
  LabelVolFlow = Caption(QStringLiteral("Расх. жидк. куб.м/ч"), GroupBoxLiqParam);
  LabelDuty = Caption(QStringLiteral("Треб. произв, кВт"), GroupBoxLiqParam);
  EditTLiqInlet = ConditionEdit(QStringLiteral("45"), true);
  EditTLiqOut = ConditionEdit(QStringLiteral("40"), true);
  EditVolFlow = ConditionEdit(QStringLiteral("20"), true);
  EditDutyCapacity = ConditionEdit(QStringLiteral("100"), true);
  RadioBtnUwnTLiqIn = new QRadioButton(GroupBoxLiqParam);
  RadioBtnUwnTLiqOut = new QRadioButton(GroupBoxLiqParam);
  RadioBtnUwnLiqFlow = new QRadioButton(GroupBoxLiqParam);
  RadioBtnUwnDuty = new QRadioButton(GroupBoxLiqParam);
  RadioBtnUwnTLiqOut->setChecked(true);
  EditTLiqOut->setEnabled(false);
  const std::pair<QRadioButton*, DCDerived> radios[] = {{RadioBtnUwnTLiqIn, DCDerived::TLiqIn},
                                                        {RadioBtnUwnTLiqOut, DCDerived::TLiqOut},
                                                        {RadioBtnUwnLiqFlow, DCDerived::Flow},
                                                        {RadioBtnUwnDuty, DCDerived::Duty}};
  for (auto [b, which] : radios) {
    b->setToolTip(QStringLiteral("Вычисляется по остальным трем"));
    connect(b, &QRadioButton::clicked, this, [this, which = which] { DerivedClick(which); });
  }
  auto* liquid = new QGridLayout(GroupBoxLiqParam);
  liquid->addWidget(ComboboxLiqChoose, 0, 0, 1, 3);
  liquid->addWidget(LabelPercentage, 1, 0);
  liquid->addWidget(EditPercentage, 1, 1);
  const std::tuple<QLabel*, QLineEdit*, QRadioButton*> liquidRows[] = {{Label6, EditTLiqInlet, RadioBtnUwnTLiqIn},
                                                                       {Label7, EditTLiqOut, RadioBtnUwnTLiqOut},
                                                                       {LabelVolFlow, EditVolFlow, RadioBtnUwnLiqFlow},
                                                                       {LabelDuty, EditDutyCapacity, RadioBtnUwnDuty}};
  int row = 2;
  for (auto [label, edit, radio] : liquidRows) {
    liquid->addWidget(label, row, 0);
    liquid->addWidget(edit, row, 1);
    liquid->addWidget(radio, row, 2);
    ++row;
  }

  CheckBoxMinPrice = new QCheckBox(QStringLiteral("Мин. цена из диапазона"), TabSelect);
  CheckBoxMinPrice->setChecked(true);
  connect(CheckBoxMinPrice, &QCheckBox::toggled, this, [this] { ChangeInputs(); });
  EditMinPercent = ConditionEdit(QStringLiteral("90"));
  EditMaxPercent = ConditionEdit(QStringLiteral("150"));
  auto* band = new QHBoxLayout();
  band->addWidget(Caption(QStringLiteral("От"), TabSelect));
  band->addWidget(EditMinPercent);
  band->addWidget(Caption(QStringLiteral("до"), TabSelect));
  band->addWidget(EditMaxPercent);
  band->addWidget(Caption(QStringLiteral("%"), TabSelect));
  RadioGroupRange = new RadioGroup(QStringLiteral("показать:"), {QStringLiteral("Все"), QStringLiteral("Из диапазона")}, TabSelect);
  RadioGroupRange->setItemIndex(0);
  RadioGroupTimeDelivery =
      new RadioGroup(QStringLiteral("срок поставки"), {QStringLiteral("короткий"), QStringLiteral("любой")}, TabSelect);
  RadioGroupTimeDelivery->setItemIndex(0);
  for (RadioGroup* g : {RadioGroupRange, RadioGroupTimeDelivery})
    connect(g, &RadioGroup::changed, this, [this] { ChangeInputs(); });
  auto* groups = new QHBoxLayout();
  groups->addWidget(RadioGroupRange);
  groups->addWidget(RadioGroupTimeDelivery);
  EditDP = ConditionEdit(QStringLiteral("100"));
  EditDistanse = ConditionEdit(QStringLiteral("10"));
  EditNoiceLevel = ConditionEdit(QStringLiteral("72"));
  auto* limits = new QGridLayout();
  limits->addWidget(Caption(QStringLiteral("Сопр. по жидк., кПа"), TabSelect), 0, 0);
  limits->addWidget(EditDP, 0, 1);
  auto* noise = new QHBoxLayout();
  noise->addWidget(Caption(QStringLiteral("Ур шума на  раст"), TabSelect));
  noise->addWidget(EditDistanse);
  noise->addWidget(Caption(QStringLiteral("м"), TabSelect));
  noise->addWidget(EditNoiceLevel);
  noise->addWidget(Caption(QStringLiteral("дБа"), TabSelect));
  limits->addLayout(noise, 1, 0, 1, 2);

  CheckListBoxLamel = new CheckListBox({QStringLiteral("плоская"), QStringLiteral("волнистая"), QStringLiteral("просечная")}, TabSelect);
  CheckListBoxTypes = new CheckListBox({QStringLiteral("Плоский"), QStringLiteral("V-образный")}, TabSelect);
  CheckListBoxPoles = new CheckListBox({QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("12"),
                                        QStringLiteral("EC")},
                                       TabSelect);
  CheckListBoxSupply = new CheckListBox({QStringLiteral("380В/3ф/50Гц"), QStringLiteral("220В/1ф/50ГЦ")}, TabSelect);
  for (CheckListBox* l : {CheckListBoxLamel, CheckListBoxPoles, CheckListBoxSupply})
    connect(l, &CheckListBox::clickCheck, this, [this] { ChangeInputs(); });
  connect(CheckListBoxTypes, &CheckListBox::clickCheck, this, [this] { CheckListBoxTypesClickCheck(); });
  auto* lists = new QGridLayout();
  const std::pair<const char*, CheckListBox*> listCols[] = {{"Ламель", CheckListBoxLamel},
                                                            {"Типы", CheckListBoxTypes},
                                                            {"Полюсность", CheckListBoxPoles},
                                                            {"Напряжение/фазность/частота", CheckListBoxSupply}};
  int col = 0;
  for (auto [title, list] : listCols) {
    lists->addWidget(Caption(QString::fromUtf8(title), TabSelect), 0, col);
    lists->addWidget(list, 1, col, Qt::AlignTop);
    ++col;
  }

  choose = new QPushButton(TabSelect);
  choose->setMinimumHeight(34);
  connect(choose, &QPushButton::clicked, this, [this] { chooseClick(); });
  ButtonStop = new QPushButton(QStringLiteral("Стоп"), TabSelect);
  ButtonStop->setMinimumHeight(34);
  ButtonStop->setEnabled(false);
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });

  // The conditions and filters sit in a box of their own, locked while a run reads them.
  conditionsBox_ = new QWidget(TabSelect);
  auto* conditions = new QVBoxLayout(conditionsBox_);
  conditions->setContentsMargins(0, 0, 0, 0);
  conditions->addLayout(ambient);
  GroupBoxLiqParam->setParent(conditionsBox_);
  conditions->addWidget(GroupBoxLiqParam);
  CheckBoxMinPrice->setParent(conditionsBox_);
  conditions->addWidget(CheckBoxMinPrice);
  conditions->addLayout(band);
  conditions->addLayout(groups);
  conditions->addLayout(limits);
  conditions->addLayout(lists);
  auto* runButtons = new QHBoxLayout();
  runButtons->addWidget(choose, 3);
  runButtons->addWidget(ButtonStop, 1);
  auto* left = new QVBoxLayout();
  left->addWidget(conditionsBox_);
  left->addLayout(runButtons);
  left->addWidget(ProgressBar1);
  left->addStretch(1);
  auto* leftBox = new QWidget(TabSelect);
  leftBox->setLayout(left);
  leftBox->setFixedWidth(470);

  // The right side shows the type panels before a run and the results after it.
  PanelOCA = new PicturePanel(DrawFlat, TabSelect);
  PanelVDC = new PicturePanel(DrawV, TabSelect);
  PanelOCA->setToolTip(QStringLiteral("Плоский"));
  PanelVDC->setToolTip(QStringLiteral("V-образный"));
  CheckboxOCA = new QCheckBox(PanelOCA);
  CheckBoxVDC = new QCheckBox(PanelVDC);
  for (QCheckBox* c : {CheckboxOCA, CheckBoxVDC}) {
    c->setChecked(true);
    c->move(8, 8);
    c->hide();
  }
  connect(PanelOCA, &PicturePanel::clicked, this, [this] { TypePanelClick(0); });
  connect(PanelVDC, &PicturePanel::clicked, this, [this] { TypePanelClick(1); });

  StringGridList->setParent(TabSelect);
  auto* nav = new QHBoxLayout();
  nav->addWidget(ButtonPrev);
  nav->addWidget(ButtonNext);
  nav->addWidget(Label67, 1);
  nav->addStretch(0);  // keeps the column free to grow while the navigation is hidden
  auto* right = new QVBoxLayout();
  panelsBox_ = new QWidget(TabSelect);
  auto* panels = new QHBoxLayout(panelsBox_);
  panels->setContentsMargins(0, 0, 0, 0);
  PanelOCA->setParent(panelsBox_);
  PanelVDC->setParent(panelsBox_);
  panels->addWidget(PanelOCA);
  panels->addWidget(PanelVDC);
  right->addWidget(panelsBox_, 1);
  right->addLayout(nav);
  right->addWidget(StringGridList, 1);

  auto* root = new QHBoxLayout(TabSelect);
  root->addWidget(leftBox);
  root->addLayout(right, 1);
}

void TFormDC::BuildConfigTab() {
  TabConfig = new QWidget(this);
  QWidget* coilBox = nullptr;
  QWidget* ntubeBox = nullptr;
  QWidget* incountBox = nullptr;
  QWidget* nrowsBox = nullptr;
  EditCoilCount = IntegerEdit(QStringLiteral("1"), &coilBox, 1);
  EditDnar = NumberEdit(Dec("9.525"));
  EditWallThick = NumberEdit(Dec("0.28"));
  for (QLineEdit* e : {EditDnar, EditWallThick})
    connect(e, &QLineEdit::textChanged, e, [e] {
      std::string t = e->text().toStdString();
      FixDecimalSeparator(t, DecimalSep());
      if (Q(t) != e->text()) e->setText(Q(t));
    });
  EditNtube = IntegerEdit(QStringLiteral("44"), &ntubeBox, 1);
  EditInCount = IntegerEdit(QStringLiteral("44"), &incountBox, 1);
  EditNrows = IntegerEdit(QStringLiteral("4"), &nrowsBox, 1);
  EditFinLength = NumberEdit(QStringLiteral("2500"));
  EditSd = NumberEdit(QStringLiteral("19"));
  EditSf = NumberEdit(QStringLiteral("25"));
  RadioGroupConfig = new RadioGroup(QStringLiteral("Расположение пучков"),
                                    {QStringLiteral("Шахматное"), QStringLiteral("Коридорное")}, TabConfig);
  RadioGroupConfig->setItemIndex(1);
  ComboBoxTubeMaterial = new QComboBox(TabConfig);
  ComboBoxLamelMaterial = new QComboBox(TabConfig);
  for (const Material& m : kMaterials) {
    ComboBoxTubeMaterial->addItem(QString::fromUtf8(m.name));
    ComboBoxLamelMaterial->addItem(QString::fromUtf8(m.name));
  }
  ComboBoxTubeMaterial->setCurrentIndex(0);
  ComboBoxLamelMaterial->setCurrentIndex(1);
  EditFinStep = NumberEdit(Dec("2.12"));
  EditTicknessLam = NumberEdit(Dec("0.1"));
  LamelTypeCB = new QComboBox(TabConfig);
  LamelTypeCB->addItems({QStringLiteral("Плоская ламель"), QStringLiteral("Волнистая тип1"), QStringLiteral("Просечная тип1")});
  EditCollectorDiameter = NumberEdit(QStringLiteral("80"));
  EditInOutDiameter = NumberEdit(QStringLiteral("80"));
  EditInOutCount = IntegerEdit(QStringLiteral("1"));

  auto* geom = new QGridLayout();
  int r = 0;
  auto addRow = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
    geom->addWidget(Caption(caption, TabConfig), r, 0);
    geom->addWidget(a, r, 1);
    if (b) geom->addWidget(b, r, 2);
    ++r;
  };
  addRow(QStringLiteral("Количество койлов, шт"), coilBox);
  addRow(QStringLiteral("Нар. диам. трубок, мм"), EditDnar);
  addRow(QStringLiteral("Толщ. стенки трубки, мм"), EditWallThick);
  addRow(QStringLiteral("Трубок в ряду, шт"), ntubeBox);
  addRow(QStringLiteral("Количество заходов"), incountBox);
  addRow(QStringLiteral("Количество рядов"), nrowsBox);
  addRow(QStringLiteral("Длина оребренной части, мм"), EditFinLength);
  addRow(QStringLiteral("Шаг по глубине Х фронту, мм"), EditSd, EditSf);
  geom->addWidget(RadioGroupConfig, r++, 0, 1, 3);
  addRow(QStringLiteral("Материал трубок"), ComboBoxTubeMaterial);
  addRow(QStringLiteral("Материал ламелей"), ComboBoxLamelMaterial);
  addRow(QStringLiteral("Шаг/толщина ламелей, мм"), EditFinStep, EditTicknessLam);
  addRow(QStringLiteral("Тип ламелей"), LamelTypeCB);
  addRow(QStringLiteral("Диаметр коллектора, мм"), EditCollectorDiameter);
  addRow(QStringLiteral("Диаметр входа/выхода, мм"), EditInOutDiameter);
  addRow(QStringLiteral("Количество входов"), EditInOutCount);
  geom->setRowStretch(r, 1);

  RadioGroupAirFlowType =
      new RadioGroup(QStringLiteral("Тип расхода"), {QStringLiteral("Расход на входе"), QStringLiteral("Вентиляторы")}, TabConfig);
  EditAirFlow = NumberEdit(QStringLiteral("33350"));
  ComboBoxFan = new QComboBox(TabConfig);
  ComboBoxFan->setMinimumWidth(200);
  connect(ComboBoxFan, &QComboBox::activated, this, [this] { ApplyFan(); });
  EditFanCount = IntegerEdit(QStringLiteral("1"), &UpDownFanCount, 1);
  connect(RadioGroupAirFlowType, &RadioGroup::changed, this, [this] { RadioGroupAirFlowTypeClick(); });
  RadioGroupAirFlowType->setItemIndex(0);

  EditPrice = NumberEdit(QStringLiteral("0"));
  EditMassFanCoil = NumberEdit(QString());
  EditMassFanCoil->setReadOnly(true);
  EditMassFull = NumberEdit(QString());
  EditNoiseLevel = NumberEdit(QString());
  EditDimetions = new QLineEdit(TabConfig);
  EditConnections = new QLineEdit(TabConfig);
  EditPowerInput = NumberEdit(QString());
  EditVolumeInternal = NumberEdit(QString());
  EditSurfaceHE = NumberEdit(QString());
  for (QLineEdit* e : {EditPowerInput, EditVolumeInternal, EditSurfaceHE})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (DrycoolerProperty* d = DCModule().CurrentDC()) d->CoilPower = Num(EditPowerInput->text());
    });

  auto* air = new QGridLayout();
  r = 0;
  air->addWidget(RadioGroupAirFlowType, r++, 0, 1, 2);
  air->addWidget(Caption(QStringLiteral("Расх. возд. куб.м/ч"), TabConfig), r, 0);
  air->addWidget(EditAirFlow, r++, 1);
  air->addWidget(Caption(QStringLiteral("Вентилятор"), TabConfig), r, 0);
  air->addWidget(ComboBoxFan, r++, 1);
  air->addWidget(Caption(QStringLiteral("Количество вентиляторов"), TabConfig), r, 0);
  air->addWidget(UpDownFanCount, r++, 1);
  auto* data = new QGroupBox(QStringLiteral("Данные не влияющие на расчет"), TabConfig);
  auto* dataGrid = new QGridLayout(data);
  const std::pair<const char*, QLineEdit*> dataRows[] = {
      {"Цена, евро", EditPrice},
      {"Масса койлов с вентиляторами, кг", EditMassFanCoil},
      {"Масса полная, кг", EditMassFull},
      {"Уровень шума, дБа", EditNoiseLevel},
      {"Размеры, мм", EditDimetions},
      {"Присоединения", EditConnections},
      {"Потребляемая мощность, кВт", EditPowerInput},
      {"Внутренний объем, л", EditVolumeInternal},
      {"Площадь поверхности, кв.м", EditSurfaceHE}};
  int dr = 0;
  for (auto [caption, e] : dataRows) {
    dataGrid->addWidget(Caption(QString::fromUtf8(caption), data), dr, 0);
    dataGrid->addWidget(e, dr++, 1);
  }
  air->addWidget(data, r++, 0, 1, 2);
  air->setRowStretch(r, 1);

  ComboBoxDCList = new QComboBox(TabConfig);
  ComboBoxDCList->setPlaceholderText(QStringLiteral("Список драйкулеров"));
  ComboBoxDCList->setToolTip(QStringLiteral("Драйкулеры"));
  ComboBoxDCList->setMinimumWidth(240);
  connect(ComboBoxDCList, &QComboBox::activated, this, [this](int k) { FloodConfig(k); });
  ButtonCalcSingle = new QPushButton(QStringLiteral("Расчет"), TabConfig);
  ButtonSaveDC = new QPushButton(QStringLiteral("Сохранить"), TabConfig);
  ButtonPrintTC = new QPushButton(QStringLiteral("Пром распечатка"), TabConfig);
  ButtonPrintClient = new QPushButton(QStringLiteral("Печать расчета"), TabConfig);
  ButtonPrintClient->setEnabled(false);
  connect(ButtonCalcSingle, &QPushButton::clicked, this, [this] { ButtonCalcSingleClick(); });
  connect(ButtonSaveDC, &QPushButton::clicked, this, [this] { ButtonSaveDCClick(); });
  connect(ButtonPrintTC, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Working); });
  connect(ButtonPrintClient, &QPushButton::clicked, this, [this] { PrintSheet(DCSheetKind::Customer); });

  EditCapacityResult = ResultEdit();
  EditTliqoutResult = ResultEdit();
  EditTairoutResult = ResultEdit();
  EditDPliqResult = ResultEdit();
  EditDpliqHeadResult = ResultEdit();
  EditDPairResult = ResultEdit();
  EditReynoldResult = ResultEdit();
  EditPressureResut = ResultEdit();
  EditDensityResult = ResultEdit();
  EditHeatCapacityResult = ResultEdit();
  EditDinViscosityResult = ResultEdit();
  EditThermoCondResult = ResultEdit();
  auto* results = new QGroupBox(QStringLiteral("Результаты расчета"), TabConfig);
  auto* resGrid = new QGridLayout(results);
  const std::pair<const char*, QLineEdit*> resultRows[] = {
      {"Производительность, кВт", EditCapacityResult},
      {"Т. вых. жидкости, °C", EditTliqoutResult},
      {"Т. вых. воздуха, °C", EditTairoutResult},
      {"Сопр. по жидкости, кПа", EditDPliqResult},
      {"в т.ч. коллекторов, кПа", EditDpliqHeadResult},
      {"Сопр. по воздуху, Па", EditDPairResult},
      {"Число Рейнольдса", EditReynoldResult},
      {"Атм. давление, Па", EditPressureResut},
      {"Плотность, кг/куб.м", EditDensityResult},
      {"Теплоемкость, Дж/(кг*К)", EditHeatCapacityResult},
      {"Дин. вязкость, сП", EditDinViscosityResult},
      {"Теплопроводность, Вт/(м*К)", EditThermoCondResult}};
  int rr = 0;
  for (auto [caption, e] : resultRows) {
    resGrid->addWidget(Caption(QString::fromUtf8(caption), results), rr, 0);
    resGrid->addWidget(e, rr++, 1);
  }
  auto* actions = new QVBoxLayout();
  actions->addWidget(ComboBoxDCList);
  auto* buttons = new QGridLayout();
  buttons->addWidget(ButtonCalcSingle, 0, 0);
  buttons->addWidget(ButtonSaveDC, 0, 1);
  buttons->addWidget(ButtonPrintTC, 1, 0);
  buttons->addWidget(ButtonPrintClient, 1, 1);
  actions->addLayout(buttons);
  actions->addWidget(results);
  actions->addStretch(1);

  auto* root = new QHBoxLayout(TabConfig);
  root->addLayout(geom, 3);
  root->addLayout(air, 3);
  root->addLayout(actions, 3);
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
  NDCList = NEdit->addAction(QString());
  NDCList->setEnabled(false);
  NDCList->setToolTip(QStringLiteral("Редактор списка драйкулеров появится в следующей версии программы"));
  NLanguage = menuBar()->addMenu(QStringLiteral("Язык (Language)"));
  NRussian = NLanguage->addAction(QStringLiteral("Русский"), this, [this] { SetLanguage(0); });
  NEnglish = NLanguage->addAction(QStringLiteral("English"), this, [this] { SetLanguage(1); });
  NPrintItem = menuBar()->addAction(QString(), this, [this] { PrintSheet(DCSheetKind::Table); });
}

void TFormDC::OpenWindow(const QString& name, QPointer<QWidget>& window) {
  // One editor of each kind for the program: shown again rather than opened twice.
  if (!window) {
    window = CreateWindow(name, app_);
    if (!window) return;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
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
  DCModuleState& m = DCModule();
  std::string error;

  m.Inputs.Liquid = TLiquid();
  m.Inputs.Liquid.Messages = [](const std::string& text) {
    std::vector<std::string>& pending = DCModule().LiquidMessages;
    if (std::find(pending.begin(), pending.end(), text) == pending.end()) pending.push_back(text);
  };
  m.Liquids.clear();
  if (LoadLiquidCatalogue(app_.path(QString::fromLatin1(kLiquidCatalogueFile)).toStdString(), m.Liquids, error) ==
      ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
  ComboboxLiqChoose->clear();
  for (const liq& l : m.Liquids) ComboboxLiqChoose->addItem(Q(l.Name));
  ComboboxLiqChoose->setCurrentIndex(m.Liquids.empty() ? -1 : 0);
  ComboboxLiqChoose->setToolTip(ComboboxLiqChoose->currentText());
  ApplyLiquid();

  m.Inputs.CurrentFan = TFan();
  m.Fans.clear();
  if (ReadFanFile(app_.path(QString::fromLatin1(kFanFileName)).toStdString(), m.Fans, error) == ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
  const QString fanText = ComboBoxFan->currentIndex() >= 0 ? ComboBoxFan->currentText() : ComboBoxFan->placeholderText();
  ComboBoxFan->clear();
  for (const PropFan& f : m.Fans) ComboBoxFan->addItem(Q(f.FanName));
  ComboBoxFan->setCurrentIndex(-1);
  ComboBoxFan->setPlaceholderText(fanText);

  StringGridList->setColumnCount(9);
  QStringList headings;
  for (const char* h : DCGridHeadings()) headings << QString::fromUtf8(h);
  StringGridList->setHorizontalHeaderLabels(headings);
  // The widths the columns keep in proportion: each heading readable, the name wider.
  const QFontMetrics fm(StringGridList->horizontalHeader()->font());
  for (int c = 0; c < 9; ++c)
    StringGridList->setColumnWidth(c, std::max(c == 0 ? 170 : 60, fm.horizontalAdvance(headings[c]) + 24));
  StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  ReadInputData();
  ChangeInputs();
  KeepResultColumnProportions();
}

void TFormDC::ApplyLiquid() {
  DCModuleState& m = DCModule();
  const int i = ComboboxLiqChoose->currentIndex();
  if (i < 0 || i >= int(m.Liquids.size())) {
    LabelPercentage->hide();
    EditPercentage->hide();
    return;
  }
  m.Inputs.Liquid.SetProp(m.Liquids[std::size_t(i)]);
  const bool solution = m.Liquids[std::size_t(i)].atribute == kLiqSolution;
  LabelPercentage->setVisible(solution);
  EditPercentage->setVisible(solution);
}

void TFormDC::ComboboxLiqChooseChange() {
  ApplyLiquid();
  ComboboxLiqChoose->setToolTip(ComboboxLiqChoose->currentText());
  ChangeInputs();
}

void TFormDC::ApplyFan() {
  DCModuleState& m = DCModule();
  const int i = ComboBoxFan->currentIndex();
  if (i >= 0 && i < int(m.Fans.size())) m.Inputs.CurrentFan.Properties = m.Fans[std::size_t(i)];
}

// --- Conditions ---

DCDerived TFormDC::Derived() const {
  if (RadioBtnUwnTLiqIn->isChecked()) return DCDerived::TLiqIn;
  if (RadioBtnUwnLiqFlow->isChecked()) return DCDerived::Flow;
  if (RadioBtnUwnDuty->isChecked()) return DCDerived::Duty;
  return DCDerived::TLiqOut;
}

QLineEdit* TFormDC::DerivedField(DCDerived which) const {
  switch (which) {
    case DCDerived::TLiqIn: return EditTLiqInlet;
    case DCDerived::TLiqOut: return EditTLiqOut;
    case DCDerived::Flow: return EditVolFlow;
    case DCDerived::Duty: return EditDutyCapacity;
  }
  return EditTLiqOut;
}

bool TFormDC::ReadInputData() {
  DCInputs& in = DCModule().Inputs;
  in.TAir = Num(EditTAir->text());
  in.TLiqIn = Num(EditTLiqInlet->text());
  in.TLiqOut = Num(EditTLiqOut->text());
  in.VolFlow = Num(EditVolFlow->text()) / 3600;
  in.Height = Num(EditHeight->text());
  in.Humidity = Num(EditHumidity->text()) / 100;
  in.Duty = Num(EditDutyCapacity->text()) * 1000;
  double coll = 0, nozzle = 0;
  int inlets = 0;
  if (!RequiredNumber(EditCollectorDiameter, coll) || !RequiredNumber(EditInOutDiameter, nozzle) ||
      !RequiredInteger(EditInOutCount, inlets))
    return false;
  in.CollDiam = coll / 1000;
  in.NozzleDiam = nozzle / 1000;
  in.Inlets = inlets;
  Geometry& g = in.DesignGeom;
  auto whole = [](QLineEdit* e) { return int32_t(std::nearbyint(Num(e->text()))); };
  g.Sdx = Num(EditSd->text()) / 1000;
  g.Sfx = Num(EditSf->text()) / 1000;
  g.Nrowsx = whole(EditNrows);
  g.Ntubex = whole(EditNtube);
  g.InCountX = whole(EditInCount);
  g.FinLengthx = Num(EditFinLength->text()) / 1000;
  g.FinStepX = Num(EditFinStep->text()) / 1000;
  g.DnarX = Num(EditDnar->text()) / 1000;
  g.WallTickX = Num(EditWallThick->text()) / 1000;
  g.TicknessLamX = Num(EditTicknessLam->text()) / 1000;
  g.Configurationx = RadioGroupConfig->itemIndex();
  g.LamelTypex = LamelTypeCB->currentIndex();
  const Material& tube = kMaterials[std::clamp(ComboBoxTubeMaterial->currentIndex(), 0, 2)];
  const Material& fin = kMaterials[std::clamp(ComboBoxLamelMaterial->currentIndex(), 0, 2)];
  g.ThermocondTr = tube.conductivity;
  g.DensityTr = tube.density;
  g.ThermocondLam = fin.conductivity;
  g.DensityLam = fin.density;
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

void TFormDC::ShowInputState() {
  StringGridList->hide();
  ButtonPrev->hide();
  ButtonNext->hide();
  Label67->hide();
  PageControl->setTabVisible(PageControl->indexOf(TabTech), false);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), false);
  PanelOCA->show();
  PanelVDC->show();
  panelsBox_->show();
}

void TFormDC::ShowResultsState() {
  PageControl->setTabVisible(PageControl->indexOf(TabTech), true);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), true);
  StringGridList->show();
  PanelOCA->hide();
  PanelVDC->hide();
  panelsBox_->hide();
}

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

void TFormDC::DerivedClick(DCDerived which) {
  ReadInputData();
  for (DCDerived w : {DCDerived::TLiqIn, DCDerived::TLiqOut, DCDerived::Flow, DCDerived::Duty})
    if (w != which) DerivedField(w)->setEnabled(true);
  ChangeInputs();
  DerivedField(which)->setEnabled(false);
}

void TFormDC::FlushMessages(const std::vector<std::string>& modelMessages) {
  std::vector<std::string> all = modelMessages;
  std::vector<std::string>& pending = DCModule().LiquidMessages;
  all.insert(all.end(), pending.begin(), pending.end());
  pending.clear();
  for (const std::string& m : all) ShowMessage(this, Q(m));
}

DCFilters TFormDC::ReadFilters() const {
  DCFilters f;
  f.DP = NumOpt(EditDP->text());
  f.Distance = NumOpt(EditDistanse->text());
  f.NoiseMax = NumOpt(EditNoiceLevel->text());
  f.DutykW = NumOpt(EditDutyCapacity->text());
  f.MinPercent = NumOpt(EditMinPercent->text());
  f.MaxPercent = NumOpt(EditMaxPercent->text());
  f.Flat = CheckListBoxTypes->checked(0);
  f.VShaped = CheckListBoxTypes->checked(1);
  for (int i = 0; i < 3; ++i) f.Lamel[std::size_t(i)] = CheckListBoxLamel->checked(i);
  for (int i = 0; i < 5; ++i) f.Poles[std::size_t(i)] = CheckListBoxPoles->checked(i);
  f.Supplies.clear();
  for (int i = 0; i < CheckListBoxSupply->count(); ++i)
    if (CheckListBoxSupply->checked(i)) f.Supplies.push_back(CheckListBoxSupply->item(i)->text().toStdString());
  f.ShortDelivery = RadioGroupTimeDelivery->itemIndex() == 0;
  f.RangeOnly = RadioGroupRange->itemIndex() == 1;
  f.MinPrice = CheckBoxMinPrice->isChecked();
  return f;
}

// --- Selection ---

// What a run takes along to its worker thread: copies of the list, the conditions and the
// filters, so the window may go on showing the previous results (and other windows may replace
// the list) while it runs.
struct DCSelectionJob {
  DCListArray list;
  DCInputs in;
  DCFilters f;
  char sep = ',';
  int threads = 0;
  int generation = 0;
  std::atomic<bool> cancel{false};
  DCSelectionRun run;
  std::vector<std::string> liquidMessages;
};

TFormDC::~TFormDC() {
  if (job_) job_->cancel = true;
  // The worker posts its progress to this window: it must be gone before the window is.
  if (runThread_) runThread_->wait();
}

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
  auto job = std::make_shared<DCSelectionJob>();
  job->list = m.DryCoolerList;
  job->in = m.Inputs;
  job->in.Liquid.Messages = [j = job.get()](const std::string& text) {
    if (std::find(j->liquidMessages.begin(), j->liquidMessages.end(), text) == j->liquidMessages.end())
      j->liquidMessages.push_back(text);
  };
  job->f = ReadFilters();
  job->sep = DecimalSep();
  job->threads = SelectionThreads;
  job->generation = m.ListGeneration;
  job_ = job;
  ProgressBar1->setValue(0);
  SetRunning(true);

  runThread_ = QThread::create([this, job] {
    int shown = -1;
    job->run = RunSelection(job->list, job->in, job->in.Liquid, job->f, job->sep,
                            [this, &shown](int done, int total) {
                              const int percent = total > 0 ? done * 100 / total : 100;
                              if (percent == shown) return;
                              shown = percent;
                              QMetaObject::invokeMethod(
                                  this, [this, percent] { ProgressBar1->setValue(percent); },
                                  Qt::QueuedConnection);
                            },
                            job->threads, &job->cancel);
  });
  runThread_->setParent(this);
  connect(runThread_, &QThread::finished, this, [this, job] {
    runThread_->deleteLater();
    runThread_ = nullptr;
    job_.reset();
    SetRunning(false);
    FinishRun(*job);
  });
  runThread_->start();
}

void TFormDC::ButtonStopClick() {
  if (job_) job_->cancel = true;
}

void TFormDC::SetRunning(bool running) {
  conditionsBox_->setEnabled(!running);
  choose->setEnabled(!running);
  ButtonStop->setEnabled(running);
  // The list and the configured design stay as they are until the run has written its results.
  TabConfig->setEnabled(!running);
  for (QAction* a : {NFileOpen, NDCList}) a->setEnabled(!running);
}

void TFormDC::FinishRun(DCSelectionJob& job) {
  DCModuleState& m = DCModule();
  // A stopped run leaves the grid and the designs with the previous results; so does a run that
  // ended on its own after "Стоп" was clicked but before its results reached the window.
  if (job.run.Cancelled || job.cancel) {
    ProgressBar1->setValue(0);
    return;
  }
  // Another window replaced the list meanwhile: these results belong to no list any more.
  if (job.generation != m.ListGeneration || job.list.size() != m.DryCoolerList.size()) {
    ProgressBar1->setValue(0);
    ShowMessage(this, QStringLiteral("Список драйкулеров заменен во время подбора; запустите подбор снова"));
    return;
  }
  for (const std::string& text : job.liquidMessages)
    if (std::find(m.LiquidMessages.begin(), m.LiquidMessages.end(), text) == m.LiquidMessages.end())
      m.LiquidMessages.push_back(text);
  for (std::size_t i = 0; i < job.list.size(); ++i) m.DryCoolerList[i] = std::move(job.list[i]);
  m.Run = std::move(job.run);
  m.RunGeneration = m.ListGeneration;
  ProgressBar1->setValue(100);
  FlushMessages(m.Run.Messages);

  const auto rows = DCGridRows(m.DryCoolerList, m.Run, job.f, DecimalSep());
  StringGridList->clearContents();
  StringGridList->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < 9; ++c)
      StringGridList->setItem(r, c, new QTableWidgetItem(Q(rows[std::size_t(r)][std::size_t(c)])));
  if (!rows.empty()) {
    Label67->show();
    ButtonPrev->show();
    ButtonNext->show();
    SelectResultRow(m.Run.DefaultRow);
  }
  ShowResultsState();
}

void TFormDC::ShowResult(int row) {
  DCModuleState& m = DCModule();
  // The rows belong to the list they were rated on; after the list was replaced they show nothing.
  if (m.RunGeneration != m.ListGeneration || row < 0 || row >= StringGridList->rowCount()) return;
  const int pos = m.Run.Position(row);
  if (pos < 0 || pos >= int(m.DryCoolerList.size())) return;
  DrycoolerProperty& d = m.DryCoolerList[std::size_t(pos)];
  const int liquid = ComboboxLiqChoose->currentIndex();
  DCTableTexts texts;
  texts.Height = EditHeight->text().toStdString();
  texts.Humidity = EditHumidity->text().toStdString();
  texts.Concentration = EditPercentage->text().toStdString();
  if (liquid >= 0 && liquid < int(m.Liquids.size())) {
    texts.LiquidName = m.Liquids[std::size_t(liquid)].Name;
    texts.Solution = m.Liquids[std::size_t(liquid)].atribute == kLiqSolution;
  }
  FillTechTable(DCTechTable(d, m.Inputs, m.Inputs.Liquid, texts, DecimalSep()), kDCTechRows);
  ShowDrawing(d.DrawingLink.empty() ? QString() : app_.path(kDCFolder + Q(d.DrawingLink)), app_.path(kNoDrawing));
  const QTableWidgetItem* name = StringGridList->item(row, 0);
  Label67->setText(name ? name->text() : QString());
  FlushMessages();
}

// --- Type panels ---

void TFormDC::TypePanelClick(int type) {
  QCheckBox* box = type == 0 ? CheckboxOCA : CheckBoxVDC;
  box->setChecked(!box->isChecked());
  CheckListBoxTypes->setChecked(type, box->isChecked());
  (type == 0 ? PanelOCA : PanelVDC)->setOn(box->isChecked());
  CheckListBoxTypesClickCheck();
}

void TFormDC::CheckListBoxTypesClickCheck() {
  ChangeInputs();
  CheckboxOCA->setChecked(CheckListBoxTypes->checked(0));
  CheckBoxVDC->setChecked(CheckListBoxTypes->checked(1));
  PanelOCA->setOn(CheckboxOCA->isChecked());
  PanelVDC->setOn(CheckBoxVDC->isChecked());
}

// --- Configuration ---

void TFormDC::RadioGroupAirFlowTypeClick() {
  const bool fans = RadioGroupAirFlowType->itemIndex() == 1;
  EditFanCount->setEnabled(fans);
  UpDownFanCount->setEnabled(fans);
  ComboBoxFan->setEnabled(fans);
  if (!fans) {
    ComboBoxFan->setCurrentIndex(-1);
    ComboBoxFan->setPlaceholderText(QStringLiteral("По расходу"));
  }
}

void TFormDC::FillListCombo() {
  ComboBoxDCList->clear();
  for (const DrycoolerProperty& d : DCModule().DryCoolerList) ComboBoxDCList->addItem(Q(d.Name));
  ComboBoxDCList->setCurrentIndex(-1);
}

void TFormDC::FloodConfig(int k) {
  DCModuleState& m = DCModule();
  if (k < 0 || k >= int(m.DryCoolerList.size())) return;
  ComboBoxDCList->setToolTip(ComboBoxDCList->itemText(k));
  m.CurrentIndex = k;
  m.HasCurrent = true;
  const DrycoolerProperty d = m.DryCoolerList[std::size_t(k)];  // the fields below may write into it
  const Geometry& g = d.Geom;
  EditCoilCount->setText(QString::number(d.CoilNumber));
  EditDnar->setText(Fixed(g.DnarX * 1000, 3));
  EditWallThick->setText(Fixed(g.WallTickX * 1000, 3));
  EditNtube->setText(QString::number(g.Ntubex));
  EditInCount->setText(QString::number(g.InCountX));
  EditNrows->setText(QString::number(g.Nrowsx));
  EditFinLength->setText(Fixed(g.FinLengthx * 1000, 0));
  EditSd->setText(Fixed(g.Sdx * 1000, 2));
  EditSf->setText(Fixed(g.Sfx * 1000, 2));
  EditFinStep->setText(Fixed(g.FinStepX * 1000, 2));
  EditTicknessLam->setText(Fixed(g.TicknessLamX * 1000, 2));
  LamelTypeCB->setCurrentIndex(g.LamelTypex);
  RadioGroupConfig->setItemIndex(g.Configurationx);
  RadioGroupAirFlowType->setItemIndex(d.AirMethod != kAirFlowGiven ? 1 : 0);
  EditMassFanCoil->setText(Fixed(d.massadd1, 2));
  EditMassFull->setText(Fixed(d.massadd2, 2));
  EditNoiseLevel->setText(General(d.NoiseLevel));
  EditDimetions->setText(Q(d.Dimentions));
  EditCollectorDiameter->setText(General(d.DiamColl * 1000));
  EditInOutDiameter->setText(General(d.DiamInOutlet * 1000));
  EditInOutCount->setText(QString::number(d.InletNumber));
  EditConnections->setText(Q(d.InOutDimentions));
  EditPrice->setText(Fixed(d.Price, 2));
  if (d.AirMethod != kAirFlowGiven) {
    EditFanCount->setEnabled(true);
    EditFanCount->setText(QString::number(d.FanNumber));
    int item = -1;
    for (int i = 0; i < ComboBoxFan->count(); ++i)
      if (ComboBoxFan->itemText(i) == Q(d.FanProp.FanName)) item = i;
    ComboBoxFan->setCurrentIndex(item);
    ComboBoxFan->setPlaceholderText(Q(d.FanProp.FanName));
    ApplyFan();
  } else {
    EditFanCount->setEnabled(false);
    EditAirFlow->setText(QString::number(static_cast<long long>(std::nearbyint(d.AirFlowx * 3600))));
    EditPowerInput->setText(General(d.CoilPower));
    ComboBoxFan->setCurrentIndex(-1);
  }
  if (const int tube = MaterialByDensity(g.DensityTr); tube >= 0) ComboBoxTubeMaterial->setCurrentIndex(tube);
  if (const int fin = MaterialByDensity(g.DensityLam); fin >= 0) ComboBoxLamelMaterial->setCurrentIndex(fin);
}

bool TFormDC::insertDryCooler() {
  if (!ReadInputData()) return false;
  DCModuleState& m = DCModule();
  DCConfiguration c;
  if (!RequiredInteger(EditCoilCount, c.CoilNumber)) return false;
  c.Price = Num(EditPrice->text());
  c.Fans = RadioGroupAirFlowType->itemIndex() == 1;
  if (c.Fans) {
    c.Fan = m.Inputs.CurrentFan.Properties;
    if (!RequiredInteger(EditFanCount, c.FanCount)) return false;
  } else {
    c.AirFlow_m3h = Num(EditAirFlow->text());
  }
  c.MassFanCoil = Num(EditMassFanCoil->text());
  c.MassFull = Num(EditMassFull->text());
  c.NoiseLevel = Num(EditNoiseLevel->text());
  c.Dimensions = EditDimetions->text().toStdString();
  c.Connections = EditConnections->text().toStdString();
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
  // The derived field gets the rated value; its change handler puts the balance with the
  // required duty back at once, and the result fields keep the rating.
  switch (which) {
    case DCDerived::TLiqOut:
      EditCapacityResult->setText(Fixed(r.Capacity / 1000, 2, 4));
      EditTliqoutResult->setText(Fixed(r.tliqoutlet, 1, 4));
      EditTLiqOut->setText(Fixed(r.tliqoutlet, 1, 4));
      break;
    case DCDerived::Flow:
      EditCapacityResult->setText(Fixed(r.Capacity / 1000, 1, 4));
      EditVolFlow->setText(Fixed(r.LiqVolFlow * 3600, 1, 4));
      EditTliqoutResult->setText(Fixed(r.tliqoutlet, 1, 4));
      break;
    case DCDerived::TLiqIn:
      EditCapacityResult->setText(Fixed(r.Capacity / 1000, 1, 4));
      EditTliqoutResult->setText(Fixed(r.tliqoutlet, 1, 4));
      EditTLiqInlet->setText(Fixed(r.tliqinlet, 1, 4));
      break;
    case DCDerived::Duty:
      break;
  }
  if (r.CapacityCalled && r.Code != kCoilOk) ShowMessage(this, Q(r.Message));
  const DCSingleDetails det = ConfiguredDetails(d, m.Inputs, m.Inputs.Liquid);
  EditDPliqResult->setText(Fixed(det.LPD / 1000, 1));
  EditDpliqHeadResult->setText(Fixed(det.HPD / 1000, 1));
  EditDPairResult->setText(Fixed(det.APD, 1));
  EditTairoutResult->setText(Fixed(d.tairoutlet, 1));
  EditReynoldResult->setText(Fixed(det.Reynolds, 0, 8));
  EditDensityResult->setText(Fixed(det.Density, 1));
  EditHeatCapacityResult->setText(Fixed(det.HeatCapacity, 1));
  EditDinViscosityResult->setText(Fixed(det.DinVisc_cP, 3));
  EditThermoCondResult->setText(Fixed(det.ThermoCond, 3));
  EditPowerInput->setText(General(d.CoilPower));
  EditMassFanCoil->setText(Fixed(det.Mass, 0));
  EditDimetions->setText(Q(d.Dimentions));
  EditPrice->setText(Fixed(d.Price, 2, 8));
  EditVolumeInternal->setText(Fixed(det.Volume_l, 1));
  EditSurfaceHE->setText(Fixed(det.Area, 1));
  if (det.FanNoise) EditNoiseLevel->setText(QString::number(static_cast<long long>(*det.FanNoise)));
  ButtonPrintClient->setEnabled(true);
  FlushMessages();
}

void TFormDC::ButtonSaveDCClick() {
  if (!insertDryCooler()) return;
  DCModuleState& m = DCModule();
  const int n = int(m.DryCoolerList.size());
  const int selected = ComboBoxDCList->currentIndex();
  const double power = Num(EditPowerInput->text());
  auto append = [&](bool selectIt) {
    QString name = QStringLiteral("драйкулер_%1").arg(n + 1);
    if (!askText(QStringLiteral("Введите название драйкулера"), QStringLiteral("имя"), name)) return;
    DrycoolerProperty d = m.CurrentOwn;
    d.Name = CutTo100(name.toStdString());
    d.CoilPower = power;
    m.DryCoolerList.push_back(std::move(d));
    m.CurrentIndex = n;
    ComboBoxDCList->addItem(Q(m.DryCoolerList.back().Name));
    if (selectIt) ComboBoxDCList->setCurrentIndex(n);
  };
  if (selected < 0 || selected >= n) {
    append(false);
    return;
  }
  const auto answer = Ask(this, QStringLiteral("Сохранить текущий (Yes) или добавить новый (No)?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::No) {
    append(true);
  } else if (answer == QMessageBox::Yes) {
    DrycoolerProperty d = m.CurrentOwn;
    const DrycoolerProperty& old = m.DryCoolerList[std::size_t(selected)];
    // What the tab does not show stays with the design: its drawing and picture, availability,
    // catalogue area and the reserved fields.
    d.DrawingLink = old.DrawingLink;
    d.Imagelink = old.Imagelink;
    d.aktual = old.aktual;
    d.AREA = old.AREA;
    d.c1 = old.c1, d.c2 = old.c2, d.c3 = old.c3, d.c4 = old.c4, d.c5 = old.c5;
    d.i1 = old.i1, d.i2 = old.i2, d.i3 = old.i3;
    d.s1 = old.s1, d.s2 = old.s2, d.s3 = old.s3, d.s4 = old.s4, d.s5 = old.s5;
    d.bool1 = old.bool1, d.bool2 = old.bool2, d.bool3 = old.bool3;
    d.Name = CutTo100(ComboBoxDCList->currentText().toStdString());
    d.CoilPower = power;
    m.DryCoolerList[std::size_t(selected)] = std::move(d);
    m.CurrentIndex = selected;
  }
}

// --- List files ---

void TFormDC::OpenDCList(const QString& path) {
  DCListArray list;
  std::string error;
  if (ReadDCListFile(path.toStdString(), list, error) == ReadStatus::Failed) {
    ShowMessage(this, Q(error), MsgKind::Error);
    return;
  }
  DCModule().ReplaceList(std::move(list));
  FillListCombo();
}

void TFormDC::NFileOpenClick() {
  const QString file = askOpenFile(app_.path(kListFolder), QStringLiteral("DCList (*.DCList)"));
  if (!file.isEmpty()) OpenDCList(file);
}

void TFormDC::NFileSaveAsClick() {
  QString file = askSaveFile(app_.path(kListFolder), QStringLiteral("DCList (*.DCList)"), QStringLiteral("DCList"));
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".DCList");
  std::string error;
  if (!WriteDCListFile(file.toStdString(), DCModule().DryCoolerList, error)) ShowMessage(this, Q(error), MsgKind::Error);
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("drycooler"), [](AppContext& app) -> QWidget* { return new TFormDC(app); });
}  // namespace

}  // namespace coolsel::gui
