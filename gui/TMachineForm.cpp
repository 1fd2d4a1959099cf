/*
 * Builds the main selection window: a fixed-width column of input fields on the left and a tab
 * control. Tab 0 is a start page, and tabs 1 to 4 each list machines of one MachinePage kind.
 * Field edits, tab switches and the option and liquid dialogs all lead to RunSelection. It reads
 * the fields into a MachineSelectionInput, runs Tableoperations against the shared state_, and
 * stores input and result on the page; ShowResult and ShowDetails then fill the grids, memos,
 * pictures and chart. The updating_ counter is raised around programmatic field changes so their
 * signals start no nested selection, and nothing is selected before the first showEvent has loaded
 * condenser and compressor data. A single-compressor calculator and the print and PDF routines
 * work from the same widgets.
 */
#include "gui/TMachineForm.h"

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

#include "gui/AppState.h"
#include "gui/Dialogs.h"
#include "gui/SelectionWindowBase.h"
#include "gui/TForm2.h"
#include "gui/TForm6.h"
#include "gui/TFormDescription.h"
#include "gui/TFormInfo.h"
#include "gui/TForm7.h"
#include "gui/TForm8.h"
#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"

namespace coolsel::gui {

namespace {

// Converts the UTF-8 std::string used by the numerics layer into a QString; every text taken from
// results or details goes through it before reaching a widget.
QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kTitle = QStringLiteral("Подбор агрегатов ООО \"Кельвора\"");
// Tab captions in MachinePage order: BuildKindPage is called with MachinePage(i) and caption i,
// and the start panels index it by int(p), so this order must match the enum.
const char* const kPageCaptions[] = {"Компрессорно-конденсаторные агрегаты", "Компрессорно-ресиверные",
                                     "Многокомпрессорные", "Водоохлаждающие"};
// Order of the maker check boxes and of the calculator maker combo; the maker numbers handed on
// are index plus one, so the first name is maker 1.
const char* const kMakerNames[] = {"Bock", "Copeland Scroll", "Bitzer", "Copeland Stream"};
const char* const kLevelItems[] = {"Все уровни",          "Низкотемпературное",         "Среднетемпературное",
                                   "Высокотемпературное", "Низко и среднетемпературное", "Высоко и среднетемпературные"};
// Level numbers enabled by each kLevelItems entry, indexed by the level combo's index; for example
// entry 4 enables levels 1 and 2, and entry 0 enables all three.
const std::vector<int> kLevelSets[] = {{1, 2, 3}, {1}, {2}, {3}, {1, 2}, {2, 3}};
// Evaporating temperature written into EditTevap when a level is chosen; a null entry (all levels
// or a combined level) leaves the field as the user typed it.
const char* const kLevelTevap[] = {nullptr, "-25", "-10", "10", nullptr, nullptr};
// Names for kLevelItems indices used when the code sets the level combo directly; kLowMedium is
// index 4.
enum LevelItem { kAllLevels = 0, kLow = 1, kMedium = 2, kHigh = 3, kLowMedium = 4 };
// Combo text paired with the refrigerant value passed on; ComboBoxRef items are added in this
// order, so index 2, which the chiller page forces, is R407C.
const std::pair<const char*, MachineRef> kRefs[] = {{"R404A/R507", MachineRef::R404A}, {"R22", MachineRef::R22},
                                                    {"R407C", MachineRef::R407C},     {"R134a", MachineRef::R134a},
                                                    {"R410A", MachineRef::R410A}};
// Heat-exchanger names indexed by exchanger_, which the liquid dialog sets; every use clamps the
// index to 0..3 first.
const char* const kExchangers[] = {"Пластинчатый", "Кожухотрубный", "Погружной", "Все"};
// Warning shown under the fields only while the maker box at index kBitzer - 1 is checked.
const QString kBitzerNote = QStringLiteral(
    "Агрегаты на винтовых компрессорах Bitzer рассчитываются с экономайзером !!! \n"
    "Централи на винтовых компрессорах Bitzer рассчитываются с экономайзерами !!! \n"
    "Чиллеры с винтовыми компрессорами рассчитываются с экономайзером !!! ");

// Decimal separator shared with the other selection windows; every parse and format in this file
// uses it, so all fields follow one convention.
char Sep() { return SelectionWindowBase::DecimalSep(); }

// Parses a field with the shared separator; empty or unparsable text gives nullopt, and callers
// turn that into a default with value_or.
std::optional<double> Num(const QLineEdit* e) {
  double v = 0;
  if (!ParseNumber(e->text().toStdString(), Sep(), v)) return std::nullopt;
  return v;
}

// Shown writes a value in general format; Fixed2 writes it in a 15-wide field with two decimals,
// as used for the calculator outputs and the duty taken from the liquid dialog.
QString Shown(double v) { return Q(FormatGeneral(v, Sep())); }
QString Fixed2(double v) { return Q(FormatFixed(v, 15, 2, Sep())); }

// A text file of the machine folder: UTF-8 where it is valid, else the catalogue's Windows-1251.
QString ReadText(const QString& path) {
  QFile f(path);
  // A missing or unreadable file gives an empty string, so the memo or drawing text it feeds is
  // simply cleared.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  const QString utf8 = QString::fromUtf8(bytes);
  // QString::fromUtf8 puts a replacement character wherever the bytes are not valid UTF-8, so any
  // such character sends the whole byte array through Cp1251ToUtf8 instead.
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return Q(Cp1251ToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

// A widget that paints itself with a function (the chart boxes).
class PaintBox : public QWidget {
 public:
  // The fixed size keeps layouts from stretching the box, so the paint function can draw in fixed
  // pixel coordinates; the kind pages use 420x300 and the calculator 400x400.
  PaintBox(std::function<void(QPainter&)> paint, QSize size, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The background is cleared to white before each call, so the paint function only draws
    // content.
    p.fillRect(rect(), Qt::white);
    paint_(p);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

// Space or Enter on a focused widget acts as its click (the picture panels).
class KeyClick : public QObject {
 public:
  KeyClick(std::function<void()> click, QObject* parent) : QObject(parent), click_(std::move(click)) {}

 protected:
  // A matching key press is consumed by returning true, so the panel gets no second handling of
  // it; every other event goes on to the base filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        click_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> click_;
};

// The first page's panel pictures: the unit drawn as a box with its compressors and, where it has
// one, its condenser fans.
void DrawUnitPicture(QPainter& p, const QRect& r, int compressors, bool fans) {
  // Draws in the coordinates of r, so the same code serves any panel size.
  p.setRenderHint(QPainter::Antialiasing);
  // The frame leaves an eighth of the width on each side, a quarter of the height above and a
  // sixth below; a 260x190 rect gives a frame from (32,47) to (227,158), about 196x112.
  const QRect frame = r.adjusted(r.width() / 8, r.height() / 4, -r.width() / 8, -r.height() / 6);
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(200, 210, 225));
  p.drawRect(frame);
  // Compressors alternate with gaps and a gap sits at each end, so the width is split into 2n+1
  // slots; with two compressors and a 196-pixel frame, cw is 39 and the compressors take slots 1
  // and 3.
  const int cw = frame.width() / (compressors * 2 + 1);
  for (int i = 0; i < compressors; ++i) {
    // Each compressor fills the lower half of the frame, 4 pixels short, starting at its slot's
    // left edge.
    const QRect c(frame.left() + cw * (2 * i + 1), frame.bottom() - frame.height() / 2, cw, frame.height() / 2 - 4);
    p.setBrush(QColor(120, 140, 170));
    p.drawRoundedRect(c, 4, 4);
  }
  if (fans) {
    // The fan diameter is the smaller of a third of the frame height and a quarter of its width;
    // the two centres sit half the width apart, so the fans cannot overlap, e.g. d is 37 for the
    // 196x112 frame.
    const int d = std::min(frame.height() / 3, frame.width() / 4);
    for (int i = 0; i < 2; ++i) {
      const QPoint c(frame.left() + frame.width() * (2 * i + 1) / 4, frame.top() + d / 2 + 4);
      p.setBrush(Qt::white);
      p.drawEllipse(c, d / 2, d / 2);
      p.drawLine(c - QPoint(d / 2, 0), c + QPoint(d / 2, 0));
      p.drawLine(c - QPoint(0, d / 2), c + QPoint(0, d / 2));
    }
  }
}

// Read-only table with single whole-row selection and rows sized from the font; the result list,
// the option strip and the technical-data grid all use it.
QTableWidget* Grid(int columns, QWidget* parent) {
  auto* g = new QTableWidget(0, columns, parent);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  g->setWordWrap(false);
  return g;
}

// A freshly resized QTableWidget holds null items, so the item is created on first write and
// reused afterwards.
void SetCell(QTableWidget* g, int r, int c, const QString& text) {
  auto* it = g->item(r, c);
  if (!it) g->setItem(r, c, it = new QTableWidgetItem);
  it->setText(text);
}

// A missing item reads as empty text, so printing and the basket can read any cell without
// checking.
QString Cell(const QTableWidget* g, int r, int c) {
  const auto* it = g->item(r, c);
  return it ? it->text() : QString();
}

// Writes a PDF through `paint` into a temporary file that replaces `path` only when complete.
bool WritePdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint,
              QString* error) {
  // QSaveFile writes to a temporary file, so an existing file at path stays untouched unless
  // commit succeeds.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("Файл \"%1\" не открывается для записи: %2").arg(path, file.errorString());
    return false;
  }
  {
    // The writer lives in its own block, so it is destroyed, and its output is in the file, before
    // commit is called.
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    // A 300 dpi A4 page with 10 mm margins; the print routines size text and the chart from the
    // painter's font metrics and viewport, so they follow whatever resolution is set here.
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // paint returns false when there is nothing to print (no kind page visible or no chosen row);
    // cancelWriting then discards the temporary file, so no empty PDF is left.
    if (!paint(pdf)) {
      file.cancelWriting();
      if (error) *error = QStringLiteral("Нечего печатать");
      return false;
    }
  }
  if (!file.commit()) {
    if (error) *error = QStringLiteral("Файл \"%1\" не записан: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace

// Draws the chart in its own coordinates: the filled envelope polygon, dotted grid lines with
// their labels, a red square of side squareSize centred on the operating point, and a warning text
// when the point is outside. save and restore hand the caller back its pen, brush and transform;
// Printeasy relies on this when it scales the chart onto a page.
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
  // Builds every widget first; compressor and condenser data are read only on the first showEvent.
  setWindowTitle(kTitle);
  setObjectName(QStringLiteral("MachineForm"));
  // In Coolsel mode the machine folder is taken from the application path, otherwise it is the
  // data root; a trailing slash is added because file names are appended to it directly.
  machineFolder_ = mode == MachineFormMode::Coolsel ? app.path(QString::fromLatin1(kMachineFolder)) : app.dataRoot;
  if (!machineFolder_.endsWith(QLatin1Char('/'))) machineFolder_ += QLatin1Char('/');
  // td_ is handed to floodpola for every detail view, so it must exist before any row is shown.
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
  // Tab 0 is the start page, then tabs 1 to 4 hold MachinePage 0 to 3 in order; visiblePage and
  // PageChanged both subtract one on this basis.
  for (int i = 0; i < 4; ++i) BuildKindPage(MachinePage(i), QString::fromUtf8(kPageCaptions[i]));

  // Both dialogs are created once and reused; their callbacks rerun the selection, on the visible
  // page for options and on the chiller page for liquid data.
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
    // Opening the edit menu reveals the calculator on the start page in place of the picture
    // panels.
    connect(MenuEdit, &QMenu::aboutToShow, this, &TMachineForm::ShowCalculator);
    QAction* editor = MenuEdit->addAction(QStringLiteral("составить список агрегатов"), this,
                                          [this] { OpenRegistered(QStringLiteral("unitlisteditor"), unitListEditor_); });
    // Each editor entry is enabled only when a window of that name is registered, so
    // OpenRegistered never runs for a name that cannot be created.
    editor->setEnabled(WindowNames().contains(QStringLiteral("unitlisteditor")));
    QAction* poly = MenuEdit->addAction(QStringLiteral("Расчет полинома по значениям"), this,
                                        [this] { OpenRegistered(QStringLiteral("compressors"), compressorEditor_); });
    poly->setEnabled(WindowNames().contains(QStringLiteral("compressors")));
  }
  menuBar()->addAction(QStringLiteral("Выход"), this, &QWidget::close);

  // Units go to the program's one basket.
  connect(this, &TMachineForm::basketAdd, this,
          [](const QString& type, const QString& model, const QString& price) { TheBasket()->AddUnit(type, model, price); });
  // Both basket signals are routed to the single basket from TheBasket; emitting them is the only
  // way this form reaches the basket.
  connect(this, &TMachineForm::basketOpen, this, [] { TheBasket()->Open(); });

  // PageChanged does the per-page field setup and the selection whenever the tab changes.
  connect(PageControl, &QTabWidget::currentChanged, this, &TMachineForm::PageChanged);
  // Fields start in the condensing-unit page's state, before any tab change has run.
  SetEditableFields(MachinePage::Units);
  resize(1280, 860);
}

TMachineForm::~TMachineForm() = default;

// Lays out the left input column inside a scroll area and wires each input to a rerun of the
// selection on the visible page.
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
  // Only the first maker is checked by default; showEvent sets the same state again on first show.
  CheckMaker[0]->setChecked(true);
  form->addRow(makers);
  ComboBoxLevel = new QComboBox(parent);
  for (const char* l : kLevelItems) ComboBoxLevel->addItem(QString::fromUtf8(l));
  // The low-temperature level is the default, which matches the -25 that kLevelTevap gives for it
  // and that EditTevap starts with.
  ComboBoxLevel->setCurrentIndex(kLow);
  form->addRow(QStringLiteral("Уровень"), ComboBoxLevel);
  // Each field made here rewrites its own text with FixDecimalSeparator when editing finishes, and
  // only when the result differs, so an unchanged field is left alone.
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
  // Duty starts empty, and ReadInput reads that as 0.
  EditDuty = edit("Требуемая холодопроизводительность, кВт", "");
  CheckMinPrice = new QCheckBox(QStringLiteral("По минимальной цене"), parent);
  form->addRow(CheckMinPrice);

  RackBox = new QGroupBox(QStringLiteral("Количество компрессоров"), parent);
  // Entries stand for 2 to 5 compressors; ReadInput turns check i into rack count i+2.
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

  // Hidden until a maker toggle finds the box at kBitzer - 1 checked.
  LabelBitzer = new QLabel(kBitzerNote, parent);
  LabelBitzer->setWordWrap(true);
  LabelBitzer->setStyleSheet(QStringLiteral("color: #a00000"));
  LabelBitzer->hide();
  form->addRow(LabelBitzer);
  LabelProgress = new QLabel(parent);
  ProgressBar = new QProgressBar(parent);
  // Driven in percent by the Tableoperations callback during RunSelection.
  ProgressBar->setRange(0, 100);
  form->addRow(LabelProgress);
  form->addRow(ProgressBar);

  // The column scrolls vertically only, so the inputs stay reachable in a short window while the
  // column keeps its 320-pixel width.
  auto* scroll = new QScrollArea(parent);
  auto* inner = new QWidget;
  inner->setLayout(form);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  (new QVBoxLayout(parent))->addWidget(scroll);
  // Zero margins so the scroll area fills the fixed-width column.
  parent->layout()->setContentsMargins(0, 0, 0, 0);

  // A refrigerant change reloads compressor data and refills the calculator lists before
  // rerunning; while updating_ is raised nothing happens, and the code that changed the combo
  // decides what to reload.
  connect(ComboBoxRef, &QComboBox::currentIndexChanged, this, [this] {
    if (updating_) return;
    ReloadCompressorData();
    FillCalcCompressors();
    RerunVisible();
  });
  connect(ComboBoxLevel, &QComboBox::currentIndexChanged, this, &TMachineForm::LevelChanged);
  for (QCheckBox* c : CheckMaker)
    connect(c, &QCheckBox::toggled, this, [this] {
      // kBitzer - 1 because maker numbers are one-based while the box array is zero-based.
      LabelBitzer->setVisible(CheckMaker[kBitzer - 1]->isChecked());
      RerunVisible();
    });
  connect(CheckListRacks, &CheckListBox::clickCheck, this, [this] { RerunVisible(); });
  // Connected after the separator fix made in the edit lambda, so FieldLeft reads the corrected
  // text; EditDuty and EditTLiquidOut are not wired here and are read at the next selection.
  for (QLineEdit* e : {EditTevap, EditTair, EditTcond, EditSuperheat, EditSubcool})
    connect(e, &QLineEdit::editingFinished, this, &TMachineForm::FieldLeft);
  connect(ComboBoxChillerType, &QComboBox::currentIndexChanged, this, &TMachineForm::ChillerTypeChanged);
  // The check decides whether EditTevap is editable on the chiller page, so the fields are reset
  // before the rerun.
  connect(CheckUseEvaporating, &QCheckBox::toggled, this, [this] {
    SetEditableFields(MachinePage::Chillers);
    RerunVisible();
  });
  connect(ButtonLiquid, &QPushButton::clicked, this, [this] {
    liquid_->show();
    liquid_->raise();
  });
}

// Fills tab 0: in Unitsel mode a read-only program description, otherwise four clickable pictures
// that open the kind pages; in both modes the tab also holds the hidden calculator.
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
    // PanelsBox exists even in Unitsel mode, so ShowCalculator can hide it without checking the
    // mode.
    PanelsBox->hide();
  } else {
    PageControl->addTab(tab, QStringLiteral("Начало работы"));
    auto* grid = new QGridLayout(PanelsBox);
    // Compressor-receiver, condensing-unit, chiller and multi-compressor pages.
    const std::tuple<MachinePage, int, bool> panels[] = {{MachinePage::Receivers, 2, false},
                                                         {MachinePage::Units, 2, true},
                                                         {MachinePage::Chillers, 2, true},
                                                         {MachinePage::Racks, 4, false}};
    // Panels fill a two-column grid by i / 2 and i % 2, so the four pictures form a 2x2 block.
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
      // The mouse and the KeyClick filter both call ShowPage; the filter is parented to the panel
      // and is deleted with it.
      connect(panel, &PicturePanel::clicked, this, [this, page] { ShowPage(page); });
      panel->installEventFilter(new KeyClick([this, page] { ShowPage(page); }, panel));
      grid->addWidget(panel, i / 2, i % 2);
      ++i;
    }
    layout->addWidget(PanelsBox);
  }

