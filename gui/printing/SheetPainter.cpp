// Painting a laid-out sheet on a printer or a PDF file.
#include "gui/printing/SheetPainter.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>

namespace coolsel {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Fonts of the print by their height in device pixels (ascent + descent), all of the family and
// style of the window's font.
class SheetFonts {
 public:
  SheetFonts(QPagedPaintDevice& device, const QFont& base) : device_(device), base_(base) {
    QFont probe(base_);
    probe.setPixelSize(100);
    const int h = QFontMetrics(probe, &device_).height();
    heightPerPixel_ = h > 0 ? h / 100.0 : 1.0;
  }

  const QFont& font(int height) {
    auto it = cache_.find(height);
    if (it == cache_.end()) {
      QFont f(base_);
      f.setPixelSize(std::max(1, int(std::lround(height / heightPerPixel_))));
      it = cache_.insert(height, f);
    }
    return *it;
  }
  int width(const std::string& text, int height) {
    return QFontMetrics(font(height), &device_).horizontalAdvance(Q(text));
  }

 private:
  QPagedPaintDevice& device_;
  QFont base_;
  double heightPerPixel_ = 1;
  QMap<int, QFont> cache_;
};

QColor Colour(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

std::string CurrentSheetDateTime() {
  return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

SheetMeasures MeasureSheetPage(QPagedPaintDevice& device, const QFont& font) {
  SheetMeasures m;
  const QFontMetrics fm(font, &device);
  m.h = fm.height();
  m.w = fm.horizontalAdvance(QLatin1Char('A'));
  const int dpi = device.logicalDpiX();
  const QPageLayout layout = device.pageLayout();
  const QRect full = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  m.offX = paint.left();
  m.offY = paint.top();
  m.W = full.width();
  m.P = paint.height();
  return m;
}

bool PaintSheet(QPagedPaintDevice& device, const QFont& font, const SheetContent& content,
                const std::string& dateTime) {
  const std::string when = dateTime.empty() ? CurrentSheetDateTime() : dateTime;
  const Sheet sheet = content(when);
  // The title names the spooled document; it must be set before painting begins.
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setDocName(Q(sheet.Title));
  if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) pdf->setTitle(Q(sheet.Title));

  const SheetMeasures m = MeasureSheetPage(device, font);
  SheetFonts fonts(device, font);
  const SheetLayout layout = LayoutSheet(sheet, m, RussianLetterhead(), when,
                                         [&](const std::string& t, int h) { return fonts.width(t, h); });

  QPainter p;
  if (!p.begin(&device)) return false;
  p.setBrush(Qt::white);
  bool first = true;
  for (const SheetPage& page : layout.pages) {
    if (!first && !device.newPage()) {
      p.end();
      return false;
    }
    first = false;
    for (const SheetSegment& s : page.segments) {
      p.setPen(QPen(Colour(s.rgb), s.pen));
      p.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
    for (const SheetText& t : page.texts) {
      const QFont& f = fonts.font(t.fontHeight);
      p.setFont(f);
      p.setPen(Colour(t.rgb));
      p.drawText(t.x, t.y + QFontMetrics(f, &device).ascent(), Q(t.text));
    }
  }
  return p.end();
}

bool WriteSheetPdf(const QString& path, const QFont& font, const SheetContent& content,
                   const std::string& dateTime, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("не удалось создать файл \"%1\": %2").arg(path, file.errorString());
    return false;
  }
  bool painted = false;
  {
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("coolsel"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    painted = PaintSheet(pdf, font, content, dateTime);
  }
  if (!painted) {
    file.cancelWriting();
    if (error) *error = QStringLiteral("не удалось нарисовать лист в файле \"%1\"").arg(path);
    return false;
  }
  if (!file.commit()) {
    if (error) *error = QStringLiteral("не удалось записать файл \"%1\": %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool PrintSheet(QWidget* parent, const SheetContent& content, const QFont& font,
                const std::string& dateTime) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return PaintSheet(printer, font, content, dateTime);
}

}  // namespace coolsel
