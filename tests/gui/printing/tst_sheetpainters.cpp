// The two painters of the printed sheets draw the same pages: the windows' Qt painter and the
// command line's cairo painter (a module loaded on first use) measure the page and the texts
// alike, and pdftotext reads the same lines, page by page, from the PDFs they write of one sheet.
#include <QFontInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "gui/printing/SheetPainter.h"
#include "modules/STEvSheets.h"
#include "modules/SheetPdfCairo.h"
#include "numerics/LazyModule.h"

using namespace coolsel;

namespace {

const std::string kWhen = "13.12.2026 1:40:00";

// The window painter's font as the command line used to print with it: the application's font
// (DejaVu Sans here) at 7 points.
QFont SheetFont(int points) {
  QFont font = QGuiApplication::font();
  font.setPointSize(points);
  return font;
}

// The lines of a PDF as pdftotext lays them out, blanks and the dots between label and value
// taken out; a page break is a line "<page>".
QStringList PdfLines(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("pdftotext failed")};
  QStringList lines;
  for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    while (line.startsWith(QLatin1Char('\f'))) {
      lines << QStringLiteral("<page>");
      line.remove(0, 1);
    }
    line.remove(QLatin1Char(' ')).remove(QLatin1Char('.')).remove(QLatin1Char('\t'));
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

// A sheet with what the layout does: headings, empty lines, a label too long for dots, a value
// wrapped onto further lines, and enough lines for three pages.
Sheet MixedSheet() {
  Sheet s;
  s.Title = "Выбранный сухой охладитель";
  s.Add("Параметр", "Значение");
  s.Add("ИСХОДНЫЕ ДАННЫЕ");
  s.Empty();
  s.Add("Температура на входе°C", "30");
  s.Add("Потери давления в коллекторах, входных и выходных патрубках, кПа и ещё немного", "12,5");
  s.Add("Присоединения",
        "вход и выход жидкости DN 80 PN 16 фланец по ГОСТ 33259, дренаж и воздушник G 1/2, кабельные вводы М25 "
        "на каждом вентиляторе и общий щит управления с частотным преобразователем");
  for (int i = 0; i < 130; ++i) s.Add("Строка " + std::to_string(i), std::to_string(i * 7) + ",5");
  return s;
}

// An evaporator report in English: its own letterhead, a taller title and page marks.
Sheet ReportSheet() {
  TTechar report;
  report.add("Evaporator", "ИТ-120");
  report.add("Capacity, kW", "118.4");
  report.add("np", "");
  for (int i = 0; i < 40; ++i) report.add("Row " + std::to_string(i), std::to_string(i));
  return STEvReportSheet("ИТ-120", report, 1, kWhen);
}

}  // namespace

