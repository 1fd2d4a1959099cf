#include "gui/SelectionWindowBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/AppState.h"
#include "gui/Dialogs.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

// --- RadioGroup ---

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(6, 2, 6, 2);
  box->setSpacing(1);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    box->addWidget(b);
  }
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit changed(id);
  });
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int i) {
  if (QAbstractButton* b = group_->button(i)) b->setChecked(true);
}

QRadioButton* RadioGroup::item(int i) const { return static_cast<QRadioButton*>(group_->button(i)); }

// --- CheckListBox ---

CheckListBox::CheckListBox(const QStringList& items, QWidget* parent) : QListWidget(parent) {
  for (const QString& t : items) {
    auto* it = new QListWidgetItem(t, this);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(Qt::Checked);
  }
  setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumWidth(sizeHintForColumn(0) + 2 * frameWidth() + 6);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (!signalsBlocked()) emit clickCheck(row(it));
  });
}

bool CheckListBox::checked(int i) const {
  const QListWidgetItem* it = item(i);
  return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int i, bool on) {
  QListWidgetItem* it = item(i);
  if (!it) return;
  const bool old = blockSignals(true);
  it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  blockSignals(old);
}

void CheckListBox::checkAll() {
  for (int i = 0; i < count(); ++i) setChecked(i, true);
}

// --- PicturePanel ---

PicturePanel::PicturePanel(std::function<void(QPainter&, const QRect&)> painter, QWidget* parent)
    : QFrame(parent), painter_(std::move(painter)) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(3);
  setCursor(Qt::PointingHandCursor);
  setAutoFillBackground(true);
  setMinimumSize(200, 150);
  setOn(true);
}

void PicturePanel::setOn(bool on) {
  QPalette p = palette();
  p.setColor(QPalette::Window, on ? ColorPanelOn : ColorPanelOff);
  setPalette(p);
  update();
}

void PicturePanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture fills the panel inside its bevel.
  const QRect r = rect().adjusted(4, 4, -4, -4);
  if (painter_) painter_(p, r);
}

void PicturePanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QFrame::mouseReleaseEvent(event);
}

// --- WrapHeaderView ---

namespace {

// A heading cut into its pieces: a line may end after a space, an underscore, or a comma that is
// not followed by a digit ("0,5м/с" stays whole).
QStringList HeadingPieces(const QString& text) {
  QStringList pieces;
  QString piece;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    piece += c;
    const bool inNumber = c == QLatin1Char(',') && i + 1 < text.size() && text[i + 1].isDigit();
    if ((c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char(',')) && !inNumber) {
      pieces << piece;
      piece.clear();
    }
  }
  if (!piece.isEmpty()) pieces << piece;
  return pieces;
}

}  // namespace

WrapHeaderView::WrapHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  connect(this, &QHeaderView::sectionResized, this, [this] { UpdateHeight(); });
  connect(this, &QHeaderView::sectionCountChanged, this, [this] { UpdateHeight(); });
}

QString WrapHeaderView::Heading(int section) const {
  return model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();
}

int WrapHeaderView::TextWidth(int width) const {
  return width - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) - 2;
}

int WrapHeaderView::HeightForLines(int lines) const {
  return std::max(lines, 1) * fontMetrics().lineSpacing() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
}

QStringList WrapHeaderView::Wrap(const QString& text, int width) const {
  const QFontMetrics fm = fontMetrics();
  const int room = TextWidth(width);
  QStringList lines;
  QString line;
  for (const QString& piece : HeadingPieces(text)) {
    if (!line.isEmpty() && fm.horizontalAdvance((line + piece).trimmed()) > room) {
      lines << line.trimmed();
      line.clear();
    }
    line += piece;
  }
  if (!line.trimmed().isEmpty() || lines.isEmpty()) lines << line.trimmed();
  return lines;
}

QStringList WrapHeaderView::HeadingLines(int section) const { return Wrap(Heading(section), sectionSize(section)); }

int WrapHeaderView::MinimumWidth(const QString& text) const {
  int widest = 0;
  for (const QString& piece : HeadingPieces(text)) widest = std::max(widest, fontMetrics().horizontalAdvance(piece.trimmed()));
  return widest - TextWidth(0);  // the margins added
}

int WrapHeaderView::WidthForLines(const QString& text, int lines) const {
  int w = MinimumWidth(text);
  const int whole = fontMetrics().horizontalAdvance(text) - TextWidth(0);
  while (w < whole && Wrap(text, w).size() > lines) ++w;
  return w;
}

void WrapHeaderView::UpdateHeight() {
  int lines = 1;
  for (int s = 0; s < count(); ++s)
    if (!isSectionHidden(s)) lines = std::max<int>(lines, int(HeadingLines(s).size()));
  const int h = HeightForLines(lines);
  if (h == height_) return;
  height_ = h;
  updateGeometry();
  emit geometriesChanged();  // the table makes room for the new height
}

QSize WrapHeaderView::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(std::max(s.height(), height_));
  return s;
}

void WrapHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  // The style draws the section with the heading's lines one under the other (a plain header
  // option: the style cuts only the text of the newer option).
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = rect;
  opt.text = Wrap(Heading(logicalIndex), rect.width()).join(QLatin1Char('\n'));
  opt.textAlignment = Qt::AlignCenter;
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

// --- Materials ---

int MaterialByDensity(double density) {
  for (int i = 0; i < 3; ++i)
    if (kCoilMaterials[i].density == density) return i;
  return -1;
}

void FillMaterialCombo(QComboBox* combo) {
  for (const CoilMaterial& m : kCoilMaterials) combo->addItem(QString::fromUtf8(m.name));
}

// --- SelectionWindowBase ---