  // The single-compressor calculator, hidden until "Редактирование" shows it.
  CalculatorBox = new QGroupBox(QStringLiteral("Расчет компрессора"), tab);
  // The calculator grid has labels in column 0, inputs in columns 1 and 2, and the chart box in
  // column 3 across all rows.
  auto* calc = new QGridLayout(CalculatorBox);
  ComboCalcMaker = new QComboBox(CalculatorBox);
  for (const char* m : kMakerNames) ComboCalcMaker->addItem(QString::fromLatin1(m));
  ComboCalcLevel = new QComboBox(CalculatorBox);
  ComboCalcLevel->addItems({QStringLiteral("Низкотемпературные"), QStringLiteral("Среднетемпературные"),
                            QStringLiteral("Высокотемпературные")});
  ComboCompressor1 = new QComboBox(CalculatorBox);
  ComboCompressor2 = new QComboBox(CalculatorBox);
  // Spin boxes start at 1, so every compressor and condenser count is at least one.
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
  // Empty at first; each calculation overwrites it with the condensing temperature it used or
  // found.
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
        // Each unit of x and y is 5 pixels and x is shifted by 300, so an evaporating temperature
        // of -25 lands at x 175 and a condensing temperature of 45 at y 225.
        for (int k = 0; k < 6; ++k)
          poly << QPointF(5 * calcEnvelope.x[std::size_t(k)] + 300, 5 * calcEnvelope.y[std::size_t(k)]);
        p.setPen(Qt::black);
        p.setBrush(QColor(166, 202, 240));
        p.drawPolygon(poly);
        if (calcResult) {
          // The square takes the evaporating temperature from the field as it is now, which may
          // differ from the one last calculated if the field was edited since.
          const double to = Num(EditCalcTevap).value_or(0);
          p.setPen(QPen(Qt::red, 2));
          p.setBrush(Qt::NoBrush);
          p.drawRect(QRectF(5 * to + 300 - 3, 5 * calcResult->tcond - 3, 6, 6));
        }
      },
      QSize(400, 400), CalculatorBox);
  int r = 0;
  // Each row takes the next grid row, with a label in column 0 and up to two widgets after it.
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
  // The chart spans rows 0 to r in column 3, beside every input and output row.
  calc->addWidget(CalcPaintBox, 0, 3, r, 1, Qt::AlignTop);
  layout->addWidget(CalculatorBox);
  layout->addStretch();
  // Hidden until ShowCalculator reveals it from the edit menu.
  CalculatorBox->hide();

  // A maker or level change refills both compressor combos from the loaded data.
  connect(ComboCalcMaker, &QComboBox::currentIndexChanged, this, &TMachineForm::FillCalcCompressors);
  connect(ComboCalcLevel, &QComboBox::currentIndexChanged, this, &TMachineForm::FillCalcCompressors);
  connect(ComboCondenser, &QComboBox::currentIndexChanged, this, &TMachineForm::ShowCondenserInfo);
  connect(calcButton, &QPushButton::clicked, this, &TMachineForm::ButtonCalcClick);
}