class TestSheetPainters : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QFontInfo(SheetFont(7)).family() != QStringLiteral("DejaVu Sans"))
      QSKIP("the application font is not DejaVu Sans, the cairo painter's font");
  }

  // Measures and widths are the layout's whole input from the device: equal ones give equal pages.
  void measuresAndWidthsAgree_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("7 pt, the sheets") << 7;
    QTest::newRow("8 pt, the reports") << 8;
    QTest::newRow("11 pt") << 11;
  }
  void measuresAndWidthsAgree() {
    QFETCH(int, points);
    std::string error;
    auto open = reinterpret_cast<SheetPdfDeviceOpen>(LazyModuleSymbol("coolsel-sheetpdf", kSheetPdfDeviceSymbol, error));
    QVERIFY2(open, error.c_str());
    std::unique_ptr<SheetPdfDevice> cairo(open(points, error));
    QVERIFY2(cairo, error.c_str());

    QPdfWriter pdf(QStringLiteral("/dev/null"));
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                  QPageLayout::Millimeter));
    const SheetMeasures q = MeasureSheetPage(pdf, SheetFont(points)), c = cairo->Measures();
    QCOMPARE(c.h, q.h);
    QCOMPARE(c.w, q.w);
    QCOMPARE(c.offX, q.offX);
    QCOMPARE(c.offY, q.offY);
    QCOMPARE(c.W, q.W);
    QCOMPARE(c.P, q.P);

    // The Qt painter's fonts by height: the pixel size from the height of a 100-pixel font.
    QFont probe(SheetFont(points));
    probe.setPixelSize(100);
    const double perPixel = QFontMetrics(probe, &pdf).height() / 100.0;
    for (int height : {q.h, SheetBodyFontHeight(q), int(std::lround(1.5 * q.h)), 9, 250})
      for (const char* text : {"ДАТА И ВРЕМЯ РАСЧЕТА:", "Температура на входе,°C", ".", "AVATAR To Wa",
                               "Dу коллекторов,мм", "info@example.com  www.example.com", "12 345,67"}) {
        QFont f(probe);
        f.setPixelSize(std::max(1, int(std::lround(height / perPixel))));
        // Within one device unit (1/1200 in): the two libraries round the advances' sum apart.
        const int qt = QFontMetrics(f, &pdf).horizontalAdvance(QString::fromUtf8(text));
        QVERIFY2(std::abs(cairo->TextWidth(text, height) - qt) <= 1, text);
      }
  }

  void pdftotextReadsTheSameLines_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("points");
    QTest::newRow("mixed sheet") << 0 << 7;
    QTest::newRow("technical table") << 1 << 7;
    QTest::newRow("evaporator report") << 2 << 8;
  }
  void pdftotextReadsTheSameLines() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(int, which);
    QFETCH(int, points);
    TTechar table;
    for (int i = 0; i < 90; ++i) table.add("Параметр " + std::to_string(i), "Значение " + std::to_string(i));
    table.list[14] = {"Название сухого охладителя", "ДК-1"};
    const Sheet sheet = which == 0 ? MixedSheet() : which == 1 ? TechTableSheet(table, kWhen)
                                                               : ReportSheet();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString qtPdf = dir.filePath(QStringLiteral("qt.pdf")), cairoPdf = dir.filePath(QStringLiteral("cairo.pdf"));
    QString qtError;
    QVERIFY2(WriteSheetPdf(
                 qtPdf, SheetFont(points), [&](const std::string&) { return sheet; }, kWhen, &qtError),
             qPrintable(qtError));
    std::string error;
    QVERIFY2(WriteSheetPdfCairo(cairoPdf.toStdString(), sheet, kWhen, points, error), error.c_str());

    // Qt sets "ffi" and its kin as ligatures; the letters read the same.
    QStringList q = PdfLines(qtPdf);
    const QStringList c = PdfLines(cairoPdf);
    for (QString& line : q)
      line.replace(QChar(0xFB03), QStringLiteral("ffi")).replace(QChar(0xFB04), QStringLiteral("ffl")).replace(QChar(0xFB00), QStringLiteral("ff")).replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    QVERIFY(q.count(QStringLiteral("<page>")) >= 2);
    for (qsizetype i = 0; i < std::min(q.size(), c.size()); ++i)
      QVERIFY2(q[i] == c[i], qPrintable(QStringLiteral("line %1: Qt \"%2\", cairo \"%3\"").arg(i).arg(q[i], c[i])));
    QCOMPARE(c.size(), q.size());
  }

  // The PDF keeps the sheet's title, and a file that cannot be written is reported, the old one kept.
  void titleAndRefusedFile() {
    const Sheet sheet = MixedSheet();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.pdf"));
    std::string error;
    QVERIFY2(WriteSheetPdfCairo(path.toStdString(), sheet, kWhen, 7, error), error.c_str());
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
      QProcess p;
      p.start(QStringLiteral("pdfinfo"), {path});
      QVERIFY(p.waitForFinished(60000));
      const QString info = QString::fromUtf8(p.readAllStandardOutput());
      QVERIFY2(info.contains(QStringLiteral("Выбранный сухой охладитель")), qPrintable(info));
      QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))), qPrintable(info));
    }
    QVERIFY(!WriteSheetPdfCairo(dir.filePath(QStringLiteral("no/such/s.pdf")).toStdString(), sheet, kWhen, 7, error));
    QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("no/such/s.pdf")), error.c_str());
  }
};

QTEST_MAIN(TestSheetPainters)
#include "tst_sheetpainters.moc"
