#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "correlations/BoilingChart.h"
#include "gui/shell/Dialogs.h"
#include "gui/shell/TFormCharts.h"
#include "numerics/UnitUtil.h"
#include "properties/RefFile.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

QString Gen(double v) { return QString::fromStdString(FormatGeneral(v, '.')); }

TRef Load(const QString& name) {
  TRef ref;
  std::string error;
  ref.ReadFromFile(std::string(COOLSEL_DATA_ROOT) + "/Refdata/mass" + name.toStdString() + ".ref", error);
  return ref;
}

}  // namespace

class TestFormCharts : public QObject {
  Q_OBJECT

  AppContext app;
  QStringList messages;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());  // numbers are compared as written with a decimal point
    app.dataRoot = QStringLiteral(COOLSEL_DATA_ROOT);
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return QMessageBox::No;
                       }});
  }
  void init() { messages.clear(); }

  void showingListsTheRefrigerantsAndFollowsTheTemperature() {
    TFormCharts form(app);
    QCOMPARE(form.windowTitle(), QStringLiteral("FormCharts"));
    QCOMPARE(form.Button1->text(), QStringLiteral("Строить"));
    QCOMPARE(form.EditMassFlow->text(), QStringLiteral("0,027"));
    QCOMPARE(form.EditDiameter->text(), QStringLiteral("8,5"));
    form.show();
    QStringList expected;
    for (const std::string& n : ListRefrigerants(std::string(COOLSEL_DATA_ROOT) + "/Refdata"))
      expected << QString::fromStdString(n);
    QCOMPARE(expected.size(), 12);
    QCOMPARE(form.ComboBox1->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) QCOMPARE(form.ComboBox1->itemText(i), expected[i]);
    QCOMPARE(form.ComboBox1->currentIndex(), 4);
    const QString name = form.ComboBox1->currentText();
    QCOMPARE(form.EditPressure->text(), Gen(Load(name).VapPressFromT(2)));

    // Typing a temperature rewrites the pressure at once; text that is no number reads as 0.
    form.EditT->setText(QStringLiteral("-10,5"));
    QCOMPARE(form.EditPressure->text(), Gen(Load(name).VapPressFromT(-10.5)));
    form.EditT->setText(QStringLiteral("abc"));
    QCOMPARE(form.EditPressure->text(), Gen(Load(name).VapPressFromT(0)));

    // Another refrigerant: loaded, pressure rewritten.
    const int r717 = form.ComboBox1->findText(QStringLiteral("R717"));
    QVERIFY(r717 >= 0);
    form.EditT->setText(QStringLiteral("2"));
    form.ComboBox1->setCurrentIndex(r717);
    form.ComboBox1Change();
    QCOMPARE(form.EditPressure->text(), Gen(Load(QStringLiteral("R717")).VapPressFromT(2)));
    QVERIFY(messages.isEmpty());
  }

  void buildDrawsTheTwoCurvesAndTheMean() {
    TFormCharts form(app);
    form.show();
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("R134a")));
    form.ComboBox1Change();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(messages.isEmpty());

    const TRef ref = Load(QStringLiteral("R134a"));
    const BoilingChart c = ComputeBoilingChart(ref, BoilingChartInputs{});
    QCOMPARE(form.Series1->count(), 101);
    QCOMPARE(form.Series2->count(), 101);
    QCOMPARE(form.Series3->count(), 2);
    QCOMPARE(form.Series4->count(), 0);
    QCOMPARE(form.Series5->count(), 0);
    QCOMPARE(form.Series6->count(), 0);
    for (int i = 0; i < 101; ++i) {
      QCOMPARE(form.Series1->at(i), QPointF(c.points[i].h, c.points[i].PoolBoilingAlpha));
      QCOMPARE(form.Series2->at(i), QPointF(c.points[i].h, c.points[i].EvapAlpha));
    }
    QCOMPARE(form.Series3->at(0), QPointF(c.hx1, c.EvapAlphaMean));
    QCOMPARE(form.Series3->at(1), QPointF(c.hx2, c.EvapAlphaMean));
    QCOMPARE(form.EditVmin->text(), Gen(c.Vmin));
    QCOMPARE(form.EditV->text(), Gen(c.V));

    // A second build replaces the points rather than adding to them.
    form.EditX1->setText(QStringLiteral("x"));  // not a number: 0.3
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Series2->count(), 101);
    QCOMPARE(form.EditV->text(), Gen(c.V));
  }

  void badDiameterAndMissingRefrigerantAreRefused() {
    TFormCharts form(app);
    form.show();
    form.EditDiameter->setText(QStringLiteral("0"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("диаметр")));
    QCOMPARE(form.Series2->count(), 0);

    // A data root without refrigerants: nothing to load, nothing to draw, a message instead.
    QTemporaryDir dir;
    AppContext empty{dir.path()};
    TFormCharts bare(empty);
    bare.show();
    QCOMPARE(bare.ComboBox1->count(), 0);
    QCOMPARE(bare.EditPressure->text(), QStringLiteral("0"));
    messages.clear();
    QTest::mouseClick(bare.Button1, Qt::LeftButton);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(bare.Series1->count(), 0);

    // A damaged refrigerant file is named; the window keeps going.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Refdata")));
    QFile f(dir.filePath(QStringLiteral("Refdata/massBad.ref")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("damaged");
    f.close();
    messages.clear();
    TFormCharts damaged(empty);
    damaged.show();
    QCOMPARE(damaged.ComboBox1->count(), 1);
    QCOMPARE(damaged.ComboBox1->currentIndex(), 0);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("massBad.ref")));
  }
};

QTEST_MAIN(TestFormCharts)
#include "tst_formcharts.moc"