void TMachineForm::BuildKindPage(MachinePage p, const QString& caption) {
  // All of this page's widgets and its last input, result and details live in page(p), so every
  // handler reaches them through the MachinePage alone.
  MachineKindPage& pg = page(p);
  pg.Tab = new QWidget(PageControl);
  PageControl->addTab(pg.Tab, caption);
  auto* layout = new QVBoxLayout(pg.Tab);
  // Six columns, filled by ShowResult as name, capacity, power, heat, current and price; the
  // headings are replaced by those of each result.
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
  // Three rows (option name, price, chosen mark) with one column per option, sized by ShowDetails.
  pg.StringGridOptions = Grid(0, pg.Tab);
  pg.StringGridOptions->horizontalHeader()->hide();
  pg.StringGridOptions->setRowCount(3);
  // The height fits exactly three rows and the scroll bar is off, so the strip never scrolls
  // vertically.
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
  // The drawing tab shows the picture when the drawing file loads as an image, and the file's text
  // otherwise.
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
  // currentCellChanged also fires on column moves, so only row changes count, and none while
  // updating_ is raised; ShowResult raises it while setting the row and then calls ShowDetails
  // itself.
  connect(pg.StringGridList, &QTableWidget::currentCellChanged, this,
          [this, p](int row, int, int previous, int) {
            if (row != previous && !updating_) RowClicked(p, row);
          });
  // A double click puts the row into the basket and opens it.
  connect(pg.StringGridList, &QTableWidget::cellDoubleClicked, this, [this, p](int row, int) { ListDoubleClick(p, row); });
}

