// What the machine window's parts share: its captions and choice lists, number texts in the
// locale's format, the machine folder's text files, and the small widgets and PDF writer its
// pages and sheets use. For TMachineForm's own files only.
#pragma once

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
#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"
#include "gui/machines/TMachineForm.h"

namespace coolsel::gui::machineform {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

inline const QString kTitle = QStringLiteral("Подбор агрегатов ООО \"Кельвора\"");
inline const char* const kPageCaptions[] = {"Компрессорно-конденсаторные агрегаты", "Компрессорно-ресиверные",
                                            "Многокомпрессорные", "Водоохлаждающие"};
inline const char* const kMakerNames[] = {"Bock", "Copeland Scroll", "Bitzer", "Copeland Stream"};
inline const char* const kLevelItems[] = {"Все уровни", "Низкотемпературное", "Среднетемпературное",
                                          "Высокотемпературное", "Низко и среднетемпературное", "Высоко и среднетемпературные"};
inline const std::vector<int> kLevelSets[] = {{1, 2, 3}, {1}, {2}, {3}, {1, 2}, {2, 3}};
inline const char* const kLevelTevap[] = {nullptr, "-25", "-10", "10", nullptr, nullptr};
enum LevelItem { kAllLevels = 0,
                 kLow = 1,
                 kMedium = 2,
                 kHigh = 3,
                 kLowMedium = 4 };
inline const std::pair<const char*, MachineRef> kRefs[] = {{"R404A/R507", MachineRef::R404A}, {"R22", MachineRef::R22}, {"R407C", MachineRef::R407C}, {"R134a", MachineRef::R134a}, {"R410A", MachineRef::R410A}};
inline const char* const kExchangers[] = {"Пластинчатый", "Кожухотрубный", "Погружной", "Все"};
inline const QString kBitzerNote = QStringLiteral(
    "Агрегаты на винтовых компрессорах Bitzer рассчитываются с экономайзером !!! \n"
    "Централи на винтовых компрессорах Bitzer рассчитываются с экономайзерами !!! \n"
    "Чиллеры с винтовыми компрессорами рассчитываются с экономайзером !!! ");

inline char Sep() { return SelectionWindowBase::DecimalSep(); }

inline std::optional<double> Num(const QLineEdit* e) {
  double v = 0;
  if (!ParseNumber(e->text().toStdString(), Sep(), v)) return std::nullopt;
  return v;
}

inline QString Shown(double v) { return Q(FormatGeneral(v, Sep())); }
inline QString Fixed2(double v) { return Q(FormatFixed(v, 15, 2, Sep())); }

// A text file of the machine folder: UTF-8 where it is valid, else the catalogue's Windows-1251.
inline QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  const QString utf8 = QString::fromUtf8(bytes);
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return Q(Cp1251ToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

// A widget that paints itself with a function (the chart boxes).
class PaintBox : public QWidget {
 public:
  PaintBox(std::function<void(QPainter&)> paint, QSize size, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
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
inline void DrawUnitPicture(QPainter& p, const QRect& r, int compressors, bool fans) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRect frame = r.adjusted(r.width() / 8, r.height() / 4, -r.width() / 8, -r.height() / 6);
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(200, 210, 225));
  p.drawRect(frame);
  const int cw = frame.width() / (compressors * 2 + 1);
  for (int i = 0; i < compressors; ++i) {
    const QRect c(frame.left() + cw * (2 * i + 1), frame.bottom() - frame.height() / 2, cw, frame.height() / 2 - 4);
    p.setBrush(QColor(120, 140, 170));
    p.drawRoundedRect(c, 4, 4);
  }
  if (fans) {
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

inline QTableWidget* Grid(int columns, QWidget* parent) {
  auto* g = new QTableWidget(0, columns, parent);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  g->setWordWrap(false);
  return g;
}

inline void SetCell(QTableWidget* g, int r, int c, const QString& text) {
  auto* it = g->item(r, c);
  if (!it) g->setItem(r, c, it = new QTableWidgetItem);
  it->setText(text);
}

inline QString Cell(const QTableWidget* g, int r, int c) {
  const auto* it = g->item(r, c);
  return it ? it->text() : QString();
}

// Writes a PDF through `paint` into a temporary file that replaces `path` only when complete.
inline bool WritePdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint,
                     QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("Файл \"%1\" не открывается для записи: %2").arg(path, file.errorString());
    return false;
  }
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(title);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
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

}  // namespace coolsel::gui::machineform
