// The machine window built: its fields, the first page with the product panels and the four
// kind pages with their grids; the chart painter the unit sheet shares. The selection and the
// details are in TMachineFormRun.cpp, the calculator and the sheets in TMachineFormSheets.cpp.
#include "gui/machines/TMachineForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TForm6.h"
#include "gui/machines/TFormDescription.h"
#include "gui/shell/TFormInfo.h"
#include "gui/machines/TForm7.h"
#include "gui/machines/TForm8.h"
#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"
#include "gui/machines/TMachineFormParts.h"

namespace coolsel::gui {

using namespace machineform;

void PaintApplicationChart(QPainter& p, const ApplicationChart& chart) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF poly;
  for (const ChartPoint& v : chart.polygon) poly << QPointF(v.x, v.y);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(166, 202, 240));
  p.drawPolygon(poly);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  for (const ChartLine& l : chart.gridLines) {
    p.drawLine(QPointF(l.from.x, l.from.y), QPointF(l.to.x, l.to.y));
    p.drawText(QPointF(l.labelAt.x, l.labelAt.y), Q(l.label));
  }
  p.setPen(QPen(Qt::red, 2));
  const double s = chart.squareSize;
  p.drawRect(QRectF(chart.point.x - s / 2, chart.point.y - s / 2, s, s));
  if (chart.outside) {
    p.setPen(Qt::red);
    p.drawText(QPointF(40, 40), QString::fromUtf8(kOutsideText));
  }
  p.restore();
}

TMachineForm::TMachineForm(AppContext& app, MachineFormMode mode, QWidget* parent)
    : QMainWindow(parent), app_(app), mode_(mode) {
  setWindowTitle(kTitle);
  setObjectName(QStringLiteral("MachineForm"));
  machineFolder_ = mode == MachineFormMode::Coolsel ? app.path(QString::fromLatin1(kMachineFolder)) : app.dataRoot;
  if (!machineFolder_.endsWith(QLatin1Char('/'))) machineFolder_ += QLatin1Char('/');
  td_ = std::make_unique<TDataModuleMachine1>(mode == MachineFormMode::Coolsel ? app.dataRoot.toStdString()
                                                                               : app.dataRoot.toStdString(),
                                              std::string());
  {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorForm);
    setPalette(pal);
  }

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  auto* fields = new QWidget(central);
  fields->setFixedWidth(320);
  BuildFields(fields);
  PageControl = new QTabWidget(central);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fields);
  layout->addWidget(PageControl, 1);
  setCentralWidget(central);

  BuildStartPage();
  for (int i = 0; i < 4; ++i) BuildKindPage(MachinePage(i), QString::fromUtf8(kPageCaptions[i]));

  options_ = new TForm7(this);
  options_->onOk = [this](const std::vector<bool>& marks) { ApplyOptions(marks); };
  options_->onClear = [this] { ClearOptions(); };
  liquid_ = new TForm8(this);
  liquid_->onApply = [this](const LiquidApply& a) { ApplyLiquid(a); };

  // Menus.
  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  ActionPrint = file->addAction(QStringLiteral("Печать"), this, &TMachineForm::PrintClick);
  ActionPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  ActionPrintList = file->addAction(QStringLiteral("Печатать список выбора"), this, &TMachineForm::PrintListClick);
  file->addSeparator();
  file->addAction(QStringLiteral("Закрыть"), this, &QWidget::close);
  menuBar()->addAction(QStringLiteral("Корзина"), this, [this] { emit basketOpen(); });
  if (mode_ == MachineFormMode::Coolsel) {
    menuBar()->addAction(QStringLiteral("Описание"), this, [this] { OpenRegistered(QStringLiteral("description"), description_); });
    MenuEdit = menuBar()->addMenu(QStringLiteral("Редактирование"));
    MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
    connect(MenuEdit, &QMenu::aboutToShow, this, &TMachineForm::ShowCalculator);
    QAction* editor = MenuEdit->addAction(QStringLiteral("составить список агрегатов"), this,
                                          [this] { OpenRegistered(QStringLiteral("unitlisteditor"), unitListEditor_); });
    editor->setEnabled(WindowNames().contains(QStringLiteral("unitlisteditor")));
    QAction* poly = MenuEdit->addAction(QStringLiteral("Расчет полинома по значениям"), this,
                                        [this] { OpenRegistered(QStringLiteral("compressors"), compressorEditor_); });
    poly->setEnabled(WindowNames().contains(QStringLiteral("compressors")));
  }
  menuBar()->addAction(QStringLiteral("Выход"), this, &QWidget::close);

  // Units go to the program's one basket.
  connect(this, &TMachineForm::basketAdd, this,
          [](const QString& type, const QString& model, const QString& price) { TheBasket()->AddUnit(type, model, price); });
  connect(this, &TMachineForm::basketOpen, this, [] { TheBasket()->Open(); });

  connect(PageControl, &QTabWidget::currentChanged, this, &TMachineForm::PageChanged);
  SetEditableFields(MachinePage::Units);
  resize(1280, 860);
}