std::optional<MachinePage> TMachineForm::visiblePage() const {
  // Tab 0 has no kind; tabs 1 to 4 map to MachinePage 0 to 3, so tab 3 is MachinePage(2).
  const int i = PageControl->currentIndex();
  if (i < 1 || i > 4) return std::nullopt;
  return MachinePage(i - 1);
}

void TMachineForm::ShowPage(MachinePage p) {
  // On the current tab setCurrentIndex would emit no currentChanged, so the selection is run
  // directly; otherwise PageChanged runs it.
  if (PageControl->currentIndex() == TabOf(p)) RunSelection(p);
  else PageControl->setCurrentIndex(TabOf(p));  // the page change selects
}

MachineRef TMachineForm::CurrentRef() const {
  // The clamp turns -1 (no item) into the first refrigerant.
  const int i = std::clamp(ComboBoxRef->currentIndex(), 0, int(std::size(kRefs)) - 1);
  return kRefs[i].second;
}

std::vector<int> TMachineForm::EnabledLevels() const {
  // The clamp keeps the index inside kLevelSets even when the combo has no current item.
  return kLevelSets[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)];
}

// Snapshot of every field for one selection: an unparsable number becomes 0, except superheat,
// which becomes 10. Makers are the one-based numbers of checked boxes, so the first and third
// checked give {1, 3}, and racks are counts, so checks 0 and 2 give {2, 4}.
MachineSelectionInput TMachineForm::ReadInput(MachinePage p) const {
  MachineSelectionInput in;
  in.page = p;
  // -1 from an empty combo is read as chiller type 0.
  in.chillerType = std::max(0, ComboBoxChillerType->currentIndex());
  in.duty = Num(EditDuty).value_or(0);
  in.tair = Num(EditTair).value_or(0);
  in.tcond = Num(EditTcond).value_or(0);
  in.tevap = Num(EditTevap).value_or(0);
  in.useEvaporating = CheckUseEvaporating->isChecked();
  in.tLiquidOut = Num(EditTLiquidOut).value_or(0);
  in.superheat = Num(EditSuperheat).value_or(10);
  in.subcool = Num(EditSubcool).value_or(0);
  in.makers.clear();
  for (int m = 1; m <= 4; ++m)
    if (CheckMaker[std::size_t(m - 1)]->isChecked()) in.makers.push_back(m);
  in.levels = EnabledLevels();
  in.ref = CurrentRef();
  // exchanger_ is the index last taken from the liquid dialog, clamped before indexing.
  in.exchanger = kExchangers[std::clamp(exchanger_, 0, 3)];
  in.racks.clear();
  for (int i = 0; i < 4; ++i)
    if (CheckListRacks->checked(i)) in.racks.insert(i + 2);
  in.minPrice = CheckMinPrice->isChecked();
  in.decimalSeparator = Sep();
  return in;
}

void TMachineForm::ShowLoadError(const std::string& error) { ShowMessage(this, Q(error), MsgKind::Error); }

void TMachineForm::ReloadCompressorData() {
  std::string err;
  // A failed reload shows its error; later steps go on with whatever state_ then holds.
  if (!state_.ReloadCompressorData(machineFolder_.toStdString(), CurrentRef(), err)) ShowLoadError(err);
}

const MachineRefTable* TMachineForm::RefTable(MachineRef r) {
  // The cached table is kept when the same refrigerant is asked for, or another that maps to the
  // same file name, so such refrigerants share one read.
  const bool same = calcTable_ && (calcTableRef_ == r || RefTableFileName(calcTableRef_) == RefTableFileName(r));
  if (!same) {
    // The cache is emptied before the read, so after any failure the next call reads again.
    calcTable_.reset();
    auto t = std::make_unique<Table500>();
    std::string err;
    const ReadStatus st = ReadTableFile((machineFolder_ + Q(RefTableFileName(r))).toStdString(), *t, err);
    if (st == ReadStatus::Failed) ShowLoadError(err);
    // Failed shows its error; any other status that is not Ok returns null quietly, and
    // ButtonCalcClick then does nothing.
    if (st != ReadStatus::Ok) return nullptr;
    // The table is kept as a shared const copy built from the raw table, and the returned pointer
    // stays valid until a different file is needed.
    calcTable_ = std::make_shared<const MachineRefTable>(*t);
    calcTableRef_ = r;
  }
  return calcTable_.get();
}

void TMachineForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show loads data; later shows just repaint.
  if (shown_) return;
  shown_ = true;
  // Makers, racks, level and refrigerant are reset under updating_, so none of their change
  // handlers runs a selection midway.
  ++updating_;
  std::string err;
  const std::string condPath = (machineFolder_ + QStringLiteral("condensators.dat")).toStdString();
  const ReadStatus st = ReadCondenserFile(condPath, condensers_, err);
  // condensersLoaded_ guards every index into condensers_ in the calculator code.
  condensersLoaded_ = st == ReadStatus::Ok;
  if (st == ReadStatus::Failed) ShowLoadError(err);
  for (int i = 0; i < 4; ++i) CheckMaker[std::size_t(i)]->setChecked(i == 0);
  LabelBitzer->hide();
  CheckListRacks->checkAll();
  // The chiller page starts with refrigerant index 2 and the high level, as PageChanged sets for
  // it; other pages start with the first refrigerant and the low level.
  if (visiblePage() == MachinePage::Chillers) {
    ComboBoxRef->setCurrentIndex(2);
    ComboBoxLevel->setCurrentIndex(kHigh);
  } else {
    ComboBoxLevel->setCurrentIndex(kLow);
    ComboBoxRef->setCurrentIndex(0);
  }
  // Lowered before the reload, so the reload and the selection see normal handling.
  --updating_;
  ReloadCompressorData();
  CalculatorDataUpdate();
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // closed is emitted after the base close handling.
  emit closed();
}

void TMachineForm::SetEditableFields(MachinePage p) {
  // PageComputesCondensing decides which temperature the user types: when it holds, Tair is
  // editable and Tcond read-only, otherwise the reverse. On the chiller page Tevap is editable
  // only while use of the evaporating temperature is checked.
  const bool computes = PageComputesCondensing(p, ComboBoxChillerType->currentIndex());
  EditTair->setReadOnly(!computes);
  EditTcond->setReadOnly(computes);
  EditTevap->setReadOnly(p == MachinePage::Chillers && !CheckUseEvaporating->isChecked());
  RackBox->setVisible(p == MachinePage::Racks);
  ChillerBox->setVisible(p == MachinePage::Chillers);
}

