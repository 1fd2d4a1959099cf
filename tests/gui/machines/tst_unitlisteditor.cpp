// The unit list editor, its technical-data editor and its file picker, offscreen, on a copy of
// the demo data: load, delete, write back byte for byte, fill prices, compose from the
// calculator; a technical-data record written and read back; a picture picked by its path.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "gui/shell/Dialogs.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TForm4.h"
#include "gui/machines/TForm5.h"
#include "shell/DataSources.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

const QString kList = QStringLiteral("KelvoraSelect/agrdata/outbocklow404a.dat");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestUnitListEditor : public QObject {
  Q_OBJECT

  QTemporaryDir root;
  AppContext app;
  QStringList messages;

  // Bock, low temperature, R404a/R507, condensing units.
  std::unique_ptr<TForm2> Editor() {
    auto w = std::make_unique<TForm2>(app);
    w->RadioGroupMaker->button(1)->click();
    w->RadioGroupLevel->button(0)->click();
    w->RadioGroupRef->button(0)->click();
    w->RadioGroupKind->button(0)->click();
    return w;
  }
  QString Cell(TForm2& w, int row, int col) { return w.StringGrid1->item(row, col)->text(); }

 private slots:
  void initTestCase() {
    QVERIFY(root.isValid());
    const QString demo = QStringLiteral(COOLSEL_DATA_ROOT) + QLatin1Char('/');
    for (const QString& f : {kList, QStringLiteral("KelvoraSelect/Pricedata/mashine22.dat"),
                             QStringLiteral("KelvoraSelect/condensators.dat"), QStringLiteral("KelvoraSelect/images/None.jpg"),
                             QStringLiteral("TD.sqlite")}) {
      QDir().mkpath(QFileInfo(root.filePath(f)).path());
      QVERIFY2(QFile::copy(demo + f, root.filePath(f)), qPrintable(f));
      QFile(root.filePath(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    app.dataRoot = root.path();
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; }, {}});
  }

  void choiceNamesTheFile() {
    auto w = Editor();
    QCOMPARE(w->EditFileName->text(), QStringLiteral("agrdata/outbocklow404a.dat"));
    w->RadioGroupKind->button(2)->click();
    w->ComboBoxChiller->setCurrentIndex(6);
    w->RadioGroupMaker->button(0)->click();
    QCOMPARE(w->EditFileName->text(), QStringLiteral("agrdata/lkpclow404a.dat"));
    w->RadioGroupMaker->button(4)->click();
    w->RadioGroupRef->button(3)->click();
    w->RadioGroupLevel->button(1)->click();
    QCOMPARE(w->EditFileName->text(), QStringLiteral("agrdata/lkpccopmiddle134a.dat"));
  }

  void loadDeleteAndWriteBack() {
    const QByteArray original = ReadAll(root.filePath(kList));
    auto w = Editor();
    w->ButtonLoad->click();
    UnitListFile file;
    std::string err;
    QCOMPARE(ReadUnitListFile(root.filePath(kList).toStdString(), file, err), ReadStatus::Ok);
    int units = 0;
    while (!file.Cell(0, units + 1).empty()) ++units;
    QVERIFY(units >= 3);
    QCOMPARE(w->StringGrid1->rowCount(), units + 1);  // and the empty row
    for (int r = 1; r <= units; ++r)
      for (int c : {0, 3, 10, 12, 23}) QCOMPARE(Cell(*w, r - 1, c), QString::fromStdString(file.Cell(c, r)));
    QCOMPARE(w->StringGrid1->horizontalHeaderItem(12)->text(), QString::fromStdString(file.Cell(12, 0)));
    QCOMPARE(w->StringGrid1->horizontalHeaderItem(9)->text(), QStringLiteral("Техничекие характеристики"));
    QVERIFY(Cell(*w, units, 0).isEmpty());

    w->ButtonSave->click();
    QCOMPARE(ReadAll(root.filePath(kList)), original);

    // Delete the second unit: the others keep their order.
    w->StringGrid1->setCurrentCell(1, 0);
    w->ButtonDelete->click();
    QCOMPARE(w->StringGrid1->rowCount(), units);
    QCOMPARE(Cell(*w, 0, 0), QString::fromStdString(file.Cell(0, 1)));
    for (int r = 2; r < units; ++r) QCOMPARE(Cell(*w, r - 1, 0), QString::fromStdString(file.Cell(0, r + 1)));
    w->ButtonSave->click();
    UnitListFile after;
    QCOMPARE(ReadUnitListFile(root.filePath(kList).toStdString(), after, err), ReadStatus::Ok);
    QCOMPARE(after.Cell(0, 2), file.Cell(0, 3));
    QCOMPARE(after.Cell(0, units), std::string());
    QFile out(root.filePath(kList));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(original);  // the other tests start from the demo list again
  }

  void fillPricesOnlyWithTheBoxTicked() {
    auto w = Editor();
    w->ButtonLoad->click();
    const QString price = Cell(*w, 0, 10), option = Cell(*w, 1, 13);
    QVERIFY(price.contains(QLatin1Char(',')));
    w->StringGrid1->item(0, 10)->setText(QString());
    w->StringGrid1->item(1, 13)->setText(QStringLiteral("0"));
    w->ButtonPrices->click();
    QCOMPARE(Cell(*w, 0, 10), QString());
    w->CheckBoxPrices->setChecked(true);
    w->ButtonPrices->click();
    QCOMPARE(Cell(*w, 0, 10), price);
    QCOMPARE(Cell(*w, 1, 13), option);
    QCOMPARE(w->editor().rows[1][10], price.toStdString());
  }

  void addComposesFromTheCalculator() {
    auto w = Editor();
    messages.clear();
    w->ButtonAdd->click();
    QCOMPARE(messages.size(), 1);  // no calculator yet
    w->ButtonLoad->click();
    const int rows = w->StringGrid1->rowCount();
    CalculatorChoice c;
    c.compressor1 = "KB-L24";
    c.record1 = 2;
    c.count1 = 2;
    c.condenser = "КВ-14";
    c.condenserPol = "КВ-14 (2x400)";
    c.condenserNumber = 3;
    w->SetCalculatorChoice([c] { return c; });
    w->ButtonAdd->click();
    QCOMPARE(w->StringGrid1->rowCount(), rows + 1);
    QCOMPARE(Cell(*w, rows - 1, 0), QStringLiteral("АНТПКВ-14 (2x400)-2xKB-L24"));
    QCOMPARE(Cell(*w, rows - 1, 4), QStringLiteral("3"));
    QVERIFY(Cell(*w, rows, 0).isEmpty());

    // A named row chosen as the insertion row keeps its name.
    const QString first = Cell(*w, 0, 0);
    w->StringGrid1DblClick(0, 0);
    w->ButtonChange->click();
    QCOMPARE(Cell(*w, 0, 0), first);
    QCOMPARE(Cell(*w, 0, 1), QStringLiteral("KB-L24"));
  }

  void unitselMode() {
    auto w = Editor();
    w->SetUnitselMode(true);
    QCOMPARE(w->CheckBoxLock->text(), QStringLiteral("Закрепить 1 строку"));
    QVERIFY(w->ButtonChange->isHidden());
    QCOMPARE(w->MachineFolder(), root.path() + QLatin1Char('/'));
  }

  void techDataWrittenAndReadBack() {
    TDataModuleMachine1 td(root.path().toStdString(), "");
    UnitListEditor::Row row{};
    row[0] = "ККБ-проба";
    row[1] = "KB-L12";
    row[2] = "КВ-8";
    row[4] = "2";
    row[5] = "2";
    row[7] = "images/None.jpg";
    const QString folder = root.filePath(QStringLiteral("KelvoraSelect/"));
    QString reference;
    {
      TForm5 f(td, "out", folder, row);
      QCOMPARE(f.StringGrid1->item(1, 1)->text(), QStringLiteral("ККБ-проба"));
      QCOMPARE(f.StringGrid1->item(4, 1)->text(), QStringLiteral("КВ-8"));  // pre-filled condenser
      f.StringGrid1->item(7, 1)->setText(QStringLiteral("321"));
      QList<QUrl> opened;
      f.openUrl = [&opened](const QUrl& u) { opened << u; };
      f.ButtonDrawing->click();
      QCOMPARE(f.LabelDrawing->text(), QStringLiteral("да"));
      QCOMPARE(opened.size(), 1);
      QVERIFY(opened[0].toLocalFile().endsWith(QStringLiteral("KelvoraSelect/images/None.jpg")));
      f.ButtonOK->click();
      QCOMPARE(f.result(), int(QDialog::Accepted));
      reference = QString::fromStdString(f.reference());
      QVERIFY(!reference.isEmpty());
    }
    TDataModuleMachine1 again(root.path().toStdString(), "");
    again.SwitchTable("out");
    const auto rec = again.FindUnit("ККБ-проба");
    QVERIFY(rec.has_value());
    QCOMPARE(QString::fromStdString(DbText((*rec)[0])), reference);
    QCOMPARE(DbNumber((*rec)[7]), 321.0);
    TForm5 shown(again, "out", folder, row);
    QCOMPARE(shown.StringGrid1->item(7, 1)->text(), QStringLiteral("321"));

    row[7] = "images/нет.jpg";
    TForm5 missing(again, "out", folder, row);
    missing.openUrl = [](const QUrl&) { QFAIL("nothing to open"); };
    missing.ButtonDrawing->click();
    QCOMPARE(missing.LabelDrawing->text(), QStringLiteral("нет"));
  }

  void pickerReturnsThePathBelowTheMachineFolder() {
    TForm4 picker(root.filePath(QStringLiteral("KelvoraSelect/")));
    picker.Start(11);
    QVERIFY(picker.folder().endsWith(QStringLiteral("KelvoraSelect/images")));
    QCOMPARE(picker.ListView1->rowCount(), 1);
    QCOMPARE(picker.ListView1->item(0, 0)->text(), QStringLiteral("None.jpg"));
    QCOMPARE(picker.ListView1->item(0, 6)->text(), QStringLiteral("file"));
    picker.Start(7);  // no such folder: the machine folder, folders first
    QCOMPARE(picker.ListView1->item(0, 6)->text(), QStringLiteral("dir"));
    int images = -1;
    for (int r = 0; r < picker.ListView1->rowCount(); ++r)
      if (picker.ListView1->item(r, 0)->text() == QStringLiteral("images")) images = r;
    QVERIFY(images >= 0);
    picker.ListView1DblClick(images);
    QVERIFY(picker.folder().endsWith(QStringLiteral("images")));
    picker.ListView1DblClick(0);
    QCOMPARE(picker.chosen(), QStringLiteral("images/None.jpg"));
  }
};

QTEST_MAIN(TestUnitListEditor)
#include "tst_unitlisteditor.moc"
