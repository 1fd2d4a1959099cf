// The currency window against a local stand-in of the rate service: the message with the lines,
// a failure message, the date reset on every show, and closing the window mid-request.
#include <QDateEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "../cli/CurrencyStandIn.h"
#include "gui/shell/Dialogs.h"
#include "gui/shell/TFormCurrency.h"

using namespace coolsel::gui;

class TestFormCurrency : public QObject {
  Q_OBJECT

  std::unique_ptr<CurrencyStandIn> server;
  AppContext app;
  QString message;
  MsgKind kind = MsgKind::Info;

  std::unique_ptr<TFormCurrency> Window(const QString& mode) {
    qputenv("COOLSEL_CURRENCY_URL", QByteArray::fromStdString(server->endpoint(mode.toStdString())));
    return std::make_unique<TFormCurrency>(app);
  }

 private slots:
  void initTestCase() {
    server = std::make_unique<CurrencyStandIn>(COOLSEL_TEST_DATA "/currency/stand_in.py");
    if (!server->running()) QSKIP("python3 could not start the stand-in service");
    SetDialogHandlers({[this](const QString& text, MsgKind k) { message = text, kind = k; }, {}});
  }
  void cleanupTestCase() { server.reset(); }

  void ratesShownOneALine() {
    auto w = Window("ok");
    w->show();
    QSignalSpy done(w.get(), &TFormCurrency::requestDone);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QVERIFY(!w->Button1->isEnabled());
    QVERIFY(done.wait(20000));
    QCOMPARE(kind, MsgKind::Info);
    const QStringList lines = message.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines.first(), QStringLiteral("Австралийский доллар = 39,1980"));
    QVERIFY(w->Button1->isEnabled());
  }

  void requestCarriesThePickersDay() {
    auto w = Window("echo");
    w->show();
    w->DateTimePicker1->setDate(QDate(2026, 3, 5));
    QSignalSpy done(w.get(), &TFormCurrency::requestDone);
    w->Button1Click();
    QVERIFY(done.wait(20000));
    QCOMPARE(message.trimmed(), QStringLiteral("/echo/scripts/XML_daily.asp?date_req=05.03.2026 = 1"));
  }

  void failureEndsInOneMessage() {
    auto w = Window("e500");
    QSignalSpy done(w.get(), &TFormCurrency::requestDone);
    w->Button1Click();
    QVERIFY(done.wait(20000));
    QCOMPARE(kind, MsgKind::Error);
    QVERIFY2(message.contains(QStringLiteral("HTTP 500")), qPrintable(message));
  }

  void showingAgainResetsTheDate() {
    auto w = Window("ok");
    w->show();
    w->DateTimePicker1->setDate(QDate(2020, 1, 1));
    w->hide();
    w->show();
    QCOMPARE(w->DateTimePicker1->date(), QDate::currentDate());
  }

  // A service that never answers: closing the window cancels the request instead of waiting out
  // the time-out, and no message comes afterwards.
  void closingMidRequestCancels() {
    message.clear();
    auto w = Window("silent");
    w->Button1Click();
    QVERIFY(w->busy());
    QTest::qWait(200);
    w.reset();
    QCoreApplication::processEvents();
    QVERIFY(message.isEmpty());
  }
};

QTEST_MAIN(TestFormCurrency)
#include "tst_formcurrency.moc"
