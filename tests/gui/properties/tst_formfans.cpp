#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/properties/TFormFans.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SetCell(QTableWidget* g, int r, int c, const QString& text) { g->setItem(r, c, new QTableWidgetItem(text)); }

}  // namespace

class TestFormFans : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  QStringList messages;
  QMessageBox::StandardButton answer = QMessageBox::No;

  // A fresh copy of the demo catalogue for every test.
  void freshCatalogue() {
    QFile::remove(dir.filePath("Fans.dcdat"));
    QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/Fans.dcdat"), dir.filePath("Fans.dcdat")));
    QFile(dir.filePath("Fans.dcdat")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    messages.clear();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale::c());  // numbers are compared as written with a decimal point
    app.dataRoot = dir.path();
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return answer;
                       }});
  }

  void showingLoadsTheCatalogueAndDrawsTheFirstFan() {
    freshCatalogue();
    TFormFans form(app);
    form.show();
    QCOMPARE(form.ComboBoxFunChoose->count(), 15);
    QCOMPARE(form.ComboBoxFunChoose->currentIndex(), 0);
    QCOMPARE(form.ComboBoxFunChoose->currentText(), QStringLiteral("ОВ-450-4-380"));
    QCOMPARE(form.StringGrid1->rowCount(), 6);
    QCOMPARE(form.StringGrid1->item(0, 0)->text(), QStringLiteral("1260"));
    QCOMPARE(form.StringGrid1->item(5, 1)->text(), QStringLiteral("0"));
    QCOMPARE(form.ComboBoxVoltage->currentText(), QStringLiteral("380В/3ф/50Гц"));
    QCOMPARE(form.Series1->count(), 6);
    QCOMPARE(form.Series1->at(0), QPointF(1260, 92));
    QCOMPARE(form.Series1->at(5), QPointF(4190, 0));

    // Choosing another fan fills the form and redraws; an EC motor shows its poles as "0".
    const int ec = form.ComboBoxFunChoose->findText(QStringLiteral("ОВ-630-EC-220"));
    QVERIFY(ec >= 0);
    form.ComboBoxFunChoose->setCurrentIndex(ec);
    form.ComboBoxFunChooseChange();
    QCOMPARE(form.ComboBoxPoleNumber->currentText(), QStringLiteral("0"));
    QCOMPARE(form.ComboBoxVoltage->currentText(), QStringLiteral("220В/1ф/50ГЦ"));
    QCOMPARE(form.Edit5->text(), QStringLiteral("0.62"));
    QCOMPARE(form.Series1->at(0), QPointF(3450, 180));
    QVERIFY(messages.isEmpty());
  }

  void editStoreAndReopenKeepsTheValues() {
    freshCatalogue();
    {
      TFormFans form(app);
      form.show();
      form.ButtonRemovePointClick();
      form.ButtonRemovePointClick();
      form.ButtonRemovePointClick();
      QCOMPARE(form.StringGrid1->rowCount(), 3);
      SetCell(form.StringGrid1, 0, 0, "2000,5");  // either separator is read
      SetCell(form.StringGrid1, 0, 1, "150");
      SetCell(form.StringGrid1, 1, 0, "4000");
      SetCell(form.StringGrid1, 1, 1, "abc");  // not a number: 0
      SetCell(form.StringGrid1, 2, 0, "6000");
      SetCell(form.StringGrid1, 2, 1, "20");
      form.Edit5->setText("1.25");
      form.EditMass->setText("31");
      form.ComboBoxFunTypeChoose->setCurrentText("Центробежный");
      form.ComboBoxPoleNumber->setCurrentText("0-EC");
      QStringList proposed;
      form.askName = [&proposed](QString& name) {
        proposed << name;
        name = QStringLiteral("Новый");
        return true;
      };
      form.ButtonAddFunClick();
      QCOMPARE(proposed, QStringList{QStringLiteral("Вентилятор_16")});
      QCOMPARE(form.ComboBoxFunChoose->count(), 16);
      QCOMPARE(int(form.FunList.size()), 16);

      // The same name again replaces that fan and adds no chooser item.
      form.EditMass->setText("32");
      form.ButtonAddFunClick();
      QCOMPARE(form.ComboBoxFunChoose->count(), 16);

      // Adding never saves; Save writes count and records.
      QCOMPARE(ReadAll(dir.filePath("Fans.dcdat")).size(), 4 + 1984 * 15);
      form.ButtonSaveFunListClick();
      QCOMPARE(ReadAll(dir.filePath("Fans.dcdat")).size(), 4 + 1984 * 16);
    }
    TFormFans again(app);
    again.show();
    const int i = again.ComboBoxFunChoose->findText(QStringLiteral("Новый"));
    QCOMPARE(i, 15);
    again.ComboBoxFunChoose->setCurrentIndex(i);
    again.ComboBoxFunChooseChange();
    const PropFan& f = again.FunList[15];
    QCOMPARE(f.Count, 3);
    QCOMPARE(f.VFlow[0], 2000.5);
    QCOMPARE(f.Dp[1], 0.0);
    QCOMPARE(f.Pole, 0);
    QCOMPARE(f.Mass, 32.0);
    QCOMPARE(f.funtype, std::string("Центробежный"));
    QCOMPARE(again.Edit5->text(), QStringLiteral("1.25"));
    QCOMPARE(again.Series1->count(), 3);
    QCOMPARE(again.Series1->at(1), QPointF(4000, 0));
    // The fans that were not touched are saved byte for byte as they were.
    QCOMPARE(ReadAll(dir.filePath("Fans.dcdat")).left(4 + 1984 * 15).mid(4),
             ReadAll(QStringLiteral(COOLSEL_DATA_ROOT "/Fans.dcdat")).mid(4));
  }

  void pointAndDeleteCommands() {
    freshCatalogue();
    TFormFans form(app);
    form.show();
    for (int k = 0; k < 200; ++k) form.ButtonAddPointClick();
    QCOMPARE(form.StringGrid1->rowCount(), 101);  // what a record can hold
    for (int k = 0; k < 200; ++k) form.ButtonRemovePointClick();
    QCOMPARE(form.StringGrid1->rowCount(), 1);  // one data row always stays

    // An empty row is not drawn.
    form.ButtonAddPointClick();
    SetCell(form.StringGrid1, 1, 0, "500");
    form.ButtonCheckCurveClick();
    QCOMPARE(form.Series1->count(), 1);

    form.ComboBoxFunChoose->setCurrentIndex(2);
    form.ButtonDeleteFunListClick();
    QCOMPARE(form.ComboBoxFunChoose->count(), 14);
    QCOMPARE(form.FunList[2].FanName, std::string("ОВ-500-6-220"));
    QCOMPARE(form.ComboBoxFunChoose->itemText(2), QStringLiteral("ОВ-500-6-220"));
    form.ButtonDeleteFunListClick();  // nothing chosen now: nothing happens
    QCOMPARE(form.ComboBoxFunChoose->count(), 14);
  }

  void damagedFileIsReportedAndNotOverwrittenUnasked() {
    freshCatalogue();
    QFile f(dir.filePath("Fans.dcdat"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("\x02\x00\x00\x00garbage", 11));
    f.close();
    TFormFans form(app);
    form.show();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(dir.filePath("Fans.dcdat")));
    QVERIFY(messages[0].contains(QStringLiteral("смещение 4")));
    QCOMPARE(form.ComboBoxFunChoose->count(), 0);

    answer = QMessageBox::No;
    form.ButtonSaveFunListClick();
    QCOMPARE(ReadAll(dir.filePath("Fans.dcdat")).size(), 11);
    answer = QMessageBox::Yes;
    form.ButtonSaveFunListClick();
    QCOMPARE(ReadAll(dir.filePath("Fans.dcdat")), QByteArray(4, '\0'));
    answer = QMessageBox::No;
  }

  void captionsFollowTheLanguage() {
    freshCatalogue();
    TFormFans form(app);
    QCOMPARE(form.windowTitle(), QStringLiteral("Вентиляторы"));
    QCOMPARE(form.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Статическое давление, Па"));
    Lang().SetLanguage(1);
    form.show();  // every showing takes the current language
    QCOMPARE(form.windowTitle(), QStringLiteral("Fans"));
    QCOMPARE(form.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Airflow, m3/h"));
    QCOMPARE(form.LabelFunType->text(), QStringLiteral("Type_of_fan"));
    QCOMPARE(form.LabelNoiseLevel->text(), QStringLiteral("Noise level at 10m, dBa"));
    QCOMPARE(form.ButtonAddFun->text(), QStringLiteral("Add new"));
    QCOMPARE(form.ButtonCheckCurve->text(), QStringLiteral("Check"));
    Lang().SetLanguage(0);
    form.FillCaptions();
    QCOMPARE(form.LabelMaxCurrent->text(), QStringLiteral("Максимальный рабочий ток, А"));
    QCOMPARE(form.ButtonDeleteFunList->text(), QStringLiteral("Удалить"));
  }

  void openByName() {
    QWidget* w = CreateWindow(QStringLiteral("fans"), app);
    QVERIFY(qobject_cast<TFormFans*>(w));
    delete w;
  }
};

QTEST_MAIN(TestFormFans)
#include "tst_formfans.moc"