TMachineForm::~TMachineForm() = default;

void TMachineForm::BuildFields(QWidget* parent) {
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  ComboBoxRef = new QComboBox(parent);
  for (const auto& [name, r] : kRefs) ComboBoxRef->addItem(QString::fromLatin1(name));
  form->addRow(QStringLiteral("Хладагент"), ComboBoxRef);
  auto* makers = new QGroupBox(QStringLiteral("Марка компрессора"), parent);
  auto* makersLayout = new QVBoxLayout(makers);
  for (int i = 0; i < 4; ++i) {
    CheckMaker[std::size_t(i)] = new QCheckBox(QString::fromLatin1(kMakerNames[i]), makers);
    makersLayout->addWidget(CheckMaker[std::size_t(i)]);
  }
  CheckMaker[0]->setChecked(true);
  form->addRow(makers);
  ComboBoxLevel = new QComboBox(parent);
  for (const char* l : kLevelItems) ComboBoxLevel->addItem(QString::fromUtf8(l));
  ComboBoxLevel->setCurrentIndex(kLow);
  form->addRow(QStringLiteral("Уровень"), ComboBoxLevel);
  auto edit = [&](const char* label, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    form->addRow(QString::fromUtf8(label), e);
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      std::string t = e->text().toStdString();
      FixDecimalSeparator(t, Sep());
      if (Q(t) != e->text()) e->setText(Q(t));
    });
    return e;
  };
  EditTevap = edit("Температура кипения, °C", "-25");
  EditTair = edit("Температура окружающей среды, °C", "30");
  EditTcond = edit("Температура конденсации, °C", "45");
  EditSuperheat = edit("Перегрев, K", "10");
  EditSubcool = edit("Переохлаждение, K", "0");
  EditDuty = edit("Требуемая холодопроизводительность, кВт", "");
  CheckMinPrice = new QCheckBox(QStringLiteral("По минимальной цене"), parent);
  form->addRow(CheckMinPrice);

  RackBox = new QGroupBox(QStringLiteral("Количество компрессоров"), parent);
  CheckListRacks = new CheckListBox({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}, RackBox);
  (new QVBoxLayout(RackBox))->addWidget(CheckListRacks);
  form->addRow(RackBox);

  ChillerBox = new QGroupBox(QStringLiteral("Чиллер"), parent);
  auto* chiller = new QFormLayout(ChillerBox);
  chiller->setRowWrapPolicy(QFormLayout::WrapAllRows);
  ComboBoxChillerType = new QComboBox(ChillerBox);
  for (const char* t : ChillerTypeNames()) ComboBoxChillerType->addItem(QString::fromUtf8(t));
  chiller->addRow(QStringLiteral("Тип"), ComboBoxChillerType);
  CheckUseEvaporating = new QCheckBox(QStringLiteral("Использовать температуру кипения"), ChillerBox);
  chiller->addRow(CheckUseEvaporating);
  EditTLiquidOut = new QLineEdit(QStringLiteral("7"), ChillerBox);
  chiller->addRow(QStringLiteral("Температура на выходе, °C"), EditTLiquidOut);
  ButtonLiquid = new QPushButton(QStringLiteral("Жидкость и расход..."), ChillerBox);
  chiller->addRow(ButtonLiquid);
  LabelLiquid = new QLabel(ChillerBox);
  LabelLiquid->setWordWrap(true);
  chiller->addRow(LabelLiquid);
  form->addRow(ChillerBox);

  LabelBitzer = new QLabel(kBitzerNote, parent);
  LabelBitzer->setWordWrap(true);
  LabelBitzer->setStyleSheet(QStringLiteral("color: #a00000"));
  LabelBitzer->hide();
  form->addRow(LabelBitzer);
  LabelProgress = new QLabel(parent);
  ProgressBar = new QProgressBar(parent);
  ProgressBar->setRange(0, 100);
  form->addRow(LabelProgress);
  form->addRow(ProgressBar);

  auto* scroll = new QScrollArea(parent);
  auto* inner = new QWidget;
  inner->setLayout(form);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  (new QVBoxLayout(parent))->addWidget(scroll);
  parent->layout()->setContentsMargins(0, 0, 0, 0);

  connect(ComboBoxRef, &QComboBox::currentIndexChanged, this, [this] {
    if (updating_) return;
    ReloadCompressorData();
    FillCalcCompressors();
    RerunVisible();
  });
  connect(ComboBoxLevel, &QComboBox::currentIndexChanged, this, &TMachineForm::LevelChanged);
  for (QCheckBox* c : CheckMaker)
    connect(c, &QCheckBox::toggled, this, [this] {
      LabelBitzer->setVisible(CheckMaker[kBitzer - 1]->isChecked());
      RerunVisible();
    });
  connect(CheckListRacks, &CheckListBox::clickCheck, this, [this] { RerunVisible(); });
  for (QLineEdit* e : {EditTevap, EditTair, EditTcond, EditSuperheat, EditSubcool})
    connect(e, &QLineEdit::editingFinished, this, &TMachineForm::FieldLeft);
  connect(ComboBoxChillerType, &QComboBox::currentIndexChanged, this, &TMachineForm::ChillerTypeChanged);
  connect(CheckUseEvaporating, &QCheckBox::toggled, this, [this] {
    SetEditableFields(MachinePage::Chillers);
    RerunVisible();
  });
  connect(ButtonLiquid, &QPushButton::clicked, this, [this] {
    liquid_->show();
    liquid_->raise();
  });
}