SelectionWindowBase::SelectionWindowBase(AppContext& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  PageControl = new QTabWidget(this);
  setCentralWidget(PageControl);

  StringGridList = new QTableWidget(0, 0, this);
  gridHeader_ = new WrapHeaderView(StringGridList);
  StringGridList->setHorizontalHeader(gridHeader_);
  StringGridList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridList->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGridList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridList->verticalHeader()->hide();
  StringGridList->verticalHeader()->setDefaultSectionSize(StringGridList->fontMetrics().height() + 8);
  StringGridList->setWordWrap(false);
  StringGridList->installEventFilter(this);
  connect(StringGridList, &QTableWidget::cellClicked, this, [this](int row, int) { ShowResult(row); });
  ButtonPrev = new QPushButton(QStringLiteral("<"), this);
  ButtonNext = new QPushButton(QStringLiteral(">"), this);
  for (QPushButton* b : {ButtonPrev, ButtonNext}) b->setFixedWidth(32);
  connect(ButtonPrev, &QPushButton::clicked, this, [this] { MoveResult(-1); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { MoveResult(1); });
  Label67 = new QLabel(this);
  QFont bold = Label67->font();
  bold.setBold(true);
  Label67->setFont(bold);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ButtonStop = new QPushButton(QStringLiteral("Стоп"), this);
  ButtonStop->setEnabled(false);
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });

  TabTech = new QWidget(this);
  StringGridTechChar = new QTableWidget(0, 2, TabTech);
  StringGridTechChar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridTechChar->verticalHeader()->hide();
  StringGridTechChar->verticalHeader()->setDefaultSectionSize(StringGridTechChar->fontMetrics().height() + 6);
  StringGridTechChar->horizontalHeader()->setStretchLastSection(true);
  StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  StringGridTechChar->setColumnWidth(0, 380);
  (new QVBoxLayout(TabTech))->addWidget(StringGridTechChar);

  TabDrawing = new QWidget(this);
  drawing_ = new QPdfDocument(this);
  WebBrowser1 = new QPdfView(TabDrawing);
  WebBrowser1->setDocument(drawing_);
  WebBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
  WebBrowser1->setZoomMode(QPdfView::ZoomMode::FitInView);
  drawingMissing_ = new QLabel(TabDrawing);
  drawingMissing_->hide();
  auto* dl = new QVBoxLayout(TabDrawing);
  dl->addWidget(drawingMissing_);
  dl->addWidget(WebBrowser1, 1);

  askOpenFile = [this](const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(this, QString(), dir, filter);
  };
  askSaveFile = [this](const QString& dir, const QString& filter, const QString& suffix) {
    return AskSaveFileName(this, dir, filter, suffix);
  };
  askText = [this](const QString& caption, const QString& prompt, QString& text) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
  };
}

SelectionWindowBase::~SelectionWindowBase() { StopRunAndWait(); }

void SelectionWindowBase::StopRunAndWait() {
  if (cancel_) *cancel_ = true;
  // The worker posts its progress to this window: it must be gone before the window is.
  if (runThread_) runThread_->wait();
}

void SelectionWindowBase::ButtonStopClick() {
  if (cancel_) *cancel_ = true;
}

void SelectionWindowBase::SetRunning(bool running) {
  ButtonStop->setEnabled(running);
  ConditionsBox->setEnabled(!running);
  choose_->setEnabled(!running);
  configTab_->setEnabled(!running);
}

void SelectionWindowBase::StartRun(RunWork work, std::function<void(bool cancelled)> finish) {
  if (Running()) return;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  ProgressBar1->setValue(0);
  SetRunning(true);
  runThread_ = QThread::create([this, work = std::move(work), cancel] {
    int shown = -1;
    work(
        [this, &shown](int done, int total) {
          const int percent = total > 0 ? done * 100 / total : 100;
          if (percent == shown) return;
          shown = percent;
          QMetaObject::invokeMethod(this, [this, percent] { ProgressBar1->setValue(percent); }, Qt::QueuedConnection);
        },
        *cancel);
  });
  runThread_->setParent(this);
  connect(runThread_, &QThread::finished, this, [this, finish = std::move(finish), cancel] {
    runThread_->deleteLater();
    runThread_ = nullptr;
    cancel_.reset();
    SetRunning(false);
    if (*cancel) ProgressBar1->setValue(0);
    finish(*cancel);
  });
  runThread_->start();
}

// --- The liquid and the fans ---

// --- The type panels' pictures ---

