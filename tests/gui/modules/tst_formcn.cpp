// The condenser window on the demo list: the refrigerant chosen at showing, the derived mass flow
// and duty with the condensing pressure, the checks, "Подбор" against the selection run of the
// core with the same conditions, the English captions, and the road configure → rate → store.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "SelectionWindowTesting.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/TFormCN.h"
#include "properties/RefFile.h"

using namespace coolsel;
using namespace coolsel::gui;
using namespace coolsel::gui::testing;

class TestFormCN : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  CondenserList demo;
  TRef r404a;
  QStringList messages;

  QString listPath() const { return dir.filePath(QString::fromLatin1(kCNListMain)); }

  void freshList() {
    std::string error;
    QVERIFY(WriteCNListFile(listPath().toStdString(), demo, error));
    messages.clear();
  }

  // The conditions of the window's fields as the core reads them.
  CNInputs Conditions(const TFormCN& form) const {
    CNInputs in;
    in.tAirIn = Number(form.EditTairin->text());
    in.humidity = Number(form.EditHumidity->text()) / 100;
    in.tVapIn = Number(form.EditTin->text());
    in.tCondDew = Number(form.EditTcond->text());
    in.tSC = Number(form.EditTsc->text());
    in.massFlow = Number(form.EditMassFlow->text());
    in.DutykW = Number(form.EditDuty->text());
    in.duty = in.DutykW * 1000;
    return in;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // numbers with a decimal comma
    app.dataRoot = dir.path();
    QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(kFanFileName),
                        dir.filePath(QString::fromLatin1(kFanFileName))));
    const QDir refs(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(kRefdataFolder));
    QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(kRefdataFolder)));
    for (const QString& f : refs.entryList({QStringLiteral("*.ref")}, QDir::Files))
      QVERIFY(QFile::copy(refs.filePath(f), dir.filePath(QString::fromLatin1(kRefdataFolder) + QStringLiteral("/") + f)));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CNdensers/Condensers")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("CNdensers/Drawings")));
    WritePdf(dir.filePath(QStringLiteral("CNdensers/Drawings/None.pdf")), QStringLiteral("нет чертежа"));
    std::string error;
    QVERIFY(ReadCNListFile(QStringLiteral(COOLSEL_DATA_ROOT "/").toStdString() + kCNListMain, demo, error) == ReadStatus::Ok);
    QVERIFY(demo.size() > 3);
    QVERIFY(r404a.ReadFromFile(RefFilePath(dir.filePath(QString::fromLatin1(kRefdataFolder)).toStdString(), "R404A"), error) ==
            ReadStatus::Ok);
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return QMessageBox::No;
                       }});
  }

  void showingChoosesTheSeventhRefrigerantAndDerives() {
    freshList();
    TFormCN form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Конденсаторы"));
    QCOMPARE(form.CBXRefChoose->currentText(), QStringLiteral("R404A"));
    QCOMPARE(form.GroupBoxRef->title(), QStringLiteral("Параметры хладагента"));
    const std::pair<QLineEdit*, const char*> texts[] = {
        {form.EditTairin, "30"},
        {form.EditTin, "80"},
        {form.EditTcond, "45"},
        {form.EditTsc, "1"},
        {form.EditDuty, "100"},
        {form.EditAirFouling, "0,1"},
        {form.EditRefFouling, "0,1"},
        {form.EditPressureDrop, "100"},
        {form.EditFinStep, "2,4"},
        {form.EditThicknessLam, "0,15"},
        {form.EditWallTick, "0,34"},
        {form.EditFinNum, "62"},
        {form.EditFinHeightBefore, "0,2"},
        {form.EditFinHeight, "0,15"},
        {form.Edittwist, "30"}};
    for (auto [field, text] : texts) QCOMPARE(field->text(), QString::fromUtf8(text));
    QVERIFY(!form.CheckBoxUseTubeFinning->isChecked());
    QVERIFY(form.RBMassFlow->isChecked());

    // 100 kW over Δh at the 45 °C dew pressure, four decimals; the pressure in bar.
    const double dh = CNDeltaH(r404a, 80, 45);
    QCOMPARE(form.EditMassFlow->text(), BaseFixed(100000 / dh, 4));
    QCOMPARE(Number(form.EditPcond->text()), Number(SelectionWindowBase::General(r404a.VapPressFromT(45) / 100000)));

    // The duty derived from a typed mass flow, one decimal.
    form.RBDuty->setChecked(true);
    QVERIFY(form.EditMassFlow->isEnabled());
    QVERIFY(!form.EditDuty->isEnabled());
    form.EditMassFlow->setText(QStringLiteral("0,5"));
    QCOMPARE(form.EditDuty->text(), BaseFixed(0.5 * dh / 1000, 1));

    // English captions: the refrigerant box keeps its Russian title.
    form.SetLanguage(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Condensers"));
    QCOMPARE(form.LabelTin->text(), QStringLiteral("T.vap. in,°C"));
    QCOMPARE(form.LabelTcond->text(), QStringLiteral("T. cond,°C"));
    QCOMPARE(form.GroupBoxRef->title(), QStringLiteral("Параметры хладагента"));
    form.SetLanguage(0);
    QCOMPARE(form.LabelTin->text(), QStringLiteral("Т.вх пара,°C"));
  }

  void chooseChecksTheConditions() {
    freshList();
    TFormCN form(app);
    form.show();
    form.EditTairin->setText(QStringLiteral("44"));
    messages.clear();
    form.chooseClick();
    QVERIFY(!form.Running());
    QCOMPARE(Lines(messages), QStringList{QStringLiteral("Температура воздуха должна быть меньше температуры жидкости на выходе")});
    QVERIFY(!form.StringGridList->isVisible());
  }

  void chooseShowsTheCoreSelection() {
    freshList();
    TFormCN form(app);
    form.EditNoiceLevel->setText(QStringLiteral("200"));
    form.RadioGroupTimeDelivery->setItemIndex(1);
    form.show();
    messages.clear();
    RunToEnd(form);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    const CNInputs in = Conditions(form);
    CNFilters f = form.ReadFilters();
    CondenserList list = demo;
    const CNSelectionRun run = CNRunSelection(list, in, r404a, f);
    QVERIFY(run.Rows() > 1);
    const auto rows = CNGridRows(list, run, f, ',');
    QCOMPARE(form.StringGridList->rowCount(), run.Rows());
    for (int r = 0; r < run.Rows(); ++r)
      for (int c = 0; c < kCNGridColumns; ++c)
        QCOMPARE(Cell(form.StringGridList, r, c), QString::fromStdString(rows[std::size_t(r)][std::size_t(c)]));
    QCOMPARE(form.StringGridList->currentRow(), run.DefaultRow);
    QCOMPARE(form.Label67->text(), Cell(form.StringGridList, run.DefaultRow, 0));
    // The technical table of the proposed row: its name on line 15, the refrigerant outlet on 17
    // (line n in grid row n - 1).
    const CondProperty& d = list[std::size_t(run.Position(run.DefaultRow))];
    QCOMPARE(Cell(form.StringGridTechChar, 14, 1), QString::fromStdString(d.Name));
    QCOMPARE(Cell(form.StringGridTechChar, 16, 1), BaseFixed(d.TRefOut, 2));
    QVERIFY(form.PageControl->isTabVisible(form.PageControl->indexOf(form.TabTech)));
  }

  void configureRateAndStore() {
    freshList();
    TFormCN form(app);
    form.show();
    CNModuleState& m = CNModule();
    const std::size_t before = m.List.size();
    form.ComboBoxCondList->setCurrentIndex(1);
    form.FloodConfig(1);
    QCOMPARE(form.EditCoilCount->text(), QString::number(demo[1].CoilNumber));
    QCOMPARE(form.CheckBoxUseTubeFinning->isChecked(), demo[1].Finning.Enable);

    messages.clear();
    form.ButtonCalculateClick();
    const CondProperty* rated = m.Current();
    QVERIFY(rated);
    // The same design rated by the core alone at the window's conditions.
    CondProperty single = *rated;
    const CNSingleResult r = CNRateConfigured(single, m.Inputs, r404a, Number(form.EditCoilPower->text()));
    QVERIFY(r.Rated);
    QVERIFY(single.Capacity > 0);
    QCOMPARE(form.ResultCapacity->text(), BaseFixed(single.Capacity / 1000, 1, 4));
    QCOMPARE(form.ResultTLiqOut->text(), BaseFixed(single.TRefOut, 1, 4));
    QCOMPARE(form.ResultGasDensity->text(), BaseFixed(r.GasDensity, 1));
    QVERIFY(form.ButtonPrint->isEnabled());

    // Stored as a new entry ("No"), under the proposed name.
    QString caption;
    form.askText = [&caption](const QString& c, const QString&, QString& text) {
      caption = c;
      text += QStringLiteral("-проба");
      return true;
    };
    form.ButtonSaveClick();
    QCOMPARE(caption, QStringLiteral("Введите название конденсатора"));
    QCOMPARE(m.List.size(), before + 1);
    QCOMPARE(QString::fromStdString(m.List.back().Name), QStringLiteral("конденсатор_%1-проба").arg(before + 1));
    QCOMPARE(m.List.back().FinningRecord, rated->FinningRecord);
  }

 private:
  static QString BaseFixed(double v, int digits, int precision = 7) { return SelectionWindowBase::Fixed(v, digits, precision); }
};

QTEST_MAIN(TestFormCN)
#include "tst_formcn.moc"
