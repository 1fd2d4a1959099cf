// The liquid-cooler selection window: conditions, the run over the liquid-cooler list, configuration.
#include "gui/modules/TFormLC.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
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
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "modules/StandardRatings.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

namespace {

const QString kLCFolder = QStringLiteral("LiqCoolers/");
// The start list's folder; the dialogs open there.
const QString kListFolder = QStringLiteral("LiqCoolers/LiqCoolers");
const QString kNoDrawing = QStringLiteral("LiqCoolers/Drawings/None.pdf");
const QString kListFilter = QStringLiteral("LCList (*.LCList *.DCList)");
const QString kSaveFilter = QStringLiteral("LCList (*.LCList)");

// The pictures of the series panels. A ceiling unit: a cube under the ceiling blowing sideways.
void DrawCeiling(QPainter& p, const QRect& r) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  p.setPen(QPen(QColor(60, 70, 90), 3));
  p.drawLine(QPointF(x0 + w * 0.05, y0 + h * 0.12), QPointF(x0 + w * 0.95, y0 + h * 0.12));
  p.setPen(QPen(QColor(60, 70, 90), 2));
  const QRectF front(x0 + w * 0.3, y0 + h * 0.24, w * 0.36, h * 0.42);
  const QPointF depth(w * 0.08, -h * 0.07);
  p.setBrush(QColor(190, 200, 218));
  p.drawPolygon(QPolygonF({front.topLeft(), front.topLeft() + depth, front.topRight() + depth, front.topRight()}));
  p.drawPolygon(QPolygonF({front.topRight(), front.topRight() + depth, front.bottomRight() + depth, front.bottomRight()}));
  p.setBrush(QColor(215, 222, 235));
  p.drawRect(front);
  p.drawLine(front.topLeft() + QPointF(w * 0.02, 0) + depth, QPointF(front.left() + w * 0.02, y0 + h * 0.12));
  p.setBrush(QColor(245, 248, 252));
  const double d = std::min(front.width() * 0.6, front.height() * 0.7);
  p.drawEllipse(front.center(), d / 2, d / 2);
  p.drawEllipse(front.center(), d / 10, d / 10);
  p.setPen(QPen(QColor(90, 120, 170), 2, Qt::DashLine));
  for (double k : {0.35, 0.5, 0.65}) {
    const double y = front.top() + front.height() * k;
    p.drawLine(QPointF(front.left() - w * 0.03, y), QPointF(x0 + w * 0.04, y + h * 0.1 * (k - 0.5)));
  }
}

// A store unit: a tall block on the floor with large fans throwing the air far.
void DrawStore(QPainter& p, const QRect& r) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  p.setPen(QPen(QColor(60, 70, 90), 3));
  p.drawLine(QPointF(x0 + w * 0.04, y0 + h * 0.9), QPointF(x0 + w * 0.96, y0 + h * 0.9));
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(205, 214, 228));
  const QRectF box(x0 + w * 0.55, y0 + h * 0.18, w * 0.3, h * 0.72);
  p.drawRect(box);
  p.setBrush(QColor(245, 248, 252));
  const double d = std::min(box.width() * 0.8, box.height() * 0.4);
  for (double k : {0.28, 0.72}) {
    const QPointF c(box.center().x(), box.top() + box.height() * k);
    p.drawEllipse(c, d / 2, d / 2);
    p.drawEllipse(c, d / 10, d / 10);
  }
  p.setPen(QPen(QColor(90, 120, 170), 2, Qt::DashLine));
  for (double k : {0.2, 0.28, 0.36, 0.64, 0.72, 0.8}) {
    const double y = box.top() + box.height() * k;
    p.drawLine(QPointF(box.left() - w * 0.03, y), QPointF(x0 + w * 0.06, y));
  }
}