void DrawFlatUnit(QPainter& p, const QRect& r) {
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

void DrawVUnit(QPainter& p, const QRect& r) {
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


void ToggleTypePanel(const TypePanels& p, CheckListBox* types, int type) {
  QCheckBox* box = type == 0 ? p.FlatBox : p.VBox;
  box->setChecked(!box->isChecked());
  types->setChecked(type, box->isChecked());
  (type == 0 ? p.Flat : p.V)->setOn(box->isChecked());
}

void FollowTypeList(const TypePanels& p, const CheckListBox* types) {
  p.FlatBox->setChecked(types->checked(0));
  p.VBox->setChecked(types->checked(1));
  p.Flat->setOn(p.FlatBox->isChecked());
  p.V->setOn(p.VBox->isChecked());
}

void ModuleCatalogues::Note(const std::string& text) {
  if (std::find(LiquidMessages.begin(), LiquidMessages.end(), text) == LiquidMessages.end()) LiquidMessages.push_back(text);
}

void SelectionWindowBase::UseCatalogues(ModuleCatalogues& c, TLiquid& liquid, TFan& fan, QComboBox* liquidCombo,
                                        QLabel* percentLabel, QLineEdit* percent, QComboBox* fanCombo) {
  catalogues_ = &c;
  liquid_ = &liquid;
  fan_ = &fan;
  liquidCombo_ = liquidCombo;
  percentLabel_ = percentLabel;
  percent_ = percent;
  fanCombo_ = fanCombo;
}

void SelectionWindowBase::LoadCatalogues() {
  ModuleCatalogues& m = *catalogues_;
  std::string error;
  if (liquidCombo_) {
    *liquid_ = TLiquid();
    liquid_->Messages = [c = catalogues_](const std::string& text) { c->Note(text); };
    m.Liquids.clear();
    if (LoadLiquidCatalogue(app_.path(QString::fromLatin1(kLiquidCatalogueFile)).toStdString(), m.Liquids, error) ==
        ReadStatus::Failed)
      ShowMessage(this, Q(error), MsgKind::Error);
    liquidCombo_->clear();
    for (const liq& l : m.Liquids) liquidCombo_->addItem(Q(l.Name));
    liquidCombo_->setCurrentIndex(m.Liquids.empty() ? -1 : 0);
    liquidCombo_->setToolTip(liquidCombo_->currentText());
    ApplyLiquid();
  }

  *fan_ = TFan();
  m.Fans.clear();
  if (ReadFanFile(app_.path(QString::fromLatin1(kFanFileName)).toStdString(), m.Fans, error) == ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
  const QString fanText = fanCombo_->currentIndex() >= 0 ? fanCombo_->currentText() : fanCombo_->placeholderText();
  fanCombo_->clear();
  for (const PropFan& f : m.Fans) fanCombo_->addItem(Q(f.FanName));
  fanCombo_->setCurrentIndex(-1);
  fanCombo_->setPlaceholderText(fanText);
}

const liq* SelectionWindowBase::ChosenLiquid() const {
  if (!catalogues_ || !liquidCombo_) return nullptr;
  const int i = liquidCombo_->currentIndex();
  return i >= 0 && i < int(catalogues_->Liquids.size()) ? &catalogues_->Liquids[std::size_t(i)] : nullptr;
}

void SelectionWindowBase::ApplyLiquid() {
  if (!catalogues_ || !liquidCombo_) return;
  const liq* l = ChosenLiquid();
  const bool solution = l && l->atribute == kLiqSolution;
  if (l) liquid_->SetProp(*l);
  percentLabel_->setVisible(solution);
  percent_->setVisible(solution);
}

void SelectionWindowBase::LiquidComboChange() {
  ApplyLiquid();
  liquidCombo_->setToolTip(liquidCombo_->currentText());
  ChangeInputs();
}

void SelectionWindowBase::ApplyFan() {
  if (!catalogues_) return;
  const int i = fanCombo_->currentIndex();
  if (i >= 0 && i < int(catalogues_->Fans.size())) fan_->Properties = catalogues_->Fans[std::size_t(i)];
}

void SelectionWindowBase::FlushMessages(const std::vector<std::string>& modelMessages) {
  std::vector<std::string> all = modelMessages;
  std::vector<std::string>& pending = catalogues_->LiquidMessages;
  all.insert(all.end(), pending.begin(), pending.end());
  pending.clear();
  for (const std::string& m : all) ShowMessage(this, Q(m));
}

// --- The selection tab ---

ConditionFields SelectionWindowBase::BuildConditions(QWidget* tab, const ConditionDefaults& d) {
  ConditionFields f{};
  f.AmbientLabel = new QLabel(QStringLiteral("Внешние условия"), tab);
  QFont bold = f.AmbientLabel->font();
  bold.setBold(true);
  f.AmbientLabel->setFont(bold);
  f.TAirLabel = new QLabel(QStringLiteral("Т. воздуха,°C"), tab);
  f.HeightLabel = new QLabel(QStringLiteral("Высота, км"), tab);
  f.HumidityLabel = new QLabel(QStringLiteral("Влажность,%"), tab);
  f.TAir = ConditionEdit(Dec(d.tair));
  f.Height = ConditionEdit(Dec(d.height));
  f.Humidity = ConditionEdit(Dec(d.humidity));
  f.ambient = new QGridLayout();
  f.ambient->addWidget(f.AmbientLabel, 0, 0, 1, 2);
  const std::pair<QLabel*, QLineEdit*> ambientRows[] = {
      {f.TAirLabel, f.TAir}, {f.HeightLabel, f.Height}, {f.HumidityLabel, f.Humidity}};
  int row = 1;
  for (auto [label, edit] : ambientRows) {
    f.ambient->addWidget(label, row, 0);
    f.ambient->addWidget(edit, row++, 1);
  }

  f.LiquidBox = new QGroupBox(QStringLiteral("Параметры жидкости"), tab);
  f.Liquid = new QComboBox(f.LiquidBox);
  connect(f.Liquid, &QComboBox::activated, this, [this] { LiquidComboChange(); });
  f.PercentLabel = new QLabel(QStringLiteral("Концентрация, %"), f.LiquidBox);
  f.Percent = NumberEdit(QStringLiteral("0"));
  connect(f.Percent, &QLineEdit::textChanged, this, [this] {
    ApplyLiquid();
    ChangeInputs();
  });
  connect(f.Percent, &QLineEdit::editingFinished, this, [this] { ApplyLiquid(); });
  const char* const captions[] = {"Т. вх. жидк,°C", "Т. вых. жидк,°C", "Расх. жидк. куб.м/ч", "Треб. произв, кВт"};
  auto* grid = new QGridLayout(f.LiquidBox);
  grid->addWidget(f.Liquid, 0, 0, 1, 3);
  grid->addWidget(f.PercentLabel, 1, 0);
  grid->addWidget(f.Percent, 1, 1);
  for (int i = 0; i < 4; ++i) {
    f.Labels[std::size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), f.LiquidBox);
    f.Fields[std::size_t(i)] = ConditionEdit(Dec(d.liquid[std::size_t(i)]), true);
    QRadioButton* b = f.Derived[std::size_t(i)] = new QRadioButton(f.LiquidBox);
    b->setToolTip(QStringLiteral("Вычисляется по остальным трем"));
    connect(b, &QRadioButton::clicked, this, [this, i] { DerivedClick(static_cast<LiquidDerived>(i)); });
    grid->addWidget(f.Labels[std::size_t(i)], i + 2, 0);
    grid->addWidget(f.Fields[std::size_t(i)], i + 2, 1);
    grid->addWidget(b, i + 2, 2);
  }
  f.Derived[1]->setChecked(true);
  f.Fields[1]->setEnabled(false);
  conditions_ = f;
  return f;
}

FilterFields SelectionWindowBase::BuildFilters(QWidget* tab, const QStringList& delivery, int deliveryDefault,
                                               const char* noiseMax, const std::array<const char*, 3>& noiseCaptions) {
  FilterFields f{};
  f.MinPrice = new QCheckBox(QStringLiteral("Мин. цена из диапазона"), tab);
  f.MinPrice->setChecked(true);
  connect(f.MinPrice, &QCheckBox::toggled, this, [this] { ChangeInputs(); });
  f.MinPercent = ConditionEdit(QStringLiteral("90"));
  f.MaxPercent = ConditionEdit(QStringLiteral("150"));
  auto* band = new QHBoxLayout();
  band->addWidget(new QLabel(QStringLiteral("От"), tab));
  band->addWidget(f.MinPercent);
  band->addWidget(new QLabel(QStringLiteral("до"), tab));
  band->addWidget(f.MaxPercent);
  band->addWidget(new QLabel(QStringLiteral("%"), tab));
  f.Range = new RadioGroup(QStringLiteral("показать:"), {QStringLiteral("Все"), QStringLiteral("Из диапазона")}, tab);
  f.Range->setItemIndex(0);
  f.Delivery = new RadioGroup(QStringLiteral("срок поставки"), delivery, tab);
  f.Delivery->setItemIndex(deliveryDefault);
  for (RadioGroup* g : {f.Range, f.Delivery}) connect(g, &RadioGroup::changed, this, [this] { ChangeInputs(); });
  auto* groups = new QHBoxLayout();
  groups->addWidget(f.Range);
  groups->addWidget(f.Delivery);
  f.DP = ConditionEdit(QStringLiteral("100"));
  f.Distance = ConditionEdit(QStringLiteral("10"));
  f.NoiseMax = ConditionEdit(QString::fromLatin1(noiseMax));
  auto* limits = new QGridLayout();
  limits->addWidget(new QLabel(QStringLiteral("Сопр. по жидк., кПа"), tab), 0, 0);
  limits->addWidget(f.DP, 0, 1);
  auto* noise = new QHBoxLayout();
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[0]), tab));
  noise->addWidget(f.Distance);
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[1]), tab));
  noise->addWidget(f.NoiseMax);
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[2]), tab));
  limits->addLayout(noise, 1, 0, 1, 2);
  f.layout = new QVBoxLayout();
  f.layout->setContentsMargins(0, 0, 0, 0);
  f.layout->addWidget(f.MinPrice);
  f.layout->addLayout(band);
  f.layout->addLayout(groups);
  f.layout->addLayout(limits);
  filters_ = f;
  return f;
}