void TMachineForm::BuildStartPage() {
  auto* tab = new QWidget(PageControl);
  auto* layout = new QVBoxLayout(tab);
  PanelsBox = new QWidget(tab);
  MemoProgram = nullptr;
  if (mode_ == MachineFormMode::Unitsel) {
    PageControl->addTab(tab, QStringLiteral("Описание программы"));
    MemoProgram = new QPlainTextEdit(tab);
    MemoProgram->setObjectName(QStringLiteral("MemoProgram"));
    MemoProgram->setReadOnly(true);
    MemoProgram->setPlainText(DescriptionText());
    layout->addWidget(MemoProgram, 1);
    PanelsBox->hide();
  } else {
    PageControl->addTab(tab, QStringLiteral("Начало работы"));
    auto* grid = new QGridLayout(PanelsBox);
    // Compressor-receiver, condensing-unit, chiller and multi-compressor pages.
    const std::tuple<MachinePage, int, bool> panels[] = {{MachinePage::Receivers, 2, false},
                                                         {MachinePage::Units, 2, true},
                                                         {MachinePage::Chillers, 2, true},
                                                         {MachinePage::Racks, 4, false}};
    int i = 0;
    for (const auto& [p, compressors, fans] : panels) {
      auto* panel = new PicturePanel(
          [compressors, fans, p](QPainter& painter, const QRect& r) {
            DrawUnitPicture(painter, r, compressors, fans);
            painter.setPen(Qt::black);
            painter.drawText(r.adjusted(4, 4, -4, -4), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap,
                             QString::fromUtf8(kPageCaptions[int(p)]));
          },
          PanelsBox);
      panel->setMinimumSize(260, 190);
      panel->setOn(false);
      panel->setToolTip(QString::fromUtf8(kPageCaptions[int(p)]));
      panel->setFocusPolicy(Qt::StrongFocus);
      const MachinePage page = p;
      connect(panel, &PicturePanel::clicked, this, [this, page] { ShowPage(page); });
      panel->installEventFilter(new KeyClick([this, page] { ShowPage(page); }, panel));
      grid->addWidget(panel, i / 2, i % 2);
      ++i;
    }
    layout->addWidget(PanelsBox);
  }

  // The single-compressor calculator, hidden until "Редактирование" shows it.
  CalculatorBox = new QGroupBox(QStringLiteral("Расчет компрессора"), tab);
  auto* calc = new QGridLayout(CalculatorBox);
  ComboCalcMaker = new QComboBox(CalculatorBox);
  for (const char* m : kMakerNames) ComboCalcMaker->addItem(QString::fromLatin1(m));
  ComboCalcLevel = new QComboBox(CalculatorBox);
  ComboCalcLevel->addItems({QStringLiteral("Низкотемпературные"), QStringLiteral("Среднетемпературные"),
                            QStringLiteral("Высокотемпературные")});
  ComboCompressor1 = new QComboBox(CalculatorBox);
  ComboCompressor2 = new QComboBox(CalculatorBox);
  auto spin = [&](int max) {
    auto* s = new QSpinBox(CalculatorBox);
    s->setRange(1, max);
    return s;
  };
  SpinCount1 = spin(10);
  SpinCount2 = spin(10);
  SpinCondensers = spin(6);
  CheckSecond = new QCheckBox(QStringLiteral("Использовать второй компрессор"), CalculatorBox);
  ComboCondenser = new QComboBox(CalculatorBox);
  LabelCondenser = new QLabel(CalculatorBox);
  CheckTcondGiven = new QCheckBox(QStringLiteral("Указать температуру конденсации"), CalculatorBox);
  auto num = [&](const char* text, bool readOnly = false) {
    auto* e = new QLineEdit(QString::fromLatin1(text), CalculatorBox);
    e->setReadOnly(readOnly);
    return e;
  };
  EditCalcTevap = num("-25");
  EditCalcTair = num("30");
  EditCalcTcond = num("");
  EditCalcSuperheat = num("10");
  EditCalcSubcool = num("0");
  EditCalcCapacity = num("", true);
  EditCalcPower = num("", true);
  EditCalcHeat = num("", true);
  EditCalcCurrent = num("", true);
  auto* calcButton = new QPushButton(QStringLiteral("Рассчитать"), CalculatorBox);
  LabelOutOfRange = new QLabel(QStringLiteral("Вне границ диапазона"), CalculatorBox);
  LabelOutOfRange->setStyleSheet(QStringLiteral("color: red"));
  LabelOutOfRange->hide();
  CalcPaintBox = new PaintBox(
      [this](QPainter& p) {
        // Vertex k at (5 x_k + 300, 5 y_k); the point (to, tc) as a small square.
        QPolygonF poly;
        for (int k = 0; k < 6; ++k)
          poly << QPointF(5 * calcEnvelope.x[std::size_t(k)] + 300, 5 * calcEnvelope.y[std::size_t(k)]);
        p.setPen(Qt::black);
        p.setBrush(QColor(166, 202, 240));
        p.drawPolygon(poly);
        if (calcResult) {
          const double to = Num(EditCalcTevap).value_or(0);
          p.setPen(QPen(Qt::red, 2));
          p.setBrush(Qt::NoBrush);
          p.drawRect(QRectF(5 * to + 300 - 3, 5 * calcResult->tcond - 3, 6, 6));
        }
      },
      QSize(400, 400), CalculatorBox);
  int r = 0;
  auto row = [&](const char* label, QWidget* a, QWidget* b = nullptr) {
    calc->addWidget(new QLabel(QString::fromUtf8(label), CalculatorBox), r, 0);
    calc->addWidget(a, r, 1);
    if (b) calc->addWidget(b, r, 2);
    ++r;
  };
  row("Марка", ComboCalcMaker);
  row("Уровень", ComboCalcLevel);
  row("Компрессор 1", ComboCompressor1, SpinCount1);
  calc->addWidget(CheckSecond, r++, 1);
  row("Компрессор 2", ComboCompressor2, SpinCount2);
  row("Конденсатор", ComboCondenser, SpinCondensers);
  calc->addWidget(LabelCondenser, r++, 1, 1, 2);
  calc->addWidget(CheckTcondGiven, r++, 1, 1, 2);
  row("Температура кипения, °C", EditCalcTevap);
  row("Температура окружающей среды, °C", EditCalcTair);
  row("Температура конденсации, °C", EditCalcTcond);
  row("Перегрев, K", EditCalcSuperheat);
  row("Переохлаждение, K", EditCalcSubcool);
  calc->addWidget(calcButton, r++, 1);
  row("Холодопроизводительность, кВт", EditCalcCapacity);
  row("Потребляемая мощность, кВт", EditCalcPower);
  row("Теплоотдача, кВт", EditCalcHeat);
  row("Ток, А", EditCalcCurrent);
  calc->addWidget(LabelOutOfRange, r++, 1);
  calc->addWidget(CalcPaintBox, 0, 3, r, 1, Qt::AlignTop);
  layout->addWidget(CalculatorBox);
  layout->addStretch();
  CalculatorBox->hide();

  connect(ComboCalcMaker, &QComboBox::currentIndexChanged, this, &TMachineForm::FillCalcCompressors);
  connect(ComboCalcLevel, &QComboBox::currentIndexChanged, this, &TMachineForm::FillCalcCompressors);
  connect(ComboCondenser, &QComboBox::currentIndexChanged, this, &TMachineForm::ShowCondenserInfo);
  connect(calcButton, &QPushButton::clicked, this, &TMachineForm::ButtonCalcClick);
}

