// The compressor table editor window on a copy of the demo "bock.dat": choose a block, fit ten
// points, store the record under a new name, write the file, and read it back in a new window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "gui/machines/TForm3.h"

using namespace coolsel;
using namespace coolsel::gui;

class TestForm3 : public QObject {
  Q_OBJECT

  QTemporaryDir tmp;
  AppContext app;
  QString file;
  QStringList messages;

  static void Type(QTableWidget* g, int r, int c, double v) { g->item(r, c)->setText(QString::number(v, 'g', 17)); }

 private slots:
  void init() {
    QVERIFY(tmp.isValid());
    app.dataRoot = tmp.path();
    QDir(tmp.path()).mkpath(QStringLiteral("KelvoraSelect"));
    file = tmp.filePath(QStringLiteral("KelvoraSelect/bock.dat"));
    QFile::remove(file);
    QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/KelvoraSelect/bock.dat"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    messages.clear();
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; }, {}});
  }

  void fitEnterWriteAndReadBack() {
    TForm3 w(app);
    w.show();
    QCOMPARE(w.GridCoef->rowCount(), 10);
    QCOMPARE(w.EditTo->text(), QStringLiteral("-10"));
    QCOMPARE(w.EditTc->text(), QStringLiteral("45"));
    QVERIFY(!w.RefButtons[1]->isChecked());

    w.RefButtons[1]->click();  // R22 opens bock.dat at block 1
    const int before = w.ComboBox1->count();
    QVERIFY(before > 0);
    QCOMPARE(w.EditCount->text(), QString::number(before));
    QCOMPARE(w.GridNames->rowCount(), before);
    QCOMPARE(w.GridNames->item(0, 1)->text(), QStringLiteral("R22"));

    // Ten points of Q = 30 + 0.9 to - 0.2 tc + 0.00042 tc^2 and W, I, Qmo proportional to Q.
    const double to[10] = {-30, -30, -30, -30, -20, -20, -20, -10, -10, 0};
    const double tc[10] = {30, 40, 50, 60, 30, 40, 50, 30, 40, 30};
    auto q = [](double t0, double tk) { return 30 + 0.9 * t0 - 0.2 * tk + 0.00042 * tk * tk; };
    for (int r = 0; r < 10; ++r) {
      Type(w.GridTable, r, 0, q(to[r], tc[r]));
      Type(w.GridTable, r, 1, 0.3 * q(to[r], tc[r]));
      Type(w.GridTable, r, 2, 0.5 * q(to[r], tc[r]));
      Type(w.GridTable, r, 3, 2 * q(to[r], tc[r]));
      Type(w.GridTable, r, 4, to[r]);
      Type(w.GridTable, r, 5, tc[r]);
    }
    QTest::mouseClick(w.ButtonFit, Qt::LeftButton);
    // The grid shows 0.001 steps; the tc^2 term is below that and shows as 0.
    QCOMPARE(w.GridCoef->item(0, 0)->text(), QStringLiteral("30"));
    QCOMPARE(w.GridCoef->item(5, 0)->text(), QStringLiteral("0"));
    QVERIFY(std::abs(w.Editor().Sets().c[5] - 0.00042) < 1e-12);

    QTest::mouseClick(w.ButtonCalc, Qt::LeftButton);
    QVERIFY(std::abs(SelectionWindowBase::Num(w.EditQ->text()) - q(-10, 45)) < 1e-9);
    QVERIFY(std::abs(SelectionWindowBase::Num(w.EditMo->text()) - 2 * q(-10, 45)) < 1e-9);

    w.EditName->setText(QStringLiteral("Тест 10"));
    for (int v = 0; v < 6; ++v) {
      Type(w.GridEnvelope, v, 0, -40 + 10 * v);
      Type(w.GridEnvelope, v, 1, 20 + 5 * v);
    }
    QTest::mouseClick(w.ButtonEnter, Qt::LeftButton);
    QCOMPARE(w.ComboBox1->count(), before + 1);
    QCOMPARE(w.GridNames->item(before, 0)->text(), QStringLiteral("Тест 10"));
    QTest::mouseClick(w.ButtonEnter, Qt::LeftButton);  // the same name again: no second record
    QCOMPARE(w.ComboBox1->count(), before + 1);
    QCOMPARE(w.GridNames->rowCount(), before + 1);
    QTest::mouseClick(w.ButtonWrite, Qt::LeftButton);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

    TForm3 again(app);
    again.RefButtons[1]->click();
    QCOMPARE(again.ComboBox1->count(), before + 1);
    const int i = again.ComboBox1->findText(QStringLiteral("Тест 10"));
    QVERIFY(i >= 0);
    again.ComboBox1->setCurrentIndex(i);
    again.ComboBox1Change();
    QCOMPARE(again.EditName->text(), QStringLiteral("Тест 10"));
    QCOMPARE(again.GridEnvelope->item(5, 1)->text(), QStringLiteral("45"));
    QVERIFY(again.Editor().Sets().c == w.Editor().Sets().c);  // exact, not the grid's rounding
    QVERIFY(again.Editor().Sets().mo == w.Editor().Sets().mo);

    // A coefficient typed into the grid is what the check at a point uses.
    again.GridCoef->item(0, 0)->setText(QStringLiteral("100"));
    QCOMPARE(again.Editor().Sets().c[0], 100.0);

    // "Удалить последний" frees it; the list and the count follow.
    QTest::mouseClick(again.ButtonDelete, Qt::LeftButton);
    QCOMPARE(again.ComboBox1->count(), before);
    QCOMPARE(again.EditCount->text(), QString::number(before));
  }

  void enterWithoutRefrigerantSaysSo() {
    TForm3 w(app);
    w.OpenClick();
    QCOMPARE(w.ComboBox1->count(), 0);
    w.EditName->setText(QStringLiteral("X"));
    w.EnterClick();
    QCOMPARE(messages, QStringList{QStringLiteral("Выберите хладагент")});
  }
};

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