QGridLayout* SelectionWindowBase::CheckListColumns(QWidget* tab, const std::vector<std::pair<const char*, CheckListBox*>>& lists) {
  auto* grid = new QGridLayout();
  int col = 0;
  for (auto [title, list] : lists) {
    grid->addWidget(new QLabel(QString::fromUtf8(title), tab), 0, col);
    grid->addWidget(list, 1, col++, Qt::AlignTop);
  }
  return grid;
}

LiquidDerived SelectionWindowBase::Derived() const {
  for (int i = 0; i < 4; ++i)
    if (conditions_.Derived[std::size_t(i)]->isChecked()) return static_cast<LiquidDerived>(i);
  return LiquidDerived::TLiqOut;
}

void SelectionWindowBase::DerivedClick(LiquidDerived which) {
  ReadInputData();
  for (QLineEdit* e : conditions_.Fields)
    if (e != DerivedField(which)) e->setEnabled(true);
  ChangeInputs();
  DerivedField(which)->setEnabled(false);
}

void SelectionWindowBase::BuildSelectionFrame(QWidget* tab, QLayout* extra, QLayout* lists, QPushButton* choose,
                                              int leftWidth) {
  connect(choose, &QPushButton::clicked, this, [this] { chooseClick(); });
  ConditionsBox = new QWidget(tab);
  auto* conditions = new QVBoxLayout(ConditionsBox);
  conditions->setContentsMargins(0, 0, 0, 0);
  conditions->addLayout(conditions_.ambient);
  conditions_.LiquidBox->setParent(ConditionsBox);
  conditions->addWidget(conditions_.LiquidBox);
  filters_.MinPrice->setParent(ConditionsBox);
  conditions->addLayout(filters_.layout);
  if (extra) conditions->addLayout(extra);
  conditions->addLayout(lists);
  PlaceSelectionFrame(tab, choose, leftWidth);
}

void SelectionWindowBase::PlaceSelectionFrame(QWidget* tab, QPushButton* choose, int leftWidth) {
  choose_ = choose;
  choose->setMinimumHeight(34);
  ButtonStop->setMinimumHeight(34);
  auto* runButtons = new QHBoxLayout();
  runButtons->addWidget(choose, 3);
  runButtons->addWidget(ButtonStop, 1);
  auto* left = new QVBoxLayout();
  left->addWidget(ConditionsBox);
  left->addLayout(runButtons);
  left->addWidget(ProgressBar1);
  left->addStretch(1);
  auto* leftBox = new QWidget(tab);
  leftBox->setLayout(left);
  leftBox->setFixedWidth(leftWidth);

  StringGridList->setParent(tab);
  auto* nav = new QHBoxLayout();
  nav->addWidget(ButtonPrev);
  nav->addWidget(ButtonNext);
  nav->addWidget(Label67, 1);
  nav->addStretch(0);  // keeps the column free to grow while the navigation is hidden
  auto* right = new QVBoxLayout();
  right->addWidget(PanelsBox, 1);
  right->addLayout(nav);
  right->addWidget(StringGridList, 1);

  auto* root = new QHBoxLayout(tab);
  root->addWidget(leftBox);
  root->addLayout(right, 1);
}


TypePanels SelectionWindowBase::BuildTypePanels(QWidget* tab, std::function<void(int)> clicked) {
  PanelsBox = new QWidget(tab);
  TypePanels p{new PicturePanel(DrawFlatUnit, PanelsBox), new PicturePanel(DrawVUnit, PanelsBox), nullptr, nullptr};
  p.Flat->setToolTip(QStringLiteral("Плоский"));
  p.V->setToolTip(QStringLiteral("V-образный"));
  p.FlatBox = new QCheckBox(p.Flat);
  p.VBox = new QCheckBox(p.V);
  for (QCheckBox* c : {p.FlatBox, p.VBox}) {
    c->setChecked(true);
    c->move(8, 8);
    c->hide();
  }
  connect(p.Flat, &PicturePanel::clicked, this, [clicked] { clicked(0); });
  connect(p.V, &PicturePanel::clicked, this, [clicked] { clicked(1); });
  auto* panels = new QHBoxLayout(PanelsBox);
  panels->setContentsMargins(0, 0, 0, 0);
  panels->addWidget(p.Flat);
  panels->addWidget(p.V);
  return p;
}

