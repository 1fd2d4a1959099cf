// The dry-cooler window on a small list of its own: the derived outlet of the defaults, the
// messages of the checks in their order, a selection run with its grid, proposed row, technical
// table and drawing, and the road configure → rate → store → save → reopen.
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "../data/dcselect/FixtureList.h"
#include "gui/shell/AppState.h"
#include "SelectionWindowTesting.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/TFormDC.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;
using namespace coolsel::gui;
using namespace coolsel::gui::testing;

class TestFormDC : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  FanArray fans;
  DCListArray fixture;
  QStringList messages;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;

  QString listPath() const { return dir.filePath(QString::fromLatin1(kDCListMain)); }

  // Every test starts from the fixture list as the window's start list and no messages.
  void freshList() {
    std::string error;
    QVERIFY(WriteDCListFile(listPath().toStdString(), fixture, error));
    messages.clear();
  }

  // The lines of the messages one "Подбор" showed.
  QStringList chooseMessages(TFormDC& form) {
    messages.clear();
    RunToEnd(form);
    return Lines(messages);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // numbers with a decimal comma
    app.dataRoot = dir.path();
    for (const char* f : {kLiquidCatalogueFile, kFanFileName})
      QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(f), dir.filePath(QString::fromLatin1(f))));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("DryCoolers/Drycoolers")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("DryCoolers/Drawings")));
    WritePdf(dir.filePath(QStringLiteral("DryCoolers/Drawings/None.pdf")), QStringLiteral("нет чертежа"));
    WritePdf(dir.filePath(QStringLiteral("DryCoolers/Drawings/V-3-2500.pdf")), QStringLiteral("V-3-2500"));
    std::string error;
    QVERIFY(ReadFanFile(dir.filePath(QString::fromLatin1(kFanFileName)).toStdString(), fans, error) == ReadStatus::Ok);
    fixture = dcfixture::List(fans);
    fixture[5].DrawingLink.clear();  // I-4-2500-Q has no drawing
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return answer;
                       }});
  }

  void defaultsDeriveTheOutletOfTheEnergyBalance() {
    freshList();
    TFormDC form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Сухой охладитель"));
    QCOMPARE(form.ComboboxLiqChoose->currentText(), QStringLiteral("Вода"));
    QVERIFY(form.EditPercentage->isHidden());  // water is no solution
    // 45 − 100 000 / (cp · 20/3600 · ρ(45)), water after CoolProp: ρ(45 °C) = 990.2129 kg/m³,
    // cp = 4179.83 J/(kg·K) at the mean 42.8 °C.
    const double expected = 45 - 100000 / (4179.83 * 20.0 / 3600 * 990.2129);
    QVERIFY(std::fabs(Number(form.EditTLiqOut->text()) - expected) < 0.01);
    QCOMPARE(form.EditTLiqOut->text(), QStringLiteral("40,65"));
    QVERIFY(!form.EditTLiqOut->isEnabled());

    // Another derived quantity: the flow comes back from that outlet; the outlet is free again.
    form.RadioBtnUwnLiqFlow->click();
    QVERIFY(!form.EditVolFlow->isEnabled());
    QVERIFY(form.EditTLiqOut->isEnabled());
    QVERIFY(std::fabs(Number(form.EditVolFlow->text()) - 20) < 0.05);
    // An outlet at the inlet leaves the flow as it was; the run then refuses.
    const QString flow = form.EditVolFlow->text();
    form.EditTLiqOut->setText(QStringLiteral("45"));
    QCOMPARE(form.EditVolFlow->text(), flow);
    QCOMPARE(chooseMessages(form), QStringList{QStringLiteral("Температура на выходе должна быть меньше температуры на входе")});
    QVERIFY(form.StringGridList->isHidden());

    // The duty derived from the three others.
    form.EditTLiqOut->setText(QStringLiteral("40"));
    form.RadioBtnUwnDuty->click();
    QVERIFY(!form.EditDutyCapacity->isEnabled());
    QVERIFY(std::fabs(Number(form.EditDutyCapacity->text()) - 100) < 0.5);  // the flow was derived for 100 kW
    form.RadioBtnUwnTLiqOut->click();
  }

  void checksShowTheirMessagesInOrder() {
    freshList();
    TFormDC form(app);
    form.show();
    struct Case {
      QLineEdit* field;
      const char* text;
      QStringList lines;
    };
    const Case cases[] = {
        {form.EditHeight, "4", {}},
        {form.EditHeight, "4,01", {QStringLiteral("Высота над уровнем моря превышает допустимых 4 км")}},
        {form.EditHeight, "-1", {}},
        {form.EditHeight, "-1,01", {QStringLiteral("Глубина предполагаемого нахождения драйкулера превышает допустимый 1 км")}},
        {form.EditHumidity, "100", {}},
        {form.EditHumidity, "100,5", {QStringLiteral("Относительная влажность не должна первышать 100%")}},
        {form.EditHumidity, "-3", {QStringLiteral("Относительная влажность не может быть отрицательной")}},
        {form.EditTLiqInlet, "101", {QStringLiteral("Температура на входе выше точки кипения жидкости =100°C;")}},
        {form.EditTAir, "46", {QStringLiteral("Температура воздуха должна быть меньше температуры жидкости на входе")}},
        {form.EditTAir, "-70,1", {QStringLiteral("Температура воздуха ниже допустимой!"), QStringLiteral("Температура воздуха ниже допустимой рабочей температуры вентилятора!"), QStringLiteral("Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!")}},
        {form.EditVolFlow, "0", {QStringLiteral("Расход должен быть больше нуля!")}},
        {form.EditDutyCapacity, "abc", {QStringLiteral("Требуемая производительность должна быть больше 0!")}},
    };
    for (const Case& c : cases) {
      const QString old = c.field->text();
      c.field->setText(QString::fromUtf8(c.text));
      const QStringList lines = chooseMessages(form);
      QCOMPARE(lines, c.lines);
      QCOMPARE(form.StringGridList->isVisible(), c.lines.isEmpty());
      c.field->setText(old);
    }

    // Several at once: one box, the texts in the fixed order.
    form.EditHumidity->setText(QStringLiteral("-1"));
    form.EditHeight->setText(QStringLiteral("5"));
    form.EditVolFlow->setText(QStringLiteral("0"));
    QCOMPARE(chooseMessages(form), (QStringList{QStringLiteral("Высота над уровнем моря превышает допустимых 4 км"),
                                                QStringLiteral("Относительная влажность не может быть отрицательной"),
                                                QStringLiteral("Расход должен быть больше нуля!")}));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].endsWith(QLatin1Char('\n')));
    form.EditHumidity->setText(QStringLiteral("0"));
    form.EditHeight->setText(QStringLiteral("0"));
    form.EditVolFlow->setText(QStringLiteral("20"));

    // Warnings alone are shown and the run goes on.
    form.EditTAir->setText(QStringLiteral("-35,1"));
    QCOMPARE(chooseMessages(form),
             (QStringList{QStringLiteral("Температура воздуха ниже допустимой рабочей температуры вентилятора!"),
                          QStringLiteral("Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!")}));
    QVERIFY(form.StringGridList->isVisible());
  }

  void selectionWithTheDefaultsListsByCapacityAndProposesARow() {
    freshList();
    TFormDC form(app);
    form.show();
    QCOMPARE(chooseMessages(form), QStringList());
    QTableWidget* g = form.StringGridList;
    QVERIFY(g->isVisible());
    QVERIFY(form.PanelOCA->isHidden());
    QCOMPARE(g->columnCount(), 9);
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Теплопередача,кВт"));
    // At the window's size every heading is whole.
    VerifyHeadingsWhole(g);
    QStringList names;
    for (int r = 0; r < g->rowCount(); ++r) names << Cell(g, r, 0);
    QCOMPARE(names, (QStringList{"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}));
    for (int r = 1; r < g->rowCount(); ++r) QVERIFY(Number(Cell(g, r - 1, 1)) <= Number(Cell(g, r, 1)));
    // V-4-1500 is the first to meet 100 kW; V-3-2500 costs as much within 90…150 % and is larger.
    QCOMPARE(g->currentRow(), 5);
    QCOMPARE(form.Label67->text(), QStringLiteral("V-3-2500"));
    QCOMPARE(Cell(g, 5, 8), QStringLiteral("6400"));
    QVERIFY(form.PageControl->isTabVisible(form.PageControl->indexOf(form.TabTech)));
    // The table's 48 lines, then the design at the standard conditions.
    QVERIFY(form.StringGridTechChar->rowCount() > 48);
    QCOMPARE(Cell(form.StringGridTechChar, 48, 0), QStringLiteral("Номинальная производительность (EN 1048)"));
    QCOMPARE(Cell(form.StringGridTechChar, 14, 0), QStringLiteral("Название сухого охладителя"));
    QCOMPARE(Cell(form.StringGridTechChar, 14, 1), QStringLiteral("V-3-2500"));
    QVERIFY(std::fabs(Number(Cell(form.StringGridTechChar, 15, 1)) - Number(Cell(g, 5, 1))) < 0.06);
    QCOMPARE(Cell(form.StringGridTechChar, 24, 1), QStringLiteral("V - образный"));
    QCOMPARE(Cell(form.StringGridTechChar, 34, 1), QStringLiteral("ОВ-800-6-380"));
    QCOMPARE(form.drawingPath(), dir.filePath(QStringLiteral("DryCoolers/Drawings/V-3-2500.pdf")));

    // "<" and ">" move within the rows; a design without a drawing shows None.pdf.
    form.ButtonNextClick();
    form.ButtonNextClick();
    QCOMPARE(g->currentRow(), 6);
    QCOMPARE(form.Label67->text(), QStringLiteral("V-4-2500"));
    for (int i = 0; i < 4; ++i) form.ButtonPrevClick();
    QCOMPARE(form.Label67->text(), QStringLiteral("I-4-2500-Q"));
    QCOMPARE(form.drawingPath(), dir.filePath(QStringLiteral("DryCoolers/Drawings/None.pdf")));
    QCOMPARE(Cell(form.StringGridTechChar, 34, 1), QStringLiteral("не определен"));

    // Unticking the V-shaped panel filters those out; any change goes back to the input state.
    form.TypePanelClick(1);
    QVERIFY(!form.CheckListBoxTypes->checked(1));
    QVERIFY(g->isHidden());
    QVERIFY(form.PanelVDC->isVisible());
    RunToEnd(form);
    QCOMPARE(g->rowCount(), 4);
    QCOMPARE(form.Label67->text(), QStringLiteral("I-4-2500"));
    form.TypePanelClick(1);
  }

  // A long list on worker threads: the same grid as one thread, the window live during the run,
  // "Стоп" leaving the previous results, and the run controls locked only while it runs.
  void runOnWorkersStopsAndEqualsTheSerialRun() {
    DCListArray big;
    for (int k = 0; k < 55; ++k)
      for (DrycoolerProperty d : fixture) {
        d.Name += "/" + std::to_string(k);
        d.Geom.FinLengthx *= 1 + 0.01 * k;
        big.push_back(std::move(d));
      }
    std::string error;
    QVERIFY(WriteDCListFile(listPath().toStdString(), big, error));
    messages.clear();
    TFormDC form(app);
    form.show();
    auto gridTexts = [&form] {
      QStringList t;
      for (int r = 0; r < form.StringGridList->rowCount(); ++r)
        for (int c = 0; c < 9; ++c) t << Cell(form.StringGridList, r, c);
      return t;
    };
    form.SelectionThreads = 1;
    RunToEnd(form);
    const QStringList serial = gridTexts();
    const QString proposed = form.Label67->text();
    QVERIFY(serial.size() > 9 * 300);
    QCOMPARE(form.ProgressBar1->value(), 100);
    form.SelectionThreads = 0;
    RunToEnd(form);
    QCOMPARE(gridTexts(), serial);
    QCOMPARE(form.Label67->text(), proposed);
    QVERIFY(messages.isEmpty());

    std::vector<double> capacity;
    for (const DrycoolerProperty& d : DCModule().DryCoolerList) capacity.push_back(d.Capacity);
    form.EditTAir->setText(QStringLiteral("20"));
    form.chooseClick();
    QVERIFY(form.Running());
    QVERIFY(form.ButtonStop->isEnabled());
    QVERIFY(!form.choose->isEnabled());
    QVERIFY(!form.EditTAir->isEnabled());
    QVERIFY(!form.TabConfig->isEnabled());
    // The results reach the window only through its event loop, so the run is still the window's
    // when "Стоп" is clicked here: whether the workers were done or not, the results are dropped.
    form.ButtonStop->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 30000);
    QVERIFY(!form.ButtonStop->isEnabled());
    QVERIFY(form.choose->isEnabled());
    QVERIFY(form.EditTAir->isEnabled());
    QVERIFY(form.TabConfig->isEnabled());
    std::vector<double> after;
    for (const DrycoolerProperty& d : DCModule().DryCoolerList) after.push_back(d.Capacity);
    QVERIFY(after == capacity);
    QCOMPARE(gridTexts(), serial);
    QVERIFY(messages.isEmpty());
    // The next complete run rates at the new conditions.
    RunToEnd(form);
    QVERIFY(gridTexts() != serial);
    QVERIFY(form.StringGridList->isVisible());

    // A window closed during a run stops it and waits for its worker.
    {
      TFormDC other(app);
      other.show();
      other.chooseClick();
      QVERIFY(other.Running());
    }
  }

  void configureRateStoreSaveAndReopen() {
    freshList();
    TFormDC form(app);
    form.show();
    form.ComboBoxDCList->setCurrentIndex(2);
    form.FloodConfig(2);
    QCOMPARE(form.EditCoilCount->text(), QStringLiteral("2"));
    QCOMPARE(form.EditNrows->text(), QStringLiteral("4"));
    QCOMPARE(form.EditFinLength->text(), QStringLiteral("1500"));
    QCOMPARE(form.EditDnar->text(), QStringLiteral("9,525"));
    QCOMPARE(form.RadioGroupAirFlowType->itemIndex(), 1);
    QCOMPARE(form.ComboBoxFan->currentText(), QStringLiteral("ОВ-800-6-380"));
    QCOMPARE(form.EditFanCount->text(), QStringLiteral("4"));
    QCOMPARE(form.ComboBoxLamelMaterial->currentIndex(), 1);

    // The rating of the configured design is the rating the list run gives the same design.
    DCInputs in;
    std::vector<liq> liquids;
    std::string error;
    LoadLiquidCatalogue(dir.filePath(QString::fromLatin1(kLiquidCatalogueFile)).toStdString(), liquids, error);
    in.Liquid = TLiquid(liquids.at(0));
    DrycoolerProperty same = fixture[2];
    RateForSelection(same, in, in.Liquid, ',');
    messages.clear();
    QVERIFY(!form.ButtonPrintClient->isEnabled());
    form.ButtonCalcSingleClick();
    QCOMPARE(messages, QStringList());
    QCOMPARE(form.EditCapacityResult->text(), QString::fromStdString(FormatFixed(same.Capacity / 1000, 4, 2, ',')));
    QCOMPARE(form.EditTliqoutResult->text(), QString::fromStdString(FormatFixed(same.SecRes, 4, 1, ',')));
    QCOMPARE(form.EditTLiqOut->text(), QStringLiteral("40,65"));    // the balance with the duty is back
    QCOMPARE(form.EditPowerInput->text(), QStringLiteral("3,12"));  // 4 × 0.78 kW
    const PropFan& fan = fixture[2].FanProp;
    QCOMPARE(form.EditNoiseLevel->text(), QString::number(std::nearbyint(10 * std::log10(4.0) + fan.NoiseLevel)));
    QVERIFY(Number(form.EditReynoldResult->text()) > 1000);
    QVERIFY(form.ButtonPrintClient->isEnabled());

    // Stored as a new design under its own name.
    form.EditPrice->setText(QStringLiteral("7777"));
    answer = QMessageBox::No;
    QStringList asked;
    form.askText = [&asked](const QString& caption, const QString& prompt, QString& text) {
      asked << caption << prompt << text;
      text = QStringLiteral("Мой V");
      return true;
    };
    form.ButtonSaveDCClick();
    QCOMPARE(asked, (QStringList{"Введите название драйкулера", "имя", "драйкулер_12"}));
    QCOMPARE(messages, QStringList{QStringLiteral("Сохранить текущий (Yes) или добавить новый (No)?")});
    QCOMPARE(DCModule().DryCoolerList.size(), std::size_t(12));
    QCOMPARE(form.ComboBoxDCList->count(), 12);
    QCOMPARE(form.ComboBoxDCList->currentIndex(), 11);

    // Cancel changes nothing; a cancelled save dialog writes nothing.
    answer = QMessageBox::Cancel;
    form.ButtonSaveDCClick();
    QCOMPARE(DCModule().DryCoolerList.size(), std::size_t(12));
    const QString out = dir.filePath(QStringLiteral("saved"));
    form.askSaveFile = [](const QString&, const QString&, const QString&) { return QString(); };
    form.NFileSaveAsClick();
    QVERIFY(!QFile::exists(out + QStringLiteral(".DCList")));
    form.askSaveFile = [&out](const QString& folder, const QString& filter, const QString& suffix) {
      return folder.endsWith(QStringLiteral("DryCoolers/Drycoolers")) && filter.contains(QStringLiteral("DCList")) &&
                     suffix == QStringLiteral("DCList")
                 ? out
                 : QString();
    };
    form.NFileSaveAsClick();
    QCOMPARE(QFileInfo(out + QStringLiteral(".DCList")).size(), qint64(4 + 3386 * 12));

    // Reopened, the list holds the stored design and every other one as it was.
    form.askOpenFile = [&out](const QString&, const QString&) { return out + QStringLiteral(".DCList"); };
    form.NFileOpenClick();
    const DCListArray& back = DCModule().DryCoolerList;
    QCOMPARE(back.size(), std::size_t(12));
    QCOMPARE(form.ComboBoxDCList->itemText(11), QStringLiteral("Мой V"));
    const DrycoolerProperty& mine = back[11];
    QCOMPARE(mine.Name, std::string("Мой V"));
    QCOMPARE(mine.Price, 7777.0);
    QCOMPARE(mine.CoilNumber, 2);
    QCOMPARE(mine.TypeDC, std::string("V"));
    QCOMPARE(mine.AirMethod, int(kAirFlowFans));
    QCOMPARE(mine.FanNumber, 4);
    QCOMPARE(mine.FanProp.FanName, fan.FanName);
    const Geometry &a = mine.Geom, &b = fixture[2].Geom;  // read back from the fields in mm
    for (auto [x, y] : {std::pair{a.Sdx, b.Sdx}, {a.Sfx, b.Sfx}, {a.FinLengthx, b.FinLengthx}, {a.FinStepX, b.FinStepX}, {a.DnarX, b.DnarX}, {a.WallTickX, b.WallTickX}, {a.TicknessLamX, b.TicknessLamX}, {a.DensityTr, b.DensityTr}, {a.ThermocondLam, b.ThermocondLam}})
      QCOMPARE(x, y);
    QCOMPARE(a.Nrowsx * 1000 + a.Ntubex * 10 + a.Configurationx, b.Nrowsx * 1000 + b.Ntubex * 10 + b.Configurationx);
    QCOMPARE(mine.CoilPower, 3.12);
    QCOMPARE(mine.DiamColl, 0.08);
    for (std::size_t i = 0; i < fixture.size(); ++i) {
      QCOMPARE(back[i].Name, fixture[i].Name);
      QCOMPARE(back[i].c1, 1.5);
      QCOMPARE(back[i].s1, std::string("запас"));
      QCOMPARE(back[i].aktual, fixture[i].aktual);
    }

    // Yes replaces the selected entry under the combo's name and keeps what the tab does not show.
    form.ComboBoxDCList->setCurrentIndex(2);
    form.FloodConfig(2);
    form.EditPrice->setText(QStringLiteral("8888"));
    answer = QMessageBox::Yes;
    form.ButtonSaveDCClick();
    QCOMPARE(back.size(), std::size_t(12));
    QCOMPARE(back[2].Name, std::string("V-4-1500"));
    QCOMPARE(back[2].Price, 8888.0);
    QCOMPARE(back[2].aktual, 2);
    QCOMPARE(back[2].DrawingLink, std::string("Drawings/V-4-1500.pdf"));
    QCOMPARE(back[2].c1, 1.5);
  }

  // "Печать" prints the technical grid behind the print dialog; the sheets of the configured
  // design need one: without it a message says so and no dialog opens.
  void printCommandsNeedWhatTheyPrint() {
    freshList();
    TFormDC form(app);
    form.show();
    int dialogs = 0;
    auto rejectDialog = [&dialogs] {
      QTimer::singleShot(100, [&dialogs] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          ++dialogs;
          d->reject();
        }
      });
    };
    DCModule().HasCurrent = false;  // the module outlives the earlier tests' configured design
    messages.clear();
    rejectDialog();  // should the dialog open after all, the test fails instead of waiting
    form.ButtonPrintTC->click();
    QTest::qWait(200);
    QCOMPARE(dialogs, 0);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("Нет рассчитанного охладителя")));

    RunToEnd(form);
    rejectDialog();
    form.NPrintItem->trigger();
    QCOMPARE(dialogs, 1);
  }

  void instancesShareTheModuleButNotTheirFields() {
    freshList();
    TFormDC first(app);
    first.show();
    RunToEnd(first);
    QCOMPARE(first.Label67->text(), QStringLiteral("V-3-2500"));
    first.ComboBoxDCList->setCurrentIndex(-1);
    first.askText = [](const QString&, const QString&, QString& text) {
      text = QStringLiteral("Еще один");
      return true;
    };
    first.ButtonSaveDCClick();
    QCOMPARE(DCModule().DryCoolerList.size(), fixture.size() + 1);
    first.EditTAir->setText(QStringLiteral("25"));

    // A new window reads the start list again into the shared list; its fields are its own.
    TFormDC second(app);
    second.show();
    QCOMPARE(DCModule().DryCoolerList.size(), fixture.size());
    QCOMPARE(second.EditTAir->text(), QStringLiteral("30"));
    QCOMPARE(first.EditTAir->text(), QStringLiteral("25"));
    // The first window's rows belonged to the replaced list: a click on them shows nothing.
    first.SelectResultRow(0);
    QCOMPARE(first.Label67->text(), QStringLiteral("V-3-2500"));

    // A language switch re-captions the window it was made in.
    second.SetLanguage(1);
    QCOMPARE(second.windowTitle(), QStringLiteral("Drycooler"));
    QCOMPARE(second.choose->text(), QStringLiteral("Select"));
    QCOMPARE(first.windowTitle(), QStringLiteral("Сухой охладитель"));
    second.SetLanguage(0);
    QCOMPARE(second.choose->text(), QStringLiteral("Подбор"));
  }
};

QTEST_MAIN(TestFormDC)
#include "tst_formdc.moc"