void TMachineForm::PageChanged(int index) {
  // Index 0 is the start page, which needs no field setup.
  if (index < 1) return;
  const MachinePage p = MachinePage(index - 1);
  ++updating_;
  if (p == MachinePage::Chillers) {
    // The chiller page checks all makers and forces refrigerant index 2 and the high level, under
    // updating_ so none of them reruns yet.
    for (QCheckBox* c : CheckMaker) c->setChecked(true);
    ComboBoxRef->setCurrentIndex(2);
    ComboBoxLevel->setCurrentIndex(kHigh);
  }
  SetEditableFields(p);
  // Where Tcond is typed rather than computed it is reset to 45 on each page change.
  if (!PageComputesCondensing(p, ComboBoxChillerType->currentIndex())) EditTcond->setText(QStringLiteral("45"));
  if (const char* t = kLevelTevap[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)]) EditTevap->setText(QString::fromLatin1(t));
  --updating_;
  LabelBitzer->setVisible(CheckMaker[kBitzer - 1]->isChecked());
  // Before the first show only the fields are set; showEvent then does the loading and the
  // selection.
  if (!shown_) return;
  ReloadCompressorData();
  FillCalcCompressors();
  RunSelection(p);
}

void TMachineForm::LevelChanged() {
  // Skipped while code is setting the combo; those callers set EditTevap themselves where needed.
  if (updating_) return;
  if (const char* t = kLevelTevap[std::clamp(ComboBoxLevel->currentIndex(), 0, 5)]) EditTevap->setText(QString::fromLatin1(t));
  RerunVisible();
}

void TMachineForm::ChillerTypeChanged() {
  if (updating_) return;
  // Types below 5 set the high level and 10 °C; type 5 sets the medium level and -5; any higher
  // type sets the low-medium level, -20 and Tcond 45.
  const int t = ComboBoxChillerType->currentIndex();
  ++updating_;
  if (t < 5) {
    ComboBoxLevel->setCurrentIndex(kHigh);
    EditTevap->setText(QStringLiteral("10"));
  } else {
    ComboBoxLevel->setCurrentIndex(t == 5 ? kMedium : kLowMedium);
    EditTevap->setText(t == 5 ? QStringLiteral("-5") : QStringLiteral("-20"));
    EditTcond->setText(QStringLiteral("45"));
  }
  SetEditableFields(MachinePage::Chillers);
  --updating_;
  // Runs the chiller page directly, as this combo sits in the chiller group.
  if (shown_) RunSelection(MachinePage::Chillers);
}

void TMachineForm::FieldLeft() { RerunVisible(); }

void TMachineForm::RerunVisible() {
  // Every field change goes through here, so nothing is selected during programmatic updates or
  // before the first show.
  if (updating_ || !shown_) return;
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::chooseClick() {
  if (auto p = visiblePage()) RunSelection(*p);
}

void TMachineForm::RunSelection(MachinePage p) {
  MachineKindPage& pg = page(p);
  // processEvents lets the label and bar paint while excluding user input, so no click can start a
  // second selection during the run.
  LabelProgress->setText(QStringLiteral("Идет расчет"));
  ProgressBar->setValue(0);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  MachineSelectionResult res;
  std::string err;
  const MachineSelectionInput in = ReadInput(p);
  const bool ok = Tableoperations(in, machineFolder_.toStdString(), state_, res, err,
                                  [this](int percent) { ProgressBar->setValue(percent); });
  LabelProgress->clear();
  // On failure the page keeps its previous input and result, so the grids stay as they were.
  if (!ok) {
    ShowLoadError(err);
    return;
  }
  // Input and result are stored together because ShowDetails later passes this same input with the
  // chosen row.
  pg.input = in;
  pg.result = std::move(res);
  ShowResult(p);
}

void TMachineForm::ShowResult(MachinePage p) {
  MachineKindPage& pg = page(p);
  const MachineSelectionResult& r = pg.result;
  QTableWidget* g = pg.StringGridList;
  // updating_ keeps setCurrentCell from firing RowClicked; ShowDetails is called once at the end.
  ++updating_;
  QStringList h;
  for (const std::string& s : r.headings) h << Q(s);
  g->clearContents();
  g->setRowCount(int(r.rows.size()));
  g->setHorizontalHeaderLabels(h);
  auto opt = [](const std::optional<double>& v) { return v ? Shown(*v) : QString(); };
  for (int i = 0; i < int(r.rows.size()); ++i) {
    const MachineRow& row = r.rows[std::size_t(i)];
    SetCell(g, i, 0, Q(row.name));
    SetCell(g, i, 1, opt(row.capacity));
    SetCell(g, i, 2, opt(row.power));
    SetCell(g, i, 3, opt(row.heat));
    SetCell(g, i, 4, opt(row.current));
    SetCell(g, i, 5, Q(row.priceText));
  }
  pg.LabelTotal->setText(Q(r.totalText));
  pg.LabelEmpty->setText(Q(r.emptyMessage));
  pg.LabelEmpty->setVisible(!r.emptyMessage.empty());
  pg.Details->setVisible(r.anyFile);
  pg.LabelModel->setText(Q(r.modelLabel));
  // The current row is the proposed one, else the first, else none; with proposed -1 and five rows
  // it is 0, and with no rows no cell is set, so ShowDetails clears the page.
  const int current = r.proposed >= 0 ? r.proposed : (r.rows.empty() ? -1 : 0);
  if (current >= 0) g->setCurrentCell(current, 0);
  --updating_;
  ShowDetails(p);
}

void TMachineForm::RowClicked(MachinePage p, int row) {
  MachineKindPage& pg = page(p);
  // Ignores rows outside the stored result.
  if (row < 0 || row >= int(pg.result.rows.size())) return;
  ShowDetails(p);
}

void TMachineForm::ShowDetails(MachinePage p) {
  MachineKindPage& pg = page(p);
  const int row = pg.StringGridList->currentRow();
  // With no valid row every detail widget and the stored details are cleared, so the chart and the
  // options button have nothing to work on.
  if (row < 0 || row >= int(pg.result.rows.size())) {
    pg.details.reset();
    pg.StringGridOptions->setColumnCount(0);
    pg.StringGridTech->setRowCount(0);
    pg.MemoDescription->clear();
    pg.MemoScope->clear();
    pg.Picture->clear();
    pg.DrawingPicture->clear();
    pg.PaintBox->update();
    return;
  }
  // floodpola builds the details of the chosen row from the page's stored input, so field edits
  // made since the last selection do not affect it.
  pg.details = floodpola(pg.input, machineFolder_.toStdString(), state_, pg.result.rows[std::size_t(row)], td_.get());
  const UnitDetails& d = *pg.details;
  pg.LabelModel->setText(Q(d.modelLabel));
  ++updating_;
  // Computed evaporating and condensing temperatures are written back into the fields under
  // updating_.
  if (d.chillerEvaporating) EditTevap->setText(Shown(*d.chillerEvaporating));
  if (d.condensing) EditTcond->setText(Shown(*d.condensing));
  --updating_;

  pg.picturePath = Q(d.picturePath);
  const QImage picture = LoadPicture(pg.picturePath);
  // The picture is scaled to fit 480x360 keeping its aspect; an image that fails to load clears
  // the label.
  pg.Picture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture.scaled(480, 360, Qt::KeepAspectRatio)));
  pg.drawingPath = Q(d.drawingPath);
  const QImage drawing = LoadPicture(pg.drawingPath);
  // A drawing file that is not an image is shown as text through ReadText.
  if (!drawing.isNull()) {
    pg.DrawingPicture->setPixmap(QPixmap::fromImage(drawing.scaled(640, 480, Qt::KeepAspectRatio)));
    pg.Drawing->setCurrentWidget(pg.DrawingPicture);
  } else {
    pg.DrawingText->setPlainText(ReadText(pg.drawingPath));
    pg.Drawing->setCurrentWidget(pg.DrawingText);
  }
  pg.MemoDescription->setPlainText(ReadText(Q(d.descriptionPath)));
  pg.MemoScope->setPlainText(ReadText(Q(d.scopePath)));

  pg.StringGridTech->setRowCount(int(d.techData.size()));
  for (int i = 0; i < int(d.techData.size()); ++i) {
    SetCell(pg.StringGridTech, i, 0, Q(d.techData[std::size_t(i)].name));
    SetCell(pg.StringGridTech, i, 1, Q(d.techData[std::size_t(i)].value));
  }
  // One column per option; the marks list pairs each name with whether its chosen text is
  // non-empty, and the options dialog is refilled from it, in the order ApplyOptions later
  // receives.
  pg.StringGridOptions->setColumnCount(int(d.options.size()));
  std::vector<std::pair<QString, bool>> marks;
  for (int c = 0; c < int(d.options.size()); ++c) {
    const OptionCell& o = d.options[std::size_t(c)];
    SetCell(pg.StringGridOptions, 0, c, Q(o.name));
    SetCell(pg.StringGridOptions, 1, c, Q(o.price));
    SetCell(pg.StringGridOptions, 2, c, Q(o.chosen));
    marks.emplace_back(Q(o.name), !o.chosen.empty());
  }
  options_->Fill(marks);
  pg.PaintBox->update();
}