// A two-way unit: a flat block under the ceiling, the fans below, the air leaving to both sides.
void DrawTwoWay(QPainter& p, const QRect& r) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  p.setPen(QPen(QColor(60, 70, 90), 3));
  p.drawLine(QPointF(x0 + w * 0.05, y0 + h * 0.12), QPointF(x0 + w * 0.95, y0 + h * 0.12));
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(205, 214, 228));
  const QRectF box(x0 + w * 0.25, y0 + h * 0.2, w * 0.5, h * 0.22);
  p.drawRect(box);
  p.drawLine(QPointF(box.left() + w * 0.05, y0 + h * 0.12), QPointF(box.left() + w * 0.05, box.top()));
  p.drawLine(QPointF(box.right() - w * 0.05, y0 + h * 0.12), QPointF(box.right() - w * 0.05, box.top()));
  p.setBrush(QColor(245, 248, 252));
  for (double k : {0.3, 0.7}) p.drawEllipse(QPointF(box.left() + box.width() * k, box.bottom() + h * 0.03), w * 0.08, h * 0.03);
  p.setPen(QPen(QColor(90, 120, 170), 2, Qt::DashLine));
  for (double k : {0.3, 0.5, 0.7}) {
    const double y = box.top() + box.height() * k;
    p.drawLine(QPointF(box.left() - w * 0.02, y), QPointF(x0 + w * 0.04, y + h * 0.2 * k));
    p.drawLine(QPointF(box.right() + w * 0.02, y), QPointF(x0 + w * 0.96, y + h * 0.2 * k));
  }
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A list entry replaced by the configured design keeps what the configuration tab does not show:
// its series, picture, availability, catalogue area, the reserved fields and the file's bytes.
LiqcoolerProperty KeepUnshownFields(LiqcoolerProperty d, const LiqcoolerProperty& old) {
  KeepCatalogueFields(d, old);
  d.SeriaDC = old.SeriaDC;
  d.c1 = old.c1, d.c2 = old.c2, d.i1 = old.i1;
  d.ListImage = old.ListImage;
  return d;
}

template <std::size_t N>
QStringList Texts(const std::array<const char*, N>& texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

}  // namespace

// --- Module state ---

LCModuleState& LCModule() { return SharedModule<LCModuleState>(); }

// --- Creation ---

TFormLC::TFormLC(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setWindowTitle(QStringLiteral("Жидкостный воздухоохладитель"));
  openExternal = [](const QString& file, const QString&) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
  BuildFamily(QStringLiteral("FormLC"), TabSelect, QStringLiteral("Подбор воздухоохладителя"), TabConfig, QStringLiteral("Конфигурирование воздухоохладителя"));
  LCModuleState& m = LCModule();
  UseCatalogues(m, m.Inputs.Liquid, m.LCFan, LiqChoose, LabelPercentage, EditPercentage, ComboBox1);

  for (PicturePanel* p : {PanelPT, PanelZKH, PanelWTN}) p->setOn(true);

  UseListFiles({kListFolder, kListFilter, kSaveFilter, QString::fromLatin1(kLCListExtension),
                [this](const QString& path) { OpenList(LCModule(), path, ReadLCListFile); },
                [](const std::string& path, std::string& error) { return WriteLCListFile(path, LCModule().List, error); }});
  FinishBuilding(QString::fromLatin1(kLCListMain), {1280, 860});
}

TFormLC::~TFormLC() { StopRunAndWait(); }