void SelectionWindowBase::ShowInputState() {
  StringGridList->hide();
  ButtonPrev->hide();
  ButtonNext->hide();
  Label67->hide();
  PageControl->setTabVisible(PageControl->indexOf(TabTech), false);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), false);
  if (PanelsBox) PanelsBox->show();
  ResultsShown(false);
}

void SelectionWindowBase::ShowResultsState() {
  PageControl->setTabVisible(PageControl->indexOf(TabTech), true);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), true);
  StringGridList->show();
  if (PanelsBox) PanelsBox->hide();
  ResultsShown(true);
}

// --- The configuration tab ---

CoilConfigFields SelectionWindowBase::BuildCoilConfig(QWidget* tab, const CoilConfigDefaults& d) {
  configTab_ = tab;
  CoilConfigFields f{};
  auto text = [](const char* t) { return Dec(t); };
  auto caption = [tab](const QString& t) { return new QLabel(t, tab); };
  QWidget* coilBox = nullptr;
  QWidget* ntubeBox = nullptr;
  QWidget* incountBox = nullptr;
  QWidget* nrowsBox = nullptr;
  f.CoilCount = IntegerEdit(text(d.coils), &coilBox, 1);
  f.Dnar = NumberEdit(text(d.dnar));
  f.WallThick = NumberEdit(text(d.wall));
  for (QLineEdit* e : {f.Dnar, f.WallThick})
    connect(e, &QLineEdit::textChanged, e, [e] {
      std::string t = e->text().toStdString();
      FixDecimalSeparator(t, DecimalSep());
      if (Q(t) != e->text()) e->setText(Q(t));
    });
  f.Ntube = IntegerEdit(text(d.ntube), &ntubeBox, 1);
  f.InCount = IntegerEdit(text(d.incount), &incountBox, 1);
  f.Nrows = IntegerEdit(text(d.nrows), &nrowsBox, 1);
  f.FinLength = NumberEdit(text(d.finLength));
  f.Sd = NumberEdit(text(d.sd));
  f.Sf = NumberEdit(text(d.sf));
  f.Arrangement = new RadioGroup(QStringLiteral("Расположение пучков"), {QStringLiteral("Шахматное"), QStringLiteral("Коридорное")}, tab);
  f.Arrangement->setItemIndex(d.arrangement);
  f.TubeMaterial = new QComboBox(tab);
  f.FinMaterial = new QComboBox(tab);
  FillMaterialCombo(f.TubeMaterial);
  FillMaterialCombo(f.FinMaterial);
  f.TubeMaterial->setCurrentIndex(0);
  f.FinMaterial->setCurrentIndex(1);
  f.FinStep = NumberEdit(text(d.finStep));
  f.FinThick = NumberEdit(text(d.finThick));
  f.LamelType = new QComboBox(tab);
  f.LamelType->addItems({QStringLiteral("Плоская ламель"), QStringLiteral("Волнистая тип1"), QStringLiteral("Просечная тип1")});
  f.LamelType->setCurrentIndex(d.lamelType);
  f.CollDiam = NumberEdit(text(d.collDiam));
  f.NozzleDiam = NumberEdit(text(d.nozzleDiam));
  f.Inlets = IntegerEdit(text(d.inlets));

  f.geometry = new QGridLayout();
  int r = 0;
  auto addRow = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
    f.geometry->addWidget(caption(label), r, 0);
    f.geometry->addWidget(a, r, 1);
    if (b) f.geometry->addWidget(b, r, 2);
    ++r;
  };
  addRow(QStringLiteral("Количество койлов, шт"), coilBox);
  addRow(QStringLiteral("Нар. диам. трубок, мм"), f.Dnar);
  addRow(QStringLiteral("Толщ. стенки трубки, мм"), f.WallThick);
  addRow(QStringLiteral("Трубок в ряду, шт"), ntubeBox);
  addRow(QStringLiteral("Количество заходов"), incountBox);
  addRow(QStringLiteral("Количество рядов"), nrowsBox);
  addRow(QStringLiteral("Длина оребренной части, мм"), f.FinLength);
  addRow(QStringLiteral("Шаг по глубине Х фронту, мм"), f.Sd, f.Sf);
  f.geometry->addWidget(f.Arrangement, r++, 0, 1, 3);
  addRow(QStringLiteral("Материал трубок"), f.TubeMaterial);
  addRow(QStringLiteral("Материал ламелей"), f.FinMaterial);
  addRow(QStringLiteral("Шаг/толщина ламелей, мм"), f.FinStep, f.FinThick);
  addRow(QStringLiteral("Тип ламелей"), f.LamelType);
  addRow(QStringLiteral("Диаметр коллектора, мм"), f.CollDiam);
  addRow(QStringLiteral("Диаметр входа/выхода, мм"), f.NozzleDiam);
  addRow(QStringLiteral("Количество входов"), f.Inlets);
  f.geometry->setRowStretch(r, 1);

  f.AirFlowType =
      new RadioGroup(QStringLiteral("Тип расхода"), {QStringLiteral("Расход на входе"), QStringLiteral("Вентиляторы")}, tab);
  f.AirFlow = NumberEdit(text(d.airFlow));
  f.Fan = new QComboBox(tab);
  f.Fan->setMinimumWidth(200);
  connect(f.Fan, &QComboBox::activated, this, [this] { ApplyFan(); });
  f.FanCount = IntegerEdit(QStringLiteral("1"), &f.FanCountBox, 1);

  f.Price = NumberEdit(QStringLiteral("0"));
  f.MassFanCoil = NumberEdit(QString());
  f.MassFanCoil->setReadOnly(true);
  f.MassFull = NumberEdit(QString());
  f.Noise = NumberEdit(QString());
  f.Dimensions = new QLineEdit(tab);
  f.Connections = new QLineEdit(tab);
  f.Power = NumberEdit(QString());
  f.Volume = NumberEdit(QString());
  f.Surface = NumberEdit(QString());
  // A change of these copies the typed input power into the configured design.
  for (QLineEdit* e : {f.Power, f.Volume, f.Surface})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (FanCoilProperty* c = CurrentDesign()) c->CoilPower = Num(config_.Power->text());
    });

  f.air = new QGridLayout();
  r = 0;
  f.air->addWidget(f.AirFlowType, r++, 0, 1, 2);
  f.air->addWidget(caption(QStringLiteral("Расх. возд. куб.м/ч")), r, 0);
  f.air->addWidget(f.AirFlow, r++, 1);
  f.air->addWidget(caption(QStringLiteral("Вентилятор")), r, 0);
  f.air->addWidget(f.Fan, r++, 1);
  f.air->addWidget(caption(QStringLiteral("Количество вентиляторов")), r, 0);
  f.air->addWidget(f.FanCountBox, r++, 1);
  f.data = new QGroupBox(QStringLiteral("Данные не влияющие на расчет"), tab);
  f.dataGrid = new QGridLayout(f.data);
  const std::pair<const char*, QLineEdit*> dataRows[] = {{"Цена, евро", f.Price},
                                                         {"Масса койлов с вентиляторами, кг", f.MassFanCoil},
                                                         {"Масса полная, кг", f.MassFull},
                                                         {"Уровень шума, дБа", f.Noise},
                                                         {"Размеры, мм", f.Dimensions},
                                                         {"Присоединения", f.Connections},
                                                         {"Потребляемая мощность, кВт", f.Power},
                                                         {"Внутренний объем, л", f.Volume},
                                                         {"Площадь поверхности, кв.м", f.Surface}};
  int dr = 0;
  for (auto [label, e] : dataRows) {
    f.dataGrid->addWidget(new QLabel(QString::fromUtf8(label), f.data), dr, 0);
    f.dataGrid->addWidget(e, dr++, 1, 1, 2);
  }
  f.air->addWidget(f.data, r++, 0, 1, 2);
  f.air->setRowStretch(r, 1);

  f.List = new QComboBox(tab);
  f.List->setPlaceholderText(QString::fromUtf8(d.listText));
  f.List->setToolTip(QString::fromUtf8(d.listHint));
  f.List->setMinimumWidth(240);
  f.Calc = new QPushButton(QStringLiteral("Расчет"), tab);
  f.Save = new QPushButton(QStringLiteral("Сохранить"), tab);
  f.PrintWorking = new QPushButton(QStringLiteral("Пром распечатка"), tab);
  f.PrintCustomer = new QPushButton(QStringLiteral("Печать расчета"), tab);
  f.PrintCustomer->setEnabled(false);

  auto result = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    return e;
  };
  f.Capacity = result();
  f.TLiqOut = result();
  f.TAirOut = result();
  f.DpLiq = result();
  f.DpHead = result();
  f.DpAir = result();
  f.Reynolds = result();
  f.Pressure = result();
  f.Density = result();
  f.HeatCapacity = result();
  f.DinVisc = result();
  f.ThermoCond = result();
  f.results = new QGroupBox(QStringLiteral("Результаты расчета"), tab);
  f.resultGrid = new QGridLayout(f.results);
  const std::pair<const char*, QLineEdit*> resultRows[] = {{"Производительность, кВт", f.Capacity},
                                                           {"Т. вых. жидкости, °C", f.TLiqOut},
                                                           {"Т. вых. воздуха, °C", f.TAirOut},
                                                           {"Сопр. по жидкости, кПа", f.DpLiq},
                                                           {"в т.ч. коллекторов, кПа", f.DpHead},
                                                           {"Сопр. по воздуху, Па", f.DpAir},
                                                           {"Число Рейнольдса", f.Reynolds},
                                                           {"Атм. давление, Па", f.Pressure},
                                                           {"Плотность, кг/куб.м", f.Density},
                                                           {"Теплоемкость, Дж/(кг*К)", f.HeatCapacity},
                                                           {"Дин. вязкость, сП", f.DinVisc},
                                                           {"Теплопроводность, Вт/(м*К)", f.ThermoCond}};
  int rr = 0;
  for (auto [label, e] : resultRows) {
    f.resultGrid->addWidget(new QLabel(QString::fromUtf8(label), f.results), rr, 0);
    f.resultGrid->addWidget(e, rr++, 1);
  }
  f.actions = new QVBoxLayout();
  f.actions->addWidget(f.List);
  auto* buttons = new QGridLayout();
  buttons->addWidget(f.Calc, 0, 0);
  buttons->addWidget(f.Save, 0, 1);
  buttons->addWidget(f.PrintWorking, 1, 0);
  buttons->addWidget(f.PrintCustomer, 1, 1);
  f.actions->addLayout(buttons);
  f.actions->addWidget(f.results);
  f.actions->addStretch(1);

  auto* root = new QHBoxLayout(tab);
  root->addLayout(f.geometry, 3);
  root->addLayout(f.air, 3);
  root->addLayout(f.actions, 3);

  config_ = f;
  connect(f.AirFlowType, &RadioGroup::changed, this, [this] { AirFlowTypeClick(); });
  f.AirFlowType->setItemIndex(0);
  return f;
}