void TMachineForm::MoveRow(int delta) {
  const auto p = visiblePage();
  if (!p) return;
  MachineKindPage& pg = page(*p);
  const int n = pg.StringGridList->rowCount();
  if (n == 0) return;
  // The clamp stops at the ends: from row 0, -1 stays on row 0 and no change signal fires.
  const int row = std::clamp(pg.StringGridList->currentRow() + delta, 0, n - 1);
  pg.StringGridList->setCurrentCell(row, 0);
  // setCurrentCell has already run RowClicked when the row changed, and the label is then
  // overwritten with the row's name cell.
  pg.LabelModel->setText(Cell(pg.StringGridList, row, 0));
}

void TMachineForm::ListDoubleClick(MachinePage p, int row) {
  const MachineKindPage& pg = page(p);
  if (row < 0 || row >= pg.StringGridList->rowCount()) return;
  // Every page other than Units is added with the second type text.
  const QString type = p == MachinePage::Units ? QStringLiteral("Компрессорно-конденсаторный агрегат")
                                               : QStringLiteral("Компрессорно-ресиверный агрегат");
  emit basketAdd(type, Cell(pg.StringGridList, row, 0), Cell(pg.StringGridList, row, 5));
  emit basketOpen();
}

void TMachineForm::OptionsClick() {
  const auto p = visiblePage();
  // The dialog opens only once the visible page has details, since its marks come from
  // ShowDetails.
  if (!p || !page(*p).details) return;
  options_->show();
  options_->raise();
}

void TMachineForm::ApplyOptions(const std::vector<bool>& checked) {
  const auto p = visiblePage();
  if (!p) return;
  const MachineKindPage& pg = page(*p);
  const int row = pg.StringGridList->currentRow();
  if (row < 0 || row >= int(pg.result.rows.size())) return;
  // The flags, in the order the dialog was filled, are stored for the chosen row's unit in
  // state_.units, and the selection reruns so the rows reflect them.
  ApplyOptionChoice(state_.units, pg.result.rows[std::size_t(row)].unit, checked);
  if (*p == MachinePage::Chillers) {
    // The chiller page forces refrigerant index 2 under updating_, so its change handler does not
    // run.
    ++updating_;
    ComboBoxRef->setCurrentIndex(2);
    --updating_;
  }
  RunSelection(*p);
}

void TMachineForm::ClearOptions() {
  // The option choice is cleared even when no kind page is visible; only the rerun needs one.
  ClearOptionChoice(state_.units);
  const auto p = visiblePage();
  if (!p) return;
  if (*p == MachinePage::Chillers) {
    ++updating_;
    ComboBoxRef->setCurrentIndex(2);
    --updating_;
  }
  RunSelection(*p);
}

void TMachineForm::ApplyLiquid(const LiquidApply& a) {
  ++updating_;
  // Duty comes from the dialog's capacity with two decimals, and the field changes are made under
  // updating_.
  EditDuty->setText(Fixed2(a.result.capacity));
  EditTLiquidOut->setText(a.tout);
  exchanger_ = a.exchanger;
  // A copy of the last applied liquid data is kept for the chiller printout.
  liquidShown_ = std::make_unique<LiquidApply>(a);
  LabelLiquid->setText(QStringLiteral("Жидкость: %1\nРасход: %2\nТемпература на входе: %3 °C\nТеплообменник: %4")
                           .arg(a.liquid, a.flow, a.tin, QString::fromUtf8(kExchangers[std::clamp(a.exchanger, 0, 3)])));
  --updating_;
  // Switching to the chiller tab makes PageChanged run the selection; if it is already showing,
  // the selection runs directly.
  if (PageControl->currentIndex() != TabOf(MachinePage::Chillers)) PageControl->setCurrentIndex(TabOf(MachinePage::Chillers));
  else RunSelection(MachinePage::Chillers);
}

// --- the calculator ---

void TMachineForm::ShowCalculator() {
  // Called on each opening of the edit menu; the panels stay hidden from then on.
  CalculatorBox->show();
  PanelsBox->hide();
}

void TMachineForm::CalculatorDataUpdate() {
  // Signals are blocked while the combo is refilled, so ShowCondenserInfo runs once afterwards
  // instead of once per item.
  ComboCondenser->blockSignals(true);
  ComboCondenser->clear();
  if (condensersLoaded_)
    for (int i = 0; i < condensers_.count && i < int(condensers_.name.size()); ++i)
      ComboCondenser->addItem(Q(condensers_.name[std::size_t(i)]));
  ComboCondenser->blockSignals(false);
  ShowCondenserInfo();
  FillCalcCompressors();
}

void TMachineForm::FillCalcCompressors() {
  // Maker and level are one-based combo indices; the list is kept in calcList_, because combo
  // indices refer to it.
  calcList_ = CalculatorCompressors(state_.data, ComboCalcMaker->currentIndex() + 1, ComboCalcLevel->currentIndex() + 1,
                                    CurrentRef());
  for (QComboBox* c : {ComboCompressor1, ComboCompressor2}) {
    c->clear();
    for (const CompressorEntry& e : calcList_) c->addItem(Q(e.name));
    // A placeholder item is shown when the list is empty; ButtonCalcClick checks calcList_ first,
    // so the placeholder is never used as a compressor.
    if (calcList_.empty()) c->addItem(QStringLiteral("Нет компрессоров"));
  }
}