void TFormLC::BuildSelectionPage() {
  const ConditionFields c = BuildConditions(TabSelect, {"20", "0", "10", {"7", "12", "5", "25"}},
                                            {.TAir = &TAir, .Height = &Height, .Humidity = &Humidity, .LiquidBox = &GroupBoxLiqParam, .Liquid = &LiqChoose, .PercentLabel = &LabelPercentage, .Percent = &EditPercentage, .Fields = {&TLiqInlet, &TLiqOut, &VolFlow, &Edit8}, .Derived = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4}});
  auto* ambient = c.ambient;
  // The ice layer is kept in the conditions but not offered: the field stays hidden at 0.
  LabelDfrost = Caption(QStringLiteral("Толщина льда"), TabSelect);
  DfrostEdit = ConditionEdit(QStringLiteral("0"));
  LabelDfrost->hide();
  DfrostEdit->hide();
  ambient->addWidget(LabelDfrost, 4, 0);
  ambient->addWidget(DfrostEdit, 4, 1);

  BuildFilters(TabSelect, Texts(kLCDeliveryTexts), 1, "75", {"Ур. шума на", "м, до", "дБа"},
               {.MinPrice = &CheckBox1, .MinPercent = &Edit10, .MaxPercent = &Edit11, .Range = &RadioGroup3, .Delivery = &RadioGroupTimeDelivery, .DP = &Edit9, .Distance = &EditDistanse, .NoiseMax = &Edit25});

  QWidget* minBox = nullptr;
  QWidget* maxBox = nullptr;
  EditMinStep = IntegerEdit(QStringLiteral("4"), &minBox, 3, 20, [this] { FinStepStepped(true); });
  EditMaxStep = IntegerEdit(QStringLiteral("10"), &maxBox, 4, 20, [this] { FinStepStepped(false); });
  for (QLineEdit* e : {EditMinStep, EditMaxStep}) connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });
  MinStepbyT = new QCheckBox(QStringLiteral("Мин шаг от Т.вх"), TabSelect);
  MinStepbyT->setChecked(true);
  connect(MinStepbyT, &QCheckBox::toggled, this, [this] { ChangeInputs(); });
  auto* fins = new QHBoxLayout();
  fins->addWidget(Caption(QStringLiteral("Шаг ламелей, мм"), TabSelect));
  fins->addWidget(minBox);
  fins->addWidget(Caption(QStringLiteral("…"), TabSelect));
  fins->addWidget(maxBox);
  fins->addWidget(MinStepbyT);

  QGridLayout* lists =
      BuildCheckLists(TabSelect, {{"Серия", Texts(kLCSeriesTexts), &CheckListBox1, [this] { CheckListBox1ClickCheck(); }},
                                  {"Полюсность", Texts(kLCPoleTexts), &CheckListBox2},
                                  {"Электропитание", SupplyItems(), &CheckListBox3}});
  choose = new QPushButton(QStringLiteral("Подбор"), TabSelect);

  // The series panels: two side by side and the third under them (LayoutPanels).
  PanelsBox = new QWidget(TabSelect);
  PanelsBox->installEventFilter(this);
  PanelPT = new PicturePanel(DrawCeiling, PanelsBox);
  PanelZKH = new PicturePanel(DrawStore, PanelsBox);
  PanelWTN = new PicturePanel(DrawTwoWay, PanelsBox);
  const std::pair<PicturePanel*, QCheckBox**> panels[] = {{PanelPT, &CheckBoxPT}, {PanelZKH, &CheckBoxZKH}, {PanelWTN, &CheckBoxWTN}};
  int series = 0;
  for (auto [panel, box] : panels) {
    panel->setToolTip(CheckListBox1->item(series)->text());
    *box = new QCheckBox(QString::fromLatin1(kLCSeriesCodes[std::size_t(series)]), panel);
    (*box)->setChecked(true);
    (*box)->move(8, 8);
    (*box)->hide();
    connect(panel, &PicturePanel::clicked, this, [this, series] { SeriesPanelClick(series); });
    ++series;
  }
  InputOnly = {PanelPT, PanelZKH, PanelWTN};
  BuildSelectionFrame(TabSelect, fins, lists, choose, 500);
}

