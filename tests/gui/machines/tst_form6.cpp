// The basket window: units added through its slot, a quantity typed in place, deleting a row,
// and the one basket of the run behind the name "basket".
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "gui/shell/AppState.h"
#include "gui/modules/SelectionWindowBase.h"
#include "gui/machines/TForm6.h"

using namespace coolsel;
using namespace coolsel::gui;

class TestForm6 : public QObject {
  Q_OBJECT

  static QString Cell(const TForm6& w, int r, int c) { return w.StringGrid1->item(r, c)->text(); }
  // A number text in the locale's decimal separator, as the selection lists write prices.
  static QString Dec(const char* s) {
    return QString::fromLatin1(s).replace(QLatin1Char('.'), QLatin1Char(SelectionWindowBase::DecimalSep()));
  }

 private slots:
  void addEditDelete() {
    TForm6 w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Корзина"));
    QCOMPARE(w.StringGrid1->horizontalHeaderItem(4)->text(), QStringLiteral("Стоимость"));
    QVERIFY(!w.isVisible());
    const QString type = QString::fromUtf8(kBasketTypeReceiver);
    w.AddUnit(type, QStringLiteral("KRU 3"), Dec("1200.5"));
    QVERIFY(w.isVisible());
    w.AddUnit(type, QStringLiteral("KRU 3"), Dec("1200.5"));
    w.AddUnit(type, QStringLiteral("KRU 3 + ТРВ"), QStringLiteral("1300"));
    QCOMPARE(w.StringGrid1->rowCount(), 3);
    QCOMPARE(Cell(w, 0, 2), QStringLiteral("2"));
    QCOMPARE(Cell(w, 0, 4), QStringLiteral("2401"));
    QCOMPARE(w.EditTotal->text(), QStringLiteral("3701"));

    w.StringGrid1->item(1, 2)->setText(QStringLiteral("3"));  // typed in place
    QCOMPARE(Cell(w, 1, 4), QStringLiteral("3900"));
    QCOMPARE(w.EditTotal->text(), QStringLiteral("6301"));

    w.StringGrid1->setCurrentCell(0, 1);
    QTest::mouseClick(w.ButtonDelete, Qt::LeftButton);
    QCOMPARE(w.StringGrid1->rowCount(), 2);
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("KRU 3 + ТРВ"));
    w.StringGrid1->setCurrentCell(0, 0);
    w.DeleteClick();
    QCOMPARE(w.StringGrid1->rowCount(), 1);
    QCOMPARE(Cell(w, 0, 1), QString());
    QCOMPARE(w.EditTotal->text(), QStringLiteral("0"));

    // Closing keeps the contents.
    w.AddUnit(type, QStringLiteral("KRU 5"), QStringLiteral("10"));
    QTest::mouseClick(w.ButtonClose, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.EditTotal->text(), QStringLiteral("10"));
  }

  void oneBasketForTheRun() {
    AppContext app;
    QWidget* a = CreateWindow(QStringLiteral("basket"), app);
    QVERIFY(a);
    QCOMPARE(a, static_cast<QWidget*>(TheBasket()));
    TheBasket()->AddUnit(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("1"));
    a->close();
    TheBasket()->Open();
    QVERIFY(a->isVisible());
    QCOMPARE(CreateWindow(QStringLiteral("basket"), app), a);
    QCOMPARE(TheBasket()->Items().TotalText(), std::string("1"));
  }
};

QTEST_MAIN(TestForm6)
#include "tst_form6.moc"
