// Painting the dry-cooler sheets on a real paged device: the measures come from the page and the
// font, a long technical table runs onto further pages of one document with its title, and
// Cancel in the print dialog prints nothing.
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QPdfWriter>
#include <QTimer>
#include <QtTest>

#include "gui/printing/DrycoolerSheets.h"

using namespace coolsel;

class TestDrycoolerSheets : public QObject {
  Q_OBJECT

 private:
  static void A4(QPdfWriter& pdf, double marginMm) {
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
  }
  static int Pages(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
  }

 private slots:
  void measuresFollowThePageAndTheFont() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    A4(pdf, 5);
    QFont font;
    font.setPointSize(8);
    const SheetMeasures m = MeasureSheetPage(pdf, font);
    QCOMPARE(m.W, 4958);               // A4 is 595 points wide: 4958 pixels at 600 dpi
    QVERIFY(qAbs(m.offX - 118) <= 1);  // 5 mm
    QCOMPARE(m.offY, m.offX);
    QVERIFY(qAbs(m.P - (7017 - 2 * 118)) <= 3);  // 842 points less the two margins
    QVERIFY(m.h > 50 && m.h < 100);              // an 8-point line is about 67 pixels at 600 dpi
    QVERIFY(m.w > 20 && m.w < m.h);
  }

  void longTableRunsOntoFurtherPages() {
    DCSheetData data;
    for (int i = 0; i < 150; ++i) data.TechTable.add("Строка " + std::to_string(i), std::to_string(i));
    data.TechTable.list[14] = {"Название сухого охладителя", "ДК-1"};
    data.DateTime = "13.12.2026 1:40:00";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QFont font;
    font.setPointSize(8);
    int expected = 0;
    {
      QPdfWriter pdf(&buffer);
      A4(pdf, 5);
      const SheetMeasures m = MeasureSheetPage(pdf, font);
      expected = int(LayoutSheet(DCSheetContent(DCSheetKind::Table, data), m, RussianLetterhead(),
                                 data.DateTime, [](const std::string&, int) { return 0; })
                         .pages.size());
      QVERIFY(PaintDrycoolerSheet(pdf, font, DCSheetKind::Table, data));
      // The fourth letter of the word is a Latin c.
      QCOMPARE(pdf.title(), QString::fromUtf8("ДК-1 рас"
                                              "c"
                                              "читано 13.12.2026 1:40:00"));
    }
    QVERIFY(expected >= 3);
    QCOMPARE(Pages(buffer.data()), expected);
  }

  void cancelPrintsNothing() {
    DCSheetData data;
    QTimer::singleShot(200, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    QVERIFY(!PrintDrycoolerSheet(nullptr, DCSheetKind::Customer, data, QFont()));
  }
};

QTEST_MAIN(TestDrycoolerSheets)
#include "tst_drycoolersheets.moc"