void TFormLC::BuildConfigPage() {
  const CoilConfigFields f = BuildCoilConfig(TabConfig, {"1", "12", "0.4", "14", "7", "6", "1250", "34", "40", 0, "7", "0.2", 1, "25", "25", "1", "6200", "Список фанкойлов", "Драйкулеры"},
                                             {.CoilCount = &Edit13, .Dnar = &Dnar, .WallThick = &WallTick, .Ntube = &Ntube, .InCount = &InCount, .Nrows = &Nrows, .FinLength = &FinLength, .Sd = &Sd, .Sf = &Sf, .Arrangement = &RadioGroup1, .TubeMaterial = &ComboBox2, .FinMaterial = &ComboBox3, .FinStep = &FinStep, .FinThick = &TicknessLam, .LamelType = &LamelTypeCB, .CollDiam = &Edit18, .NozzleDiam = &Edit19, .Inlets = &Edit20, .AirFlowType = &RadioGroup2, .AirFlow = &AirFlow, .Fan = &ComboBox1, .FanCount = &Edit6, .FanCountBox = &UpDownFans, .Price = &Edit12, .MassFanCoil = &Edit14, .MassFull = &Edit15, .Noise = &Edit16, .Dimensions = &Edit17, .Connections = &Edit21, .Power = &Edit7, .Volume = &Edit23, .Surface = &Edit24, .List = &ComboBox4, .Calc = &Button1, .Save = &Button2, .PrintWorking = &ButtonPrintProd, .PrintCustomer = &ButtonPrint, .Capacity = &Result1, .TLiqOut = &Result2, .TAirOut = &Result5, .DpLiq = &Result3, .DpHead = &Edit22, .DpAir = &Result4, .Reynolds = &Edit5, .Pressure = &EditAirPressure, .Density = &Edit1, .HeatCapacity = &Edit2, .DinVisc = &Edit3, .ThermoCond = &Edit4});
  ButtonPrintProd->setEnabled(false);  // both sheets print a rated design

  // The four fields of the liquid cooler's catalogue data, and its drawing.
  Edit27 = NumberEdit(QStringLiteral("0"));
  Edit30 = NumberEdit(QString());
  EditJetDistance = NumberEdit(QStringLiteral("0"));
  EditDrawinglink = new QLineEdit(f.data);
  EditDrawinglink->setToolTip(QStringLiteral("Двойной щелчок: выбрать файл чертежа"));
  EditDrawinglink->installEventFilter(this);
  ButtonShowDrawing = new QPushButton(QStringLiteral("Показать"), f.data);
  connect(ButtonShowDrawing, &QPushButton::clicked, this, [this] { ButtonShowDrawingClick(); });
  int dr = f.dataGrid->rowCount();
  const std::pair<const char*, QLineEdit*> extra[] = {
      {"Цена ТЭНов, Евро", Edit27},
      {"Мощность оттайки, кВт", Edit30},
      {"Длина струи до 0,5 м/с", EditJetDistance}};
  for (auto [caption, e] : extra) {
    f.dataGrid->addWidget(Caption(QString::fromUtf8(caption), f.data), dr, 0);
    f.dataGrid->addWidget(e, dr++, 1, 1, 2);
  }
  f.dataGrid->addWidget(Caption(QStringLiteral("Чертеж"), f.data), dr, 0);
  f.dataGrid->addWidget(EditDrawinglink, dr, 1);
  f.dataGrid->addWidget(ButtonShowDrawing, dr, 2);

  // The results of humid air, and the air's state.
  AddResultRows(f.resultGrid, f.results,
                {{"Явная производительность, кВт", &SensCap},
                 {"Влажность на выходе, %", &Humout},
                 {"Выпадение влаги, г/с", &Lostwater},
                 {"Расход воздуха, кг/с", &EditAirMassFlow},
                 {"Влагосодержание, кг/кг", &EditMoistureContent, &LabelMoistureContent}});

  ConnectConfigActions({[this](int k) { FloodConfig(k); }, [this] { Button1Click(); }, [this] { Button2Click(); },
                        [this] { PrintWorking(); }, [this] { PrintCustomer(); }});
}

void TFormLC::BuildFamilyMenus() {
  BuildFileMenu(QStringLiteral("Файл"), QStringLiteral("Закрыть"), QStringLiteral("Открыть список"), QStringLiteral("Сохранить список"));
  BuildEditMenu(QStringLiteral("Редактировать"), QStringLiteral("Свойства жидкости"), QStringLiteral("Вентиляторы"));
  NLCList = EditorEntry(NEdit, QStringLiteral("Список воздухоохладителей"), QStringLiteral("lclisteditor"), editor_,
                        QStringLiteral("Редактор списка воздухоохладителей появится в следующей версии программы"));
  NPrintItem = menuBar()->addAction(QStringLiteral("Печать"), this, [this] { PrintTable(); });
  ResultsOnly = {NPrintItem};
}

// --- Showing ---

void TFormLC::Showing() {
  ReloadForShowing(LCGridHeadings(), 150);
  LabelMoistureContent->hide();
  EditMoistureContent->hide();
  ReadInputData();
  ChangeInputs();
}

// --- Conditions ---

bool TFormLC::ReadInputData() {
  LCInputs& in = LCModule().Inputs;
  in.Dfrost = Num(DfrostEdit->text()) / 1000;
  return ReadLiquidFamilyInputs(in, in.LiqVolFlow, in.LCGeom);
}

void TFormLC::ReadMainInputs() {
  LCInputs& in = LCModule().Inputs;
  ReadMainLiquidInputs(in, in.LiqVolFlow, &in.Duty);
  in.Dfrost = Num(DfrostEdit->text()) / 1000;
}

LiquidCoilProperty* TFormLC::CurrentDesign() { return LCModule().CurrentLC(); }

void TFormLC::ChangeInputs() {
  FollowInputs([this] {
    LCInputs& in = LCModule().Inputs;
    if (ChosenLiquid()) {  // no liquid, no balance
      const LCDerived which = Derived();
      if (const auto v = LCDeriveAsShown(in, which, in.Liquid)) DerivedField(which)->setText(Fixed(*v, 2));
    }
    if (MinStepbyT->isChecked()) EditMinStep->setText(General(LCMinFinPitch(in.TLiqIn)));
    FlushMessages();
  });
}