void TMachineForm::BuildKindPage(MachinePage p, const QString& caption) {
  MachineKindPage& pg = page(p);
  pg.Tab = new QWidget(PageControl);
  PageControl->addTab(pg.Tab, caption);
  auto* layout = new QVBoxLayout(pg.Tab);
  pg.StringGridList = Grid(6, pg.Tab);
  pg.StringGridList->setObjectName(QStringLiteral("StringGridList"));
  pg.StringGridList->setHorizontalHeaderLabels(
      [&] {
        QStringList h;
        for (const std::string& s : MachineGridHeadings(p)) h << Q(s);
        return h;
      }());
  pg.StringGridList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  pg.StringGridList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  pg.StringGridOptions = Grid(0, pg.Tab);
  pg.StringGridOptions->horizontalHeader()->hide();
  pg.StringGridOptions->setRowCount(3);
  pg.StringGridOptions->setFixedHeight(3 * pg.StringGridOptions->verticalHeader()->defaultSectionSize() + 4);
  pg.StringGridOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pg.PaintBox = new PaintBox(
      [this, p](QPainter& painter) {
        const MachineKindPage& g = page(p);
        if (g.details) PaintApplicationChart(painter, g.details->chart);
      },
      QSize(420, 300), pg.Tab);
  pg.ButtonChoose = new QPushButton(QStringLiteral("подбор"), pg.Tab);
  pg.ButtonOptions = new QPushButton(QStringLiteral("Доступные опции"), pg.Tab);
  pg.ButtonPrev = new QPushButton(QStringLiteral("<"), pg.Tab);
  pg.ButtonNext = new QPushButton(QStringLiteral(">"), pg.Tab);
  pg.ButtonPrev->setFixedWidth(30);
  pg.ButtonNext->setFixedWidth(30);
  pg.LabelModel = new QLabel(pg.Tab);
  pg.LabelTotal = new QLabel(pg.Tab);
  pg.LabelEmpty = new QLabel(pg.Tab);
  pg.LabelEmpty->setStyleSheet(QStringLiteral("color: #a00000"));

  pg.Details = new QTabWidget(pg.Tab);
  pg.Drawing = new QStackedWidget(pg.Details);
  pg.DrawingPicture = new QLabel(pg.Drawing);
  pg.DrawingPicture->setAlignment(Qt::AlignCenter);
  pg.DrawingText = new QPlainTextEdit(pg.Drawing);
  pg.DrawingText->setReadOnly(true);
  pg.Drawing->addWidget(pg.DrawingPicture);
  pg.Drawing->addWidget(pg.DrawingText);
  pg.Details->addTab(pg.Drawing, QStringLiteral("Габаритный чертеж"));
  auto* memos = new QWidget(pg.Details);
  auto* memosLayout = new QHBoxLayout(memos);
  pg.MemoDescription = new QPlainTextEdit(memos);
  pg.MemoScope = new QPlainTextEdit(memos);
  pg.MemoDescription->setReadOnly(true);
  pg.MemoScope->setReadOnly(true);
  memosLayout->addWidget(pg.MemoDescription);
  memosLayout->addWidget(pg.MemoScope);
  pg.Details->addTab(memos, QStringLiteral("Краткое описание и комплект поставки"));
  pg.Picture = new QLabel(pg.Details);
  pg.Picture->setAlignment(Qt::AlignCenter);
  pg.Details->addTab(pg.Picture, QStringLiteral("Изображение"));
  pg.StringGridTech = Grid(2, pg.Details);
  pg.StringGridTech->setHorizontalHeaderLabels({QStringLiteral("Характеристика"), QStringLiteral("Значение")});
  pg.StringGridTech->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  pg.Details->addTab(pg.StringGridTech, QStringLiteral("Технические данные"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pg.ButtonChoose);
  buttons->addWidget(pg.ButtonOptions);
  buttons->addWidget(pg.ButtonPrev);
  buttons->addWidget(pg.LabelModel, 1);
  buttons->addWidget(pg.ButtonNext);
  layout->addWidget(pg.StringGridList, 3);
  layout->addWidget(pg.LabelTotal);
  layout->addWidget(pg.LabelEmpty);
  layout->addLayout(buttons);
  layout->addWidget(pg.StringGridOptions);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(pg.PaintBox, 0, Qt::AlignTop);
  bottom->addWidget(pg.Details, 1);
  layout->addLayout(bottom, 2);

  connect(pg.ButtonChoose, &QPushButton::clicked, this, [this, p] { RunSelection(p); });
  connect(pg.ButtonOptions, &QPushButton::clicked, this, &TMachineForm::OptionsClick);
  connect(pg.ButtonPrev, &QPushButton::clicked, this, [this] { MoveRow(-1); });
  connect(pg.ButtonNext, &QPushButton::clicked, this, [this] { MoveRow(1); });
  connect(pg.StringGridList, &QTableWidget::currentCellChanged, this,
          [this, p](int row, int, int previous, int) {
            if (row != previous && !updating_) RowClicked(p, row);
          });
  connect(pg.StringGridList, &QTableWidget::cellDoubleClicked, this, [this, p](int row, int) { ListDoubleClick(p, row); });
}

namespace {
QWidget* MakeMachineForm(AppContext& app) { return new TMachineForm(app, MachineFormMode::Coolsel); }
const bool kRegistered = RegisterWindow(QStringLiteral("machine"), MakeMachineForm) &&
                         RegisterWindow(QStringLiteral("agregate"), MakeMachineForm);
}  // namespace

}  // namespace coolsel::gui
