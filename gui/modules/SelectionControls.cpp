// The controls the selection windows are made of: radio groups and check lists that behave like
// one control, the picture panels with their flat and V-shaped pictures, and the column header
// whose headings wrap. No window state here: each control keeps its own.
#include "gui/modules/SelectionWindowBase.h"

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
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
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

}  // namespace coolsel::gui