void TFormLC::FinStepStepped(bool minimumChanged) {
  ChangeInputs();
  // The range stays ordered: the field just stepped past the other one takes its value.
  if (Num(EditMinStep->text()) > Num(EditMaxStep->text())) {
    if (minimumChanged)
      EditMinStep->setText(EditMaxStep->text());
    else
      EditMaxStep->setText(EditMinStep->text());
  }
}

LCFilters TFormLC::ReadFilters() const {
  LCFilters f;
  ReadCommonFilters(f, Edit8, CheckListBox3);
  ReadChecks(f.Series, CheckListBox1);
  ReadChecks(f.Poles, CheckListBox2);
  f.Delivery = static_cast<LCDelivery>(RadioGroupTimeDelivery->itemIndex());
  f.MinStep = NumOpt(EditMinStep->text());
  f.MaxStep = NumOpt(EditMaxStep->text());
  return f;
}

// --- Selection ---

void TFormLC::chooseClick() {
  ChooseLiquidFamily(
      LCModule(), [](auto&&... a) { return LCCheckMainInputs(a...); }, [this] { return ReadFilters(); },
      [](auto&&... a) { return LCRunSelection(a...); }, LCGridRows);
}

void TFormLC::ShowResult(int row) {
  LCModuleState& m = LCModule();
  const auto table = [&](LiqcoolerProperty& d, LCTableTexts texts) {
    texts.Distance = EditDistanse->text().toStdString();
    return LCTechTable(d, m.Inputs, m.Inputs.Liquid, texts, ReadFilters(), DecimalSep());
  };
  ShowLiquidResult<LCTableTexts>(
      m, row, table, [&](LiqcoolerProperty& d) { return LiqcoolerStandardRating(d, m.Liquids, DecimalSep()); },
      StandardFamily::Liqcooler, kLCFolder, app_.path(kNoDrawing));
}

// --- Series panels ---

void TFormLC::SeriesPanelClick(int series) {
  QCheckBox* box = series == 0 ? CheckBoxPT : series == 1 ? CheckBoxZKH
                                                          : CheckBoxWTN;
  box->setChecked(!box->isChecked());
  CheckListBox1->setChecked(series, box->isChecked());
  CheckListBox1ClickCheck();
}

void TFormLC::CheckListBox1ClickCheck() {
  ChangeInputs();
  // The panels follow the list, so a panel never shows a series as chosen that the list does not.
  const std::pair<QCheckBox*, PicturePanel*> panels[] = {{CheckBoxPT, PanelPT}, {CheckBoxZKH, PanelZKH}, {CheckBoxWTN, PanelWTN}};
  for (int i = 0; i < 3; ++i) {
    panels[i].first->setChecked(CheckListBox1->checked(i));
    panels[i].second->setOn(CheckListBox1->checked(i));
  }
}

void TFormLC::LayoutPanels() {
  // Two panels side by side and the third centred under them.
  const int W = PanelsBox->width(), H = PanelsBox->height();
  const int w = std::max(0, (W - 50) / 2), h = std::max(0, (H - 90) / 2);
  PanelPT->setGeometry(20, 40, w, h);
  PanelZKH->setGeometry(W / 2 + 5, 40, w, h);
  PanelWTN->setGeometry(W / 2 - w / 2, H / 2 + 5, w, h);
}

bool TFormLC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PanelsBox && event->type() == QEvent::Resize) LayoutPanels();
  if (watched == EditDrawinglink && event->type() == QEvent::MouseButtonDblClick) {
    EditDrawinglinkDblClick();
    return true;
  }
  return SelectionWindowBase::eventFilter(watched, event);
}

// --- Configuration ---

void TFormLC::FloodConfig(int k) {
  const auto d = ChooseListEntry(LCModule(), k);
  if (!d) return;
  ShowCoilDesign(*d);
  Edit30->setText(General(d->DefrostPower));
  Edit27->setText(General(d->DefrostPrice));
  EditJetDistance->setText(General(d->StreamLenght));
  EditDrawinglink->setText(Q(d->DrawingLink));
}

bool TFormLC::insertLiqCooler() {
  if (!ReadInputData()) return false;
  LCModuleState& m = LCModule();
  LCConfiguration c;
  if (!ReadCoilConfiguration(c)) return false;
  c.DefrostPower = Num(Edit30->text());
  c.DefrostPrice = Num(Edit27->text());
  c.StreamLenght = Num(EditJetDistance->text());
  c.DrawingLink = EditDrawinglink->text().toStdString();
  m.ConfigureOwn(InsertLiqCooler(c, m.Inputs));
  return true;
}