void SelectionWindowBase::ShowSingleCapacity(const SingleCapacity& r, LiquidDerived which, int outletDigits) {
  const CoilConfigFields& f = config_;
  if (which == LiquidDerived::Duty) return;  // no capacity call: the results stay as they were
  f.Capacity->setText(Fixed(r.Capacity / 1000, which == LiquidDerived::TLiqOut ? outletDigits : 1, 4));
  f.TLiqOut->setText(Fixed(r.tliqoutlet, 1, 4));
  const double rated = which == LiquidDerived::TLiqOut ? r.tliqoutlet
                       : which == LiquidDerived::Flow  ? r.LiqVolFlow * 3600
                                                       : r.tliqinlet;
  DerivedField(which)->setText(Fixed(rated, 1, 4));
  if (r.CapacityCalled && r.Code != kCoilOk) ShowMessage(this, Q(r.Message));
}

void SelectionWindowBase::AirFlowTypeClick() {
  const CoilConfigFields& f = config_;
  const bool fans = f.AirFlowType->itemIndex() == 1;
  f.FanCount->setEnabled(fans);
  f.FanCountBox->setEnabled(fans);
  f.Fan->setEnabled(fans);
  if (!fans) {
    f.Fan->setCurrentIndex(-1);
    f.Fan->setPlaceholderText(QStringLiteral("По расходу"));
  }
}

