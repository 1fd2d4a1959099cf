#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/shell/Dialogs.h"
#include "gui/properties/TFormRefrigerant.h"
#include "numerics/UnitUtil.h"
#include "properties/RefFile.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
QString Num(double v) { return QString::fromStdString(FormatGeneral(v, '.')); }
QString Book(const QString& ref, const QString& file) {
  return QStringLiteral(COOLSEL_TEST_DATA "/../../data-src/refrigerants/") + ref + QLatin1Char('/') + file;
}

}  // namespace

class TestFormRefrigerant : public QObject {
  Q_OBJECT

  AppContext demo{QStringLiteral(COOLSEL_DATA_ROOT)};
  QStringList messages;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; }});
  }
  void init() { messages.clear(); }

  // The list of the data root, the first entry selected but nothing loaded until chosen.
  void listAndCaptions() {
    TFormRefrigerant w(demo);
    QCOMPARE(w.windowTitle(), QStringLiteral("Загрузка свойств хладагента"));
    QCOMPARE(w.Button1->text(), QStringLiteral("Загрузка фреона"));
    QCOMPARE(w.Button3->text(), QStringLiteral("выгрузка фреона"));
    QCOMPARE(w.Button5->text(), QStringLiteral("строить график"));
    QCOMPARE(w.TbubbleFromP->text(), QStringLiteral("Tbubble(P)"));
    QCOMPARE(Cell(w.StringGridSpecifity, 0, 1), QStringLiteral("линия жидкости"));
    QCOMPARE(Cell(w.StringGridSpecifity, 5, 0), QStringLiteral("энтальпия"));
    QStringList names;
    for (int i = 0; i < w.ComboBox1->count(); ++i) names << w.ComboBox1->itemText(i);
    QCOMPARE(names.size(), 12);
    QVERIFY(names.contains(QStringLiteral("R134a")));
    QVERIFY(names.contains(QStringLiteral("R1234ze(E)")));
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
    QVERIFY(w.Ref.Empty());
    QCOMPARE(w.TableModel->columnCount(), 0);
  }

  // Choosing R134a loads it: the table layout, the lookups in bar, the property grid, A.
  void loadAndLookUp() {
    TFormRefrigerant w(demo);
    const int at = w.ComboBox1->findText(QStringLiteral("R134a"));
    w.ComboBox1->setCurrentIndex(at);
    emit w.ComboBox1->activated(at);
    QCOMPARE(QString::fromStdString(w.Ref.SatProp.RefName), QStringLiteral("R134a"));
    const TRef& r = w.Ref;
    const RefTableModel& m = *w.TableModel;
    QCOMPARE(m.rowCount(), 159 + 52 + 10);
    QCOMPARE(m.columnCount(), 12 * 62);
    QCOMPARE(m.Text(0, 0), QStringLiteral("R134a"));
    QCOMPARE(m.Text(1, 0), QStringLiteral("102.032"));
    QCOMPARE(m.Text(1, 2), QStringLiteral("62"));
    QCOMPARE(m.Text(1, 3), QStringLiteral("52"));
    QCOMPARE(m.Text(8, 0), QStringLiteral("A1"));
    QCOMPARE(m.Text(9, 0), QStringLiteral("-60"));
    QCOMPARE(m.Text(9, 1), Num(r.SatProp.LiqPressure[0]));  // no unit conversion
    QCOMPARE(m.Text(9 + 158, 21), Num(r.SatProp.LiqSurfaceTension[158]));
    QCOMPARE(m.Text(159 + 10, 0), QStringLiteral("-80"));
    QCOMPARE(m.Text(159 + 10 + 51, 12 * 61 + 3), Num(r.Prop.Entalpy[61][51]));
    QCOMPARE(m.Text(159 + 10, 11), QString());  // the spare column

    // 10 bar in the edit is 1 000 000 Pa.
    w.EditPress->setText(QStringLiteral("10"));
    w.TbubbleFromP->click();
    QCOMPARE(w.EditT->text(), Num(r.TbubbleFromP(1e6)));
    w.TDewFromP->click();
    QCOMPARE(w.EditTdew->text(), Num(r.TDewFromP(1e6)));
    w.EditT->setText(QStringLiteral("0"));
    w.PformTbubble->click();
    QCOMPARE(w.EditPress->text(), Num(r.LiqPressFromT(0) / 100000));
    w.EditTdew->setText(QStringLiteral("40"));
    w.PfromTdew->click();
    QCOMPARE(w.EditPress->text(), Num(r.VapPressFromT(40) / 100000));

    w.EditPress->setText(QStringLiteral("4"));
    w.SpecifityFromP->click();
    QCOMPARE(Cell(w.StringGridSpecifity, 1, 1), Num(r.DensityBubbleFromP(4e5)));
    QCOMPARE(Cell(w.StringGridSpecifity, 2, 2), Num(r.CpDew(4e5)));
    QCOMPARE(Cell(w.StringGridSpecifity, 3, 1), Num(r.ViscosityBubbleFromP(4e5) * 1000));  // mPa s
    QCOMPARE(Cell(w.StringGridSpecifity, 4, 2), Num(r.ThermalConductivityDewFromP(4e5)));
    QCOMPARE(Cell(w.StringGridSpecifity, 5, 1), Num(r.EnthalpyBubbleFromP(4e5)));
    w.EditTdew->setText(QStringLiteral("30"));
    w.SpecifityTP->click();
    double x = 0;
    QCOMPARE(Cell(w.StringGridSpecifity, 1, 2), Num(r.Density(30, 4e5)));
    QCOMPARE(Cell(w.StringGridSpecifity, 5, 2), Num(r.Enthalpy(30, 4e5, x)));

    w.EditTEv->setText(QStringLiteral("-10"));
    w.ButtonA->click();
    QCOMPARE(w.ResultA->text(), Num(r.A(r.VapPressFromT(-10))));
    QVERIFY(messages.isEmpty());
  }

  // The dome (liquid line up, vapour line down) and an isobar of 1001 points from the first
  // saturated-liquid enthalpy to the enthalpy at 100 C; 10 bar when the edit is not a number.
  void chart() {
    TFormRefrigerant w(demo);
    w.Button5->click();  // nothing loaded: nothing drawn, no fault
    QCOMPARE(w.Series1->count(), 0);
    w.OpenOn(QStringLiteral("R134a"));
    const TRef& r = w.Ref;
    QCOMPARE(w.Series1->count(), 2 * 159);
    QCOMPARE(w.Series1->at(0), QPointF(r.SatProp.LiqEnthalpy[0] / 1000, -60));
    QCOMPARE(w.Series1->at(2 * 159 - 1), QPointF(r.SatProp.VapEnthalpy[0] / 1000, -60));
    QCOMPARE(w.Series2->count(), 1001);
    w.EditPress->setText(QStringLiteral("ten"));
    w.Button5->click();
    double x = 1;
    const double h1 = r.Enthalpy(100, 1e6, x);
    QCOMPARE(w.Series2->at(1000).x(), h1 / 1000);
    QCOMPARE(w.Series2->at(1000).y(), r.TFromPH(1e6, h1));
    QCOMPARE(w.Series2->at(0).x(), r.SatProp.LiqEnthalpy[0] / 1000);
    // Along the isobar: subcooled below, the saturation temperature across the dome.
    QCOMPARE(w.Series2->at(500).y(), r.TFromPH(1e6, r.SatProp.LiqEnthalpy[0] + (h1 - r.SatProp.LiqEnthalpy[0]) / 2));
  }

  // `coolsel --open refrigerants` starts on R134a with its chart.
  void openedByName() {
    std::unique_ptr<QWidget> w(CreateWindow(QStringLiteral("refrigerants"), demo));
    auto* f = qobject_cast<TFormRefrigerant*>(w.get());
    QVERIFY(f);
    QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("R134a"));
    QCOMPARE(f->Series2->count(), 1001);
    QCOMPARE(f->Pages->currentWidget(), static_cast<QWidget*>(f->Chart1));
  }

  // Import: the file "mass" + RefName + ".ref" appears (replacing one of that name), the counts
  // show in the edits and the list is re-read. A cancelled dialog does nothing; a bad workbook
  // is reported and writes nothing.
  void importWorkbook() {
    QTemporaryDir dir;
    AppContext app{dir.path()};
    TFormRefrigerant w(app);
    QCOMPARE(w.ComboBox1->count(), 0);
    QDir(dir.path()).mkpath(QStringLiteral("Refdata"));
    const QString target = app.path(QStringLiteral("Refdata/massR22.ref"));
    Write(target, "old contents");

    QString answer;
    w.pickWorkbook = [&answer] { return answer; };
    w.Button1->click();
    QVERIFY(messages.isEmpty());
    QCOMPARE(Bytes(target), QByteArray("old contents"));

    answer = Book(QStringLiteral("R22"), QStringLiteral("sheet1.csv"));
    w.Button1->click();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(Bytes(target), Bytes(QStringLiteral(COOLSEL_DATA_ROOT "/Refdata/massR22.ref")));
    QCOMPARE(w.EditT->text(), QStringLiteral("61"));
    QCOMPARE(w.EditPress->text(), QStringLiteral("52"));
    QCOMPARE(w.ComboBox1->count(), 1);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("R22"));
    QCOMPARE(w.TableModel->rowCount(), 155 + 52 + 10);

    answer = Book(QStringLiteral("R1234ze(E)"), QStringLiteral("R1234ze(E).xlsx"));
    w.Button1->click();
    QVERIFY(QFile::exists(app.path(QStringLiteral("Refdata/massR1234ze(E).ref"))));
    QCOMPARE(w.ComboBox1->count(), 2);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("R1234ze(E)"));

    answer = QStringLiteral(COOLSEL_TEST_DATA "/refrigerants/one-sheet.xlsx");
    w.Button1->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("one-sheet.xlsx")));
    QCOMPARE(QDir(app.path(QStringLiteral("Refdata"))).entryList(QDir::Files).size(), 2);
    QCOMPARE(QString::fromStdString(w.Ref.SatProp.RefName), QStringLiteral("R1234ze(E)"));
  }

  // A missing file leaves the table empty; a damaged one is reported, never shown.
  void missingAndDamagedFiles() {
    QTemporaryDir dir;
    AppContext app{dir.path()};
    QDir(dir.path()).mkpath(QStringLiteral("Refdata"));
    Write(app.path(QStringLiteral("Refdata/massBad.ref")), "not a refrigerant");
    TFormRefrigerant w(app);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("Bad"));
    w.Button3->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("massBad.ref")));
    QVERIFY(w.Ref.Empty());
    QCOMPARE(w.TableModel->rowCount(), 10);
    QFile::remove(app.path(QStringLiteral("Refdata/massBad.ref")));
    w.Button3->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(w.Ref.Empty());
    w.Button4->click();
    QCOMPARE(w.ComboBox1->count(), 0);
    w.TbubbleFromP->click();  // an empty refrigerant answers 0
    QCOMPARE(w.EditT->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(TestFormRefrigerant)
#include "tst_formrefrigerant.moc"