void TMachineForm::ShowCondenserInfo() {
  const int i = ComboCondenser->currentIndex();
  // No selection, or no condenser file loaded, leaves the label empty.
  if (i < 0 || !condensersLoaded_) {
    LabelCondenser->clear();
    return;
  }
  LabelCondenser->setText(QStringLiteral("Мощность %1 кВт, вентиляторов %2, ток вентилятора %3 А")
                              .arg(Shown(condensers_.capacity[std::size_t(i)]))
                              .arg(condensers_.Numfuns[std::size_t(i)])
                              .arg(Shown(condensers_.FunsCurrent[std::size_t(i)])));
}

void TMachineForm::ButtonCalcClick() {
  LabelOutOfRange->hide();
  const int i1 = ComboCompressor1->currentIndex();
  // Nothing happens unless the first combo points at a real entry in calcList_.
  if (calcList_.empty() || i1 < 0 || i1 >= int(calcList_.size())) return;
  const MachineRef ref = CurrentRef();
  const MachineRefTable* table = RefTable(ref);
  if (!table) return;
  const int maker = ComboCalcMaker->currentIndex() + 1, level = ComboCalcLevel->currentIndex() + 1;
  CalculatorInput in;
  in.ref = ref;
  in.maker = maker;
  // Compressor data for the chosen maker and level, also used below for the envelope.
  in.data = state_.data.at(maker, level);
  in.compressor = calcList_[std::size_t(i1)].record;
  in.count = SpinCount1->value();
  const int i2 = ComboCompressor2->currentIndex();
  // The second compressor counts only when its box is checked and its index is valid.
  if (CheckSecond->isChecked() && i2 >= 0 && i2 < int(calcList_.size())) {
    in.compressor2 = calcList_[std::size_t(i2)].record;
    in.count2 = SpinCount2->value();
  }
  in.tevap = Num(EditCalcTevap).value_or(0);
  in.superheat = Num(EditCalcSuperheat).value_or(10);
  in.subcool = Num(EditCalcSubcool).value_or(0);
  in.tair = Num(EditCalcTair).value_or(0);
  // A condensing temperature is passed only when the user asks to give it; otherwise in.tcond
  // keeps its default.
  if (CheckTcondGiven->isChecked()) in.tcond = Num(EditCalcTcond).value_or(0);
  const int c = ComboCondenser->currentIndex();
  // The condenser capacity is set only when a condenser is chosen and the file loaded.
  if (c >= 0 && condensersLoaded_) in.condenserCapacity = condensers_.capacity[std::size_t(c)];
  in.ncond = SpinCondensers->value();
  calcResult = RunCalculator(in, *table);
  EditCalcTcond->setText(Fixed2(calcResult->tcond));
  EditCalcCapacity->setText(Fixed2(calcResult->capacity));
  EditCalcPower->setText(Fixed2(calcResult->power));
  EditCalcHeat->setText(Fixed2(calcResult->heat));
  EditCalcCurrent->setText(Fixed2(calcResult->current));
  // The envelope is that of the first compressor, with the scroll flag set for maker kScroll.
  calcEnvelope = CompressorEnvelope(in.data, maker == kScroll, PolyBlock(ref), in.compressor);
  // The warning shows whenever the result is outside the envelope; the chart is repainted with the
  // new square.
  LabelOutOfRange->setVisible(!calcResult->inside);
  CalcPaintBox->update();
}

CalculatorChoice TMachineForm::CurrentCalculatorChoice() const {
  // Snapshot of the calculator for the list editor; records are filled only for valid indices, and
  // condenserNumber is the one-based combo index, 0 when no condenser is selected.
  CalculatorChoice c;
  c.maker = ComboCalcMaker->currentIndex() + 1;
  c.level = ComboCalcLevel->currentIndex() + 1;
  const int i1 = ComboCompressor1->currentIndex(), i2 = ComboCompressor2->currentIndex();
  c.compressor1 = ComboCompressor1->currentText().toStdString();
  c.compressor2 = ComboCompressor2->currentText().toStdString();
  if (i1 >= 0 && i1 < int(calcList_.size())) c.record1 = calcList_[std::size_t(i1)].record;
  if (i2 >= 0 && i2 < int(calcList_.size())) c.record2 = calcList_[std::size_t(i2)].record;
  c.count1 = SpinCount1->value();
  c.count2 = SpinCount2->value();
  c.useSecond = CheckSecond->isChecked();
  c.tcondGiven = CheckTcondGiven->isChecked();
  const int cond = ComboCondenser->currentIndex();
  c.condenser = ComboCondenser->currentText().toStdString();
  if (cond >= 0 && condensersLoaded_) c.condenserPol = condensers_.pol[std::size_t(cond)];
  c.condenserNumber = cond + 1;
  c.ncond = SpinCondensers->value();
  return c;
}

void TMachineForm::OpenRegistered(const QString& name, QPointer<QWidget>& window) {
  // The window is created on first use; WA_DeleteOnClose deletes it on closing, the QPointer then
  // reads null, and the next call creates a new one.
  if (!window) {
    window = CreateWindow(name, app_);
    // The list editor composes new rows from this window's calculator, while both are open.
    if (auto* editor = qobject_cast<TForm2*>(window.data())) {
      editor->SetCalculatorChoice([this] { return CurrentCalculatorChoice(); });
      // When this form is destroyed the editor's callback is cleared, so the editor cannot call
      // into a deleted form.
      connect(this, &QObject::destroyed, editor, [editor] { editor->SetCalculatorChoice(nullptr); });
    }
  }
  // A name that cannot be created leaves the pointer null and nothing is shown.
  if (!window) return;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
}

// --- printing ---

namespace {

// Lines of text down a page, a new page when the next would not fit.
struct PageWriter {
  // h is the line height, w the width of 'A' used as the column unit, and y the top of the next
  // line in device pixels.
  QPainter& p;
  QPagedPaintDevice& device;
  int h, w, y;
  // 20 pixels are kept free above the viewport's bottom edge.
  int Bottom() const { return p.viewport().height() - 20; }
  void NewPageIfNeeded(int need) {
    // With a viewport height of 3300 and h of 40, a line at y 3250 would reach 3290, past 3280, so
    // a page is started and y becomes h.
    if (y + need > Bottom()) {
      device.newPage();
      y = h;
    }
  }
  // Each line advances y by h plus a quarter, so 50 pixels when h is 40.
  void Line(const QString& text, int x = 0, bool bold = false) {
    NewPageIfNeeded(h);
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
    p.drawText(x, y + h, text);
    f.setBold(false);
    p.setFont(f);
    y += h + h / 4;
  }
  void Pair(const QString& label, const QString& value) {
    NewPageIfNeeded(h);
    // Labels start at 5 and values at 50 character widths, so values line up in one column.
    p.drawText(5 * w, y + h, label);
    p.drawText(50 * w, y + h, value);
    y += h + h / 4;
  }
};

}  // namespace