bool SelectionWindowBase::ReadCoilBlock(Geometry& g, double& collDiam, double& nozzleDiam, int32_t& inlets) {
  const CoilConfigFields& f = config_;
  double coll = 0, nozzle = 0;
  int n = 0;
  if (!RequiredNumber(f.CollDiam, coll) || !RequiredNumber(f.NozzleDiam, nozzle) || !RequiredInteger(f.Inlets, n)) return false;
  collDiam = coll / 1000;
  nozzleDiam = nozzle / 1000;
  inlets = n;
  auto whole = [](QLineEdit* e) { return int32_t(std::nearbyint(Num(e->text()))); };
  g.Sdx = Num(f.Sd->text()) / 1000;
  g.Sfx = Num(f.Sf->text()) / 1000;
  g.Nrowsx = whole(f.Nrows);
  g.Ntubex = whole(f.Ntube);
  g.InCountX = whole(f.InCount);
  g.FinLengthx = Num(f.FinLength->text()) / 1000;
  g.FinStepX = Num(f.FinStep->text()) / 1000;
  g.DnarX = Num(f.Dnar->text()) / 1000;
  g.WallTickX = Num(f.WallThick->text()) / 1000;
  g.TicknessLamX = Num(f.FinThick->text()) / 1000;
  g.Configurationx = f.Arrangement->itemIndex();
  g.LamelTypex = f.LamelType->currentIndex();
  const CoilMaterial& tube = kCoilMaterials[std::clamp(f.TubeMaterial->currentIndex(), 0, 2)];
  const CoilMaterial& fin = kCoilMaterials[std::clamp(f.FinMaterial->currentIndex(), 0, 2)];
  g.ThermocondTr = tube.conductivity;
  g.DensityTr = tube.density;
  g.ThermocondLam = fin.conductivity;
  g.DensityLam = fin.density;
  return true;
}

void SelectionWindowBase::ShowCoilDesign(const LiquidCoilProperty& d) {
  ShowFanCoilDesign(d);
  const CoilConfigFields& f = config_;
  f.CollDiam->setText(General(d.DiamColl * 1000));
  f.NozzleDiam->setText(General(d.DiamInOutlet * 1000));
  f.Inlets->setText(QString::number(d.InletNumber));
}

void SelectionWindowBase::ShowFanCoilDesign(const FanCoilProperty& d) {
  const CoilConfigFields& f = config_;
  const Geometry& g = d.Geom;
  f.CoilCount->setText(QString::number(d.CoilNumber));
  f.Dnar->setText(Fixed(g.DnarX * 1000, 3));
  f.WallThick->setText(Fixed(g.WallTickX * 1000, 3));
  f.Ntube->setText(QString::number(g.Ntubex));
  f.InCount->setText(QString::number(g.InCountX));
  f.Nrows->setText(QString::number(g.Nrowsx));
  f.FinLength->setText(Fixed(g.FinLengthx * 1000, 0));
  f.Sd->setText(Fixed(g.Sdx * 1000, 2));
  f.Sf->setText(Fixed(g.Sfx * 1000, 2));
  f.FinStep->setText(Fixed(g.FinStepX * 1000, 2));
  f.FinThick->setText(Fixed(g.TicknessLamX * 1000, 2));
  f.LamelType->setCurrentIndex(g.LamelTypex);
  f.Arrangement->setItemIndex(g.Configurationx);
  f.AirFlowType->setItemIndex(d.AirMethod != kAirFlowGiven ? 1 : 0);
  f.MassFanCoil->setText(Fixed(d.massadd1, 2));
  f.MassFull->setText(Fixed(d.massadd2, 2));
  f.Noise->setText(General(d.NoiseLevel));
  f.Dimensions->setText(Q(d.Dimentions));
  f.Connections->setText(Q(d.InOutDimentions));
  f.Price->setText(Fixed(d.Price, 2));
  if (d.AirMethod != kAirFlowGiven) {
    f.FanCount->setEnabled(true);
    f.FanCount->setText(QString::number(d.FanNumber));
    int item = -1;
    for (int i = 0; i < f.Fan->count(); ++i)
      if (f.Fan->itemText(i) == Q(d.FanProp.FanName)) item = i;
    f.Fan->setCurrentIndex(item);
    f.Fan->setPlaceholderText(Q(d.FanProp.FanName));
    ApplyFan();
  } else {
    f.FanCount->setEnabled(false);
    f.AirFlow->setText(QString::number(static_cast<long long>(std::nearbyint(d.AirFlowx * 3600))));
    f.Power->setText(General(d.CoilPower));
    f.Fan->setCurrentIndex(-1);
  }
  if (const int tube = MaterialByDensity(g.DensityTr); tube >= 0) f.TubeMaterial->setCurrentIndex(tube);
  if (const int fin = MaterialByDensity(g.DensityLam); fin >= 0) f.FinMaterial->setCurrentIndex(fin);
}