void TFormLC::EditDrawinglinkDblClick() {
  const QString file = askOpenFile(app_.path(kLCFolder + QStringLiteral("Drawings")), QStringLiteral("PDF (*.pdf);;Все файлы (*)"));
  if (file.isEmpty()) return;
  const std::string link = LCDrawingLink(file.toStdString());
  if (LiqcoolerProperty* d = LCModule().CurrentLC()) d->DrawingLink = link;
  EditDrawinglink->setText(Q(link));
}

void TFormLC::ButtonShowDrawingClick() {
  // The drawing tab and this button look in the same place: the list's folder.
  const QString link = EditDrawinglink->text();
  QString file = link.isEmpty() ? QString() : app_.path(kLCFolder + link);
  if (file.isEmpty() || !QFileInfo::exists(file)) file = app_.path(kNoDrawing);
  openExternal(file, app_.path(QStringLiteral("LiqCoolers")));
}

void TFormLC::Button1Click() {
  LCModuleState& m = LCModule();
  if (!insertLiqCooler()) return;
  const SingleCapacity r = RateLiquidDesign(m, [](auto&&... a) { return LCRateConfigured(a...); });
  LiqcoolerProperty& d = *m.CurrentLC();
  const LCDerived which = Derived();
  ButtonPrint->setEnabled(true);
  ButtonPrintProd->setEnabled(true);
  if (!r.Rated) return;
  ShowSingleCapacity(r, which, 1);
  if (which == LCDerived::TLiqOut) {  // the humid air's results come with the derived outlet
    Humout->setText(Fixed(d.Humidityoutlet * 100, 0, 4));
    Lostwater->setText(Fixed(d.lostwatermassCoil * 1000, 3, 4));
    SensCap->setText(Fixed(d.CapacitySensible / 1000, 1, 4));
  }
  const LCSingleDetails det = LCConfiguredDetails(d, m.Inputs, m.Inputs.Liquid);
  ShowCoilDetails(det, d);
  EditAirPressure->setText(Fixed(det.AirPressure, 1));
  EditAirMassFlow->setText(Fixed(det.MassAirflow, 3));
  EditMoistureContent->setText(Fixed(det.MoistureContent, 5));
  FlushMessages();
}

void TFormLC::Button2Click() {
  if (!insertLiqCooler()) return;
  StoreConfigured(LCModule(), Num(Edit7->text()), QStringLiteral("Фанкойл_"), QStringLiteral("Введите название Фанкойла"),
                  QStringLiteral("Введите название фанкойла"), KeepUnshownFields,
                  [](LiqcoolerProperty& d, const LiqcoolerProperty* beside) {
                    // A design stored beside a list entry takes that entry's series, so the
                    // selection finds it.
                    if (beside) d.SeriaDC = beside->SeriaDC;
                  });
}

// --- Printing ---

void TFormLC::PrintTable() {
  const LCSheetData data = SheetData();
  PrintSheet(this, SheetOf(LCSheetContent, LCSheetKind::Table, data), StringGridTechChar->font());
}

void TFormLC::PrintWorking() { PrintDesignSheet(LCSheetKind::Working); }

void TFormLC::PrintCustomer() { PrintDesignSheet(LCSheetKind::Customer); }

// What the sheets print: the technical grid as shown, the conditions, the liquid as the combo
// names it, the configuration fields as they stand and the configured design when there is one.
LCSheetData TFormLC::SheetData() {
  LCModuleState& m = LCModule();
  LCSheetData data;
  data.TechTable = ShownTechTable();
  FillSheetTexts(data, m);
  if (const LiqcoolerProperty* d = m.CurrentLC()) {
    data.Design = *d;
    // Only the customer sheet prints it.
    SetStandardSheetLine(data, StandardFamily::Liqcooler, LiqcoolerStandardRating(*d, m.Liquids, DecimalSep()));
  }
  return data;
}

void TFormLC::PrintDesignSheet(LCSheetKind kind) {
  // Both sheets print the configured design after its last rating.
  if (!LCModule().CurrentLC()) {
    ShowMessage(this, QStringLiteral("Нет рассчитанного охладителя: сначала выполните расчет на вкладке конфигурации."),
                MsgKind::Info);
    return;
  }
  const LCSheetData data = SheetData();
  PrintSheet(this, SheetOf(LCSheetContent, kind, data), Edit13->font());
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("liqcooler"), [](AppContext& app) -> QWidget* { return new TFormLC(app); });
}  // namespace

}  // namespace coolsel::gui