// Returns false when no kind page is visible, no row is chosen or the painter fails to start;
// WritePdf reads false as nothing to print.
bool TMachineForm::Printeasy(QPagedPaintDevice& device) {
  const auto vp = visiblePage();
  if (!vp) return false;
  const MachineKindPage& pg = page(*vp);
  const int row = pg.StringGridList->currentRow();
  if (row < 0 || row >= pg.StringGridList->rowCount()) return false;
  QPainter p(&device);
  if (!p.isActive()) return false;
  QFont font = pg.StringGridList->font();
  font.setPointSize(10);
  p.setFont(font);
  // Metrics are taken after the 10-point font is set, so all spacing follows that size.
  PageWriter out{p, device, p.fontMetrics().height(), p.fontMetrics().horizontalAdvance(QLatin1Char('A')), 0};
  out.Line(QStringLiteral("ООО \"Кельвора\""), 0, true);
  out.Line(QStringLiteral("Холодильные машины и агрегаты"));
  out.Line(QStringLiteral("Выбранная установка"), 30 * out.w, true);
  out.Line(QStringLiteral("ДАТА И ВРЕМЯ РАСЧЕТА: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  out.Line(QString());
  const QString deg = QStringLiteral(" °C");
  out.Line(QStringLiteral("ИСХОДНЫЕ ДАННЫЕ"), 0, true);
  out.Pair(QStringLiteral("Используемый хладагент"), ComboBoxRef->currentText());
  out.Pair(QStringLiteral("Температура кипения"), EditTevap->text() + deg);
  out.Pair(QStringLiteral("Температура конденсации"), EditTcond->text() + deg);
  out.Pair(QStringLiteral("Температура окружающей среды"), EditTair->text() + deg);
  out.Pair(QStringLiteral("Перегрев"), EditSuperheat->text() + deg);
  out.Pair(QStringLiteral("Переохлаждение"), EditSubcool->text() + deg);
  // Without applied liquid data the chiller section prints fallback texts and an empty inlet
  // temperature.
  if (*vp == MachinePage::Chillers) {
    out.Line(QStringLiteral("ДАННЫЕ ПО ХЛАДОНОСИТЕЛЮ"), 0, true);
    const LiquidApply* l = liquidShown_.get();
    out.Pair(QStringLiteral("Используемая жидкость"), l ? l->liquid : QStringLiteral("Вода"));
    out.Pair(QStringLiteral("Расход"), l ? l->flow : QStringLiteral("не указан"));
    out.Pair(QStringLiteral("Температура хладоносителя на входе"), l ? l->tin + deg : QString());
    out.Pair(QStringLiteral("Температура хладоносителя на выходе"), EditTLiquidOut->text() + deg);
  }
  out.Line(QStringLiteral("ВЫБРАННАЯ УСТАНОВКА"), 0, true);
  // Prints every column of the chosen row under its current heading.
  for (int c = 0; c < pg.StringGridList->columnCount(); ++c)
    out.Pair(pg.StringGridList->horizontalHeaderItem(c)->text(), Cell(pg.StringGridList, row, c));
  if (pg.details) {
    // The chart as on screen, half the page wide, its labels in the paint box's own font size;
    // its grid may reach above the paint box's top, so the whole drawing is placed by its extent.
    const ApplicationChart& chart = pg.details->chart;
    // The extent starts at the paint box's 0 to 300 and widens by each grid line and by each
    // label, allowing 12 pixels above its baseline.
    double top = 0, bottom = 300;
    for (const ChartLine& l : chart.gridLines)
      for (double y : {l.from.y, l.to.y, l.labelAt.y - 12}) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    // The chart's 420-pixel width is scaled to half the viewport; for a 2244-pixel viewport the
    // scale is about 2.67, so a 0 to 300 chart takes about 855 pixels.
    const double scale = p.viewport().width() / 2.0 / 420.0;
    const int height = int((bottom - top + 20) * scale);
    out.NewPageIfNeeded(height);
    p.save();
    // The translation places the chart's highest point at the current y, 5 character widths from
    // the left.
    p.translate(5 * out.w, out.y - top * scale);
    p.scale(scale, scale);
    QFont chartFont = font;
    // A pixel size of 11 is set before scaling, so labels grow with the chart as on screen.
    chartFont.setPixelSize(11);
    p.setFont(chartFont);
    PaintApplicationChart(p, chart);
    p.restore();
    out.y += height + out.h;
  }
  out.Line(QStringLiteral("ТЕХНИЧЕСКИЕ ХАРАКТЕРИСТИКИ"), 0, true);
  for (int r = 0; r < pg.StringGridTech->rowCount(); ++r)
    out.Pair(Cell(pg.StringGridTech, r, 0), Cell(pg.StringGridTech, r, 1));
  // The scope list always starts on a new page, at its top.
  device.newPage();
  out.y = 0;
  out.Line(QStringLiteral("КОМПЛЕКТ ПОСТАВКИ"), 0, true);
  for (const QString& line : pg.MemoScope->toPlainText().split(QLatin1Char('\n'))) out.Line(line, 5 * out.w);
  return true;
}

bool TMachineForm::Printlist(QPagedPaintDevice& device) {
  const auto vp = visiblePage();
  if (!vp) return false;
  const QTableWidget* g = page(*vp).StringGridList;
  // Returns false only when no kind page is visible or the painter fails; an empty list still
  // prints its headings.
  QPainter p(&device);
  if (!p.isActive()) return false;
  p.setFont(g->font());
  const int h = p.fontMetrics().height(), w = p.fontMetrics().horizontalAdvance(QLatin1Char('A'));
  // Column starts in units of the width of 'A'; at most six columns are printed.
  const int columns[] = {5, 25, 35, 45, 55, 65};
  const int pageHeight = p.viewport().height();
  int y = 0;
  // Row -1 prints the headings, and each row then takes two line heights.
  for (int r = -1; r < g->rowCount(); ++r) {
    // A new page is started when the next row would come within 20 pixels of the bottom.
    if (y + 2 * h > pageHeight - 20) {
      device.newPage();
      y = 0;
    }
    for (int c = 0; c < 6 && c < g->columnCount(); ++c) {
      const QString text = r < 0 ? g->horizontalHeaderItem(c)->text() : Cell(g, r, c);
      p.drawText(columns[c] * w, y + h, text);
    }
    y += 2 * h;
  }
  return true;
}

bool TMachineForm::WriteUnitSheetPdf(const QString& path, QString* error) {
  // Both PDF exports go through WritePdf, so a false from the print routine leaves any existing
  // file at path as it was.
  return WritePdf(path, QStringLiteral("Выбранная установка"), [this](QPagedPaintDevice& d) { return Printeasy(d); }, error);
}

bool TMachineForm::WriteListPdf(const QString& path, QString* error) {
  return WritePdf(path, QStringLiteral("Список выбора"), [this](QPagedPaintDevice& d) { return Printlist(d); }, error);
}

void TMachineForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Выбранная установка"));
  QPrintDialog dialog(&printer, this);
  // Printing happens only after the dialog is accepted; the routine's result is not reported.
  if (dialog.exec() == QDialog::Accepted) Printeasy(printer);
}

void TMachineForm::PrintListClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Список выбора"));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) Printlist(printer);
}

namespace {
// Both registered names create the Coolsel mode of the form.
QWidget* MakeMachineForm(AppContext& app) { return new TMachineForm(app, MachineFormMode::Coolsel); }
// Registration happens during static initialisation of this file, so CreateWindow can find both
// names.
const bool kRegistered = RegisterWindow(QStringLiteral("machine"), MakeMachineForm) &&
                         RegisterWindow(QStringLiteral("agregate"), MakeMachineForm);
}  // namespace

}  // namespace coolsel::gui