void SelectionWindowBase::OpenWindow(const QString& name, QPointer<QWidget>& window) {
  if (!window) {
    window = CreateWindow(name, app_);
    if (!window) return;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

char SelectionWindowBase::DecimalSep() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

std::optional<double> SelectionWindowBase::NumOpt(const QString& text) {
  double v = 0;
  if (!ParseNumber(text.toStdString(), DecimalSep(), v)) return std::nullopt;
  return v;
}

QString SelectionWindowBase::Fixed(double v, int digits, int precision) {
  return Q(FormatFixed(v, precision, digits, DecimalSep()));
}

QString SelectionWindowBase::General(double v) { return Q(FormatGeneral(v, DecimalSep())); }

QString SelectionWindowBase::Dec(const char* text) {
  QString s = QString::fromLatin1(text);
  s.replace(QLatin1Char('.'), QLatin1Char(DecimalSep()));
  return s;
}

bool SelectionWindowBase::RequiredNumber(QLineEdit* field, double& out) {
  if (const auto v = NumOpt(field->text())) {
    out = *v;
    return true;
  }
  ShowMessage(this, QStringLiteral("\"%1\" — недопустимое число").arg(field->text()), MsgKind::Error);
  return false;
}

bool SelectionWindowBase::RequiredInteger(QLineEdit* field, int& out) {
  bool ok = false;
  const int v = field->text().trimmed().toInt(&ok);
  if (ok) {
    out = v;
    return true;
  }
  ShowMessage(this, QStringLiteral("\"%1\" — недопустимое целое число").arg(field->text()), MsgKind::Error);
  return false;
}

QLineEdit* SelectionWindowBase::NumberEdit(const QString& text) {
  auto* e = new QLineEdit(text, this);
  connect(e, &QLineEdit::editingFinished, e, [e] {
    std::string t = e->text().toStdString();
    FixDecimalSeparator(t, DecimalSep());
    if (Q(t) != e->text()) e->setText(Q(t));
  });
  return e;
}

QLineEdit* SelectionWindowBase::ConditionEdit(const QString& text, bool runsChangeOnLeave) {
  QLineEdit* e = NumberEdit(text);
  connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });
  if (runsChangeOnLeave) connect(e, &QLineEdit::editingFinished, this, [this] { ChangeInputs(); });
  return e;
}

QLineEdit* SelectionWindowBase::IntegerEdit(const QString& text, QWidget** box, int minimum, int maximum,
                                            std::function<void()> stepped) {
  auto* e = new QLineEdit(text, this);
  connect(e, &QLineEdit::editingFinished, e, [e] {
    const QString t = QString::number(static_cast<long long>(std::nearbyint(Num(e->text()))));
    if (t != e->text()) e->setText(t);
  });
  if (box) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(e);
    for (int step : {-1, 1}) {
      auto* b = new QToolButton(w);
      b->setArrowType(step < 0 ? Qt::DownArrow : Qt::UpArrow);
      b->setAutoRepeat(true);
      connect(b, &QToolButton::clicked, e, [e, step, minimum, maximum, stepped] {
        const long long v = std::clamp<long long>(static_cast<long long>(std::nearbyint(Num(e->text()))) + step,
                                                  minimum, maximum);
        e->setText(QString::number(v));
        if (stepped) stepped();
      });
      h->addWidget(b);
    }
    *box = w;
  }
  return e;
}

void SelectionWindowBase::SelectResultRow(int row) {
  if (row < 0 || row >= StringGridList->rowCount()) return;
  StringGridList->selectRow(row);
  StringGridList->setCurrentCell(row, 0);
  ShowResult(row);
}

void SelectionWindowBase::MoveResult(int delta) {
  const int n = StringGridList->rowCount();
  if (n == 0) return;
  const int row = std::clamp(StringGridList->currentRow() + delta, 0, n - 1);
  SelectResultRow(row);
}

void SelectionWindowBase::FillTechTable(const TTechar& table, int rows) {
  StringGridTechChar->clearContents();
  StringGridTechChar->setRowCount(rows);
  for (int r = 0; r < rows && r < table.len(); ++r) {
    const TecharString line = table.getString(r);
    StringGridTechChar->setItem(r, 0, new QTableWidgetItem(Q(line.parameter)));
    StringGridTechChar->setItem(r, 1, new QTableWidgetItem(Q(line.value)));
  }
}

void SelectionWindowBase::ShowDrawing(const QString& path, const QString& fallback) {
  drawingPath_ = path.isEmpty() ? fallback : path;
  drawing_->close();
  const bool loaded = QFileInfo::exists(drawingPath_) && drawing_->load(drawingPath_) == QPdfDocument::Error::None;
  drawingMissing_->setVisible(!loaded);
  drawingMissing_->setText(QStringLiteral("Чертеж не найден: %1").arg(QDir::toNativeSeparators(drawingPath_)));
}

TTechar SelectionWindowBase::ShownTechTable() const {
  TTechar table;
  auto text = [this](int r, int c) {
    const QTableWidgetItem* item = StringGridTechChar->item(r, c);
    return item ? item->text().toStdString() : std::string();
  };
  for (int r = 0; r < StringGridTechChar->rowCount(); ++r) table.add(text(r, 0), text(r, 1));
  return table;
}

void SelectionWindowBase::KeepResultColumnProportions() {
  st1ColWidths.assign(std::size_t(StringGridList->columnCount()), 0);
  for (int c = 0; c < StringGridList->columnCount(); ++c) st1ColWidths[std::size_t(c)] = StringGridList->columnWidth(c);
}

void SelectionWindowBase::SetResultHeadings(const QStringList& headings, int firstWidth) {
  headings_ = headings;
  StringGridList->setColumnCount(int(headings.size()));
  StringGridList->setHorizontalHeaderLabels(headings);
  for (int c = 0; c < int(headings.size()); ++c)
    StringGridList->setColumnWidth(c, std::max(c == 0 ? firstWidth : 60, gridHeader_->WidthForLines(headings[c], 2)));
  KeepResultColumnProportions();
}

bool SelectionWindowBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGridList && event->type() == QEvent::Resize && !st1ColWidths.empty()) {
    const intmass w = SetColWidthsProportional(st1ColWidths, StringGridList->columnCount(),
                                               StringGridList->viewport()->width());
    // A narrow grid keeps every piece of a heading whole (and scrolls) rather than cut it; the
    // pixels the rounding adds come off the first column, so the last one is not cut either.
    std::vector<int> width(w.begin(), w.end());
    int excess = -StringGridList->viewport()->width();
    for (int c = 0; c < int(width.size()); ++c) {
      const int least = c < int(headings_.size()) ? gridHeader_->MinimumWidth(headings_[c]) : 0;
      width[std::size_t(c)] = std::max(width[std::size_t(c)], least);
      excess += width[std::size_t(c)];
    }
    if (excess > 0 && !width.empty() && !headings_.isEmpty())
      width[0] = std::max(gridHeader_->MinimumWidth(headings_[0]), width[0] - excess);
    for (int c = 0; c < int(width.size()); ++c) StringGridList->setColumnWidth(c, width[std::size_t(c)]);
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace coolsel::gui
