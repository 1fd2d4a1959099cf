// The liquid-cooler window on the demo list: its fields and their initial texts, the derived
// outlet and the fin pitch that follows the inlet, the checks, "Подбор" against the selection run
// of the core with the same conditions, the grid's headings whole at the window's size, the
// series panels, and the road configure → rate → store → save → reopen with the drawing link.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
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
#include <QToolButton>
#include <QtTest>

#include "SelectionWindowTesting.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/TFormLC.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;
using namespace coolsel::gui;
using namespace coolsel::gui::testing;

namespace {

// The up or down button of a field with an up-down pair.
QToolButton* Stepper(QLineEdit* field, bool up) {
  const auto buttons = field->parentWidget()->findChildren<QToolButton*>();
  for (QToolButton* b : buttons)
    if (b->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow)) return b;
  return nullptr;
}

}  // namespace

class TestFormLC : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  LiqCoolerList demo;
  std::vector<liq> liquids;
  QStringList messages;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;

  QString listPath() const { return dir.filePath(QString::fromLatin1(kLCListMain)); }

  void freshList() {
    std::string error;
    QVERIFY(WriteLCListFile(listPath().toStdString(), demo, error));
    messages.clear();
  }

  // The lines of the messages one "Подбор" showed.
  QStringList chooseMessages(TFormLC& form) {
    messages.clear();
    RunToEnd(form);
    return Lines(messages);
  }

  // The conditions of the window's initial fields, as the core reads them, with water.
  LCInputs Conditions(const TFormLC& form) const {
    LCInputs in;
    in.Liquid = TLiquid(liquids.at(0));
    in.TAir = Number(form.TAir->text());
    in.Humidity = Number(form.Humidity->text()) / 100;
    in.TLiqIn = Number(form.TLiqInlet->text());
    in.TLiqOut = Number(form.TLiqOut->text());
    in.LiqVolFlow = Number(form.VolFlow->text()) / 3600;
    in.DutykW = Number(form.Edit8->text());
    in.Duty = in.DutykW * 1000;
    return in;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // numbers with a decimal comma
    app.dataRoot = dir.path();
    for (const char* f : {kLiquidCatalogueFile, kFanFileName})
      QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(f), dir.filePath(QString::fromLatin1(f))));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("LiqCoolers/LiqCoolers")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("LiqCoolers/Drawings")));
    WritePdf(dir.filePath(QStringLiteral("LiqCoolers/Drawings/None.pdf")), QStringLiteral("нет чертежа"));
    WritePdf(dir.filePath(QStringLiteral("LiqCoolers/Drawings/PT-2-500.pdf")), QStringLiteral("PT 2-500"));
    std::string error;
    QVERIFY(ReadLCListFile(QStringLiteral(COOLSEL_DATA_ROOT "/").toStdString() + kLCListMain, demo, error) == ReadStatus::Ok);
    QCOMPARE(demo.size(), std::size_t(31));
    QVERIFY(LoadLiquidCatalogue(dir.filePath(QString::fromLatin1(kLiquidCatalogueFile)).toStdString(), liquids, error) ==
            ReadStatus::Ok);
    for (LiqcoolerProperty& d : demo)
      if (d.Name.rfind("PT 2-500", 0) == 0) d.DrawingLink = "Drawings/PT-2-500.pdf";
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return answer;
                       }});
  }

  void fieldsStartWithTheirTexts() {
    freshList();
    TFormLC form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Жидкостный воздухоохладитель"));
    const std::pair<QLineEdit*, const char*> texts[] = {
        {form.TAir, "20"},
        {form.Height, "0"},
        {form.Humidity, "10"},
        {form.TLiqInlet, "7"},
        {form.VolFlow, "5"},
        {form.Edit8, "25"},
        {form.Edit9, "100"},
        {form.Edit10, "90"},
        {form.Edit11, "150"},
        {form.Edit25, "75"},
        {form.EditDistanse, "10"},
        {form.EditMinStep, "4"},
        {form.EditMaxStep, "10"},
        {form.DfrostEdit, "0"},
        {form.Edit13, "1"},
        {form.Dnar, "12"},
        {form.WallTick, "0,4"},
        {form.Ntube, "14"},
        {form.InCount, "7"},
        {form.Nrows, "6"},
        {form.FinLength, "1250"},
        {form.Sd, "34"},
        {form.Sf, "40"},
        {form.FinStep, "7"},
        {form.TicknessLam, "0,2"},
        {form.Edit18, "25"},
        {form.Edit19, "25"},
        {form.Edit20, "1"},
        {form.AirFlow, "6200"},
        {form.Edit12, "0"},
        {form.Edit27, "0"},
        {form.EditJetDistance, "0"}};
    for (auto [field, text] : texts) QCOMPARE(field->text(), QString::fromUtf8(text));
    QVERIFY(form.RadioButton2->isChecked());
    QVERIFY(!form.TLiqOut->isEnabled());
    QCOMPARE(form.RadioGroup1->itemIndex(), 0);
    QCOMPARE(form.LamelTypeCB->currentText(), QStringLiteral("Волнистая тип1"));
    QCOMPARE(form.RadioGroupTimeDelivery->title(), QStringLiteral("срок поставки"));
    QCOMPARE(form.RadioGroupTimeDelivery->item(form.RadioGroupTimeDelivery->itemIndex())->text(), QStringLiteral("стандартный"));
    QCOMPARE(form.RadioGroup3->itemIndex(), 0);
    QVERIFY(form.CheckBox1->isChecked());
    QVERIFY(form.MinStepbyT->isChecked());
    QCOMPARE(form.CheckListBox1->item(1)->text(), QStringLiteral("ZKH - для овощехранилищ"));
    QCOMPARE(form.CheckListBox2->count(), 6);
    QCOMPARE(form.CheckListBox2->item(5)->text(), QStringLiteral("EC"));
    for (CheckListBox* l : {form.CheckListBox1, form.CheckListBox2, form.CheckListBox3})
      for (int i = 0; i < l->count(); ++i) QVERIFY(l->checked(i));
    QVERIFY(form.DfrostEdit->isHidden());
    QVERIFY(form.EditMoistureContent->isHidden());
    QCOMPARE(form.ComboBox4->placeholderText(), QStringLiteral("Список фанкойлов"));
    QCOMPARE(form.ComboBox4->count(), 31);
    QVERIFY(!form.ButtonPrint->isEnabled());
    QVERIFY(!form.ButtonPrintProd->isEnabled());
    QVERIFY(!form.NPrintItem->isVisible());
    QVERIFY(form.PanelPT->isVisible() && form.PanelZKH->isVisible() && form.PanelWTN->isVisible());
  }

  void outletAndFinPitchFollowTheInlet() {
    freshList();
    TFormLC form(app);
    form.show();
    // 7 + 25 kW / (cp · ρ · 5 m³/h) for water, after CoolProp: ρ(7 °C) = 999.90 kg/m³ and
    // cp = 4195.2 J/(kg·K) at the mean 9.1 °C.
    QVERIFY(std::fabs(Number(form.TLiqOut->text()) - (7 + 25000 / (4195.2 * 999.90 * 5 / 3600))) < 0.01);
    LCInputs in = Conditions(form);
    QCOMPARE(form.TLiqOut->text(), QString::fromStdString(FormatFixed(*LCDerivedValue(in, LCDerived::TLiqOut, in.Liquid), 7, 2, ',')));

    // "Мин шаг от Т.вх": 4 from 0 °C up, 6 down to −25 °C, 9 below.
    const std::pair<const char*, const char*> steps[] = {{"0", "4"}, {"-0,1", "6"}, {"-25", "6"}, {"-25,1", "9"}, {"7", "4"}};
    for (auto [inlet, step] : steps) {
      form.TLiqInlet->setText(QString::fromUtf8(inlet));
      QCOMPARE(form.EditMinStep->text(), QString::fromUtf8(step));
    }
    // Unticked, the field is the user's; its up-down keeps the range ordered.
    form.MinStepbyT->setChecked(false);
    form.TLiqInlet->setText(QStringLiteral("-30"));
    QCOMPARE(form.EditMinStep->text(), QStringLiteral("4"));
    form.EditMinStep->setText(QStringLiteral("10"));
    Stepper(form.EditMinStep, true)->click();
    QCOMPARE(form.EditMinStep->text(), QStringLiteral("10"));
    form.EditMinStep->setText(QStringLiteral("5"));
    form.EditMaxStep->setText(QStringLiteral("5"));
    Stepper(form.EditMaxStep, false)->click();
    QCOMPARE(form.EditMaxStep->text(), QStringLiteral("5"));
    Stepper(form.EditMaxStep, true)->click();
    QCOMPARE(form.EditMaxStep->text(), QStringLiteral("6"));
  }

  void checksStopTheRun() {
    freshList();
    TFormLC form(app);
    form.show();
    // Flow 0 with the outlet derived: the outlet keeps its text and the run refuses.
    const QString outlet = form.TLiqOut->text();
    form.VolFlow->setText(QStringLiteral("0"));
    QCOMPARE(form.TLiqOut->text(), outlet);
    QCOMPARE(chooseMessages(form), QStringList{QStringLiteral("Расход должен быть больше 0")});
    QVERIFY(form.StringGridList->isHidden());
    form.VolFlow->setText(QStringLiteral("5"));
    form.TAir->setText(QStringLiteral("6"));
    QCOMPARE(chooseMessages(form), QStringList{QStringLiteral("Температура воздуха должна быть больше температуры жидкости на входе")});
    form.TAir->setText(QStringLiteral("20"));
    form.RadioButton3->click();
    form.TLiqOut->setText(QStringLiteral("7"));
    QCOMPARE(chooseMessages(form), QStringList{QStringLiteral("Температура на входе должна быть меньше температуры на выходе")});
  }

  void selectionIsTheCoreRun() {
    freshList();
    TFormLC form(app);
    form.show();
    QCOMPARE(chooseMessages(form), QStringList());
    QTableWidget* g = form.StringGridList;
    QVERIFY(g->isVisible());
    QVERIFY(!form.PanelPT->isVisible());
    QVERIFY(form.NPrintItem->isVisible());
    QCOMPARE(form.ProgressBar1->value(), 100);
    QCOMPARE(g->columnCount(), 10);

    // The same run in the core, on the list as the file holds it.
    LCInputs in = Conditions(form);
    LCFilters f;
    LiqCoolerList list = demo;
    const LCSelectionRun run = LCRunSelection(list, in, in.Liquid, f, ',');
    const auto rows = LCGridRows(list, run, f, ',');
    QVERIFY(rows.size() >= 3);
    QCOMPARE(g->rowCount(), int(rows.size()));
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < 10; ++c) QCOMPARE(Cell(g, r, c), QString::fromStdString(rows[std::size_t(r)][std::size_t(c)]));
    for (int c = 0; c < 10; ++c) QCOMPARE(g->horizontalHeaderItem(c)->text(), QString::fromUtf8(LCGridHeadings()[std::size_t(c)]));
    QCOMPARE(g->currentRow(), run.DefaultRow);
    QCOMPARE(form.Label67->text(), Cell(g, run.DefaultRow, 0));

    // At the window's size every heading is whole.
    VerifyHeadingsWhole(g);

    // The technical table of the proposed design, and its drawing.
    QVERIFY(form.PageControl->isTabVisible(form.PageControl->indexOf(form.TabTech)));
    // The table's 56 lines, then the design at the standard conditions.
    QVERIFY(form.StringGridTechChar->rowCount() > 56);
    QCOMPARE(Cell(form.StringGridTechChar, 56, 0), QStringLiteral("Номинальная производительность (EN 328)"));
    const LiqcoolerProperty& proposed = list[std::size_t(run.Position(run.DefaultRow))];
    QCOMPARE(Cell(form.StringGridTechChar, 14, 0), QStringLiteral("Название жидкостного воздухоохладителя"));
    QCOMPARE(Cell(form.StringGridTechChar, 14, 1), QString::fromStdString(proposed.Name));
    QCOMPARE(Cell(form.StringGridTechChar, 27, 0).left(29), QStringLiteral("Уровень шума на расстояние 10"));
    QCOMPARE(form.drawingPath(), dir.filePath(proposed.DrawingLink.empty() ? QStringLiteral("LiqCoolers/Drawings/None.pdf")
                                                                           : QStringLiteral("LiqCoolers/") + QString::fromStdString(proposed.DrawingLink)));
    for (int r = 0; r < g->rowCount(); ++r) {
      form.SelectResultRow(r);
      if (Cell(g, r, 0).startsWith(QStringLiteral("PT 2-500")))
        QCOMPARE(form.drawingPath(), dir.filePath(QStringLiteral("LiqCoolers/Drawings/PT-2-500.pdf")));
    }

    // A series panel unticks its series; the next run lists none of it.
    form.SeriesPanelClick(0);
    QVERIFY(!form.CheckListBox1->checked(0));
    QVERIFY(!form.CheckBoxPT->isChecked());
    QVERIFY(g->isHidden());
    QVERIFY(form.PanelPT->isVisible());
    RunToEnd(form);
    for (int r = 0; r < g->rowCount(); ++r) QVERIFY(!Cell(g, r, 0).startsWith(QStringLiteral("PT")));
    form.CheckListBox1->item(0)->setCheckState(Qt::Checked);  // the list ticks the panel again
    QVERIFY(form.CheckBoxPT->isChecked());

    // "быстрый" and the filters of the fields reach the core as the window shows them.
    form.RadioGroupTimeDelivery->setItemIndex(0);
    form.CheckListBox2->item(5)->setCheckState(Qt::Unchecked);
    form.EditDistanse->setText(QStringLiteral("5"));
    RunToEnd(form);
    f.Delivery = LCDelivery::Fast;
    f.Poles[5] = false;
    f.Distance = 5;
    list = demo;
    const auto fast = LCGridRows(list, LCRunSelection(list, in, in.Liquid, f, ','), f, ',');
    QCOMPARE(g->rowCount(), int(fast.size()));
    for (int r = 0; r < g->rowCount(); ++r) QCOMPARE(Cell(g, r, 0), QString::fromStdString(fast[std::size_t(r)][0]));
  }

  // "Печать" prints the technical grid behind the print dialog; the two sheets need a configured
  // design: without one a message says so and no dialog opens.
  void printCommandsNeedWhatTheyPrint() {
    freshList();
    TFormLC form(app);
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
    LCModule().HasCurrent = false;  // the module outlives the earlier tests' configured design
    messages.clear();
    rejectDialog();  // should the dialog open after all, the test fails instead of waiting
    form.PrintCustomer();
    QTest::qWait(200);
    QCOMPARE(dialogs, 0);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("Нет рассчитанного охладителя")));

    RunToEnd(form);
    rejectDialog();
    form.NPrintItem->trigger();
    QCOMPARE(dialogs, 1);

    form.ComboBox4->setCurrentIndex(0);
    form.FloodConfig(0);
    form.Button1Click();
    rejectDialog();
    form.ButtonPrint->click();
    QCOMPARE(dialogs, 2);
  }

  void configureRateStoreSaveAndReopen() {
    freshList();
    TFormLC form(app);
    form.show();
    int k = 0;
    while (demo[std::size_t(k)].Name != "PT 2-500-7") ++k;
    form.ComboBox4->setCurrentIndex(k);
    form.FloodConfig(k);
    const LiqcoolerProperty& pt = demo[std::size_t(k)];
    QCOMPARE(form.RadioGroup2->itemIndex(), 1);
    QCOMPARE(form.ComboBox1->currentText(), QString::fromStdString(pt.FanProp.FanName));
    QCOMPARE(form.Edit6->text(), QString::number(pt.FanNumber));
    QCOMPARE(form.Nrows->text(), QString::number(pt.Geom.Nrowsx));
    QCOMPARE(form.EditDrawinglink->text(), QStringLiteral("Drawings/PT-2-500.pdf"));
    QVERIFY(std::fabs(Number(form.Edit30->text()) - pt.DefrostPower) < 1e-9);
    QVERIFY(std::fabs(Number(form.EditJetDistance->text()) - pt.StreamLenght) < 1e-9);

    // The rating of the configured design is the rating the list run gives the same design.
    LCInputs in = Conditions(form);
    LiqcoolerProperty same = pt;
    LCRateForSelection(same, in, in.Liquid, ',');
    messages.clear();
    form.Button1Click();
    QCOMPARE(messages, QStringList());
    QCOMPARE(form.Result1->text(), QString::fromStdString(FormatFixed(same.Capacity / 1000, 4, 1, ',')));
    QCOMPARE(form.Result2->text(), QString::fromStdString(FormatFixed(same.SecRes, 4, 1, ',')));
    QCOMPARE(form.SensCap->text(), QString::fromStdString(FormatFixed(same.CapacitySensible / 1000, 4, 1, ',')));
    QVERIFY(Number(form.EditAirPressure->text()) > 100000);
    QVERIFY(form.ButtonPrint->isEnabled());
    QVERIFY(form.ButtonPrintProd->isEnabled());

    // "Показать" opens the drawing from the list's folder, None.pdf when there is none.
    QStringList opened;
    form.openExternal = [&opened](const QString& file, const QString&) { opened << file; };
    form.ButtonShowDrawingClick();
    form.EditDrawinglink->setText(QStringLiteral("Drawings/gone.pdf"));
    form.ButtonShowDrawingClick();
    QCOMPARE(opened, (QStringList{dir.filePath(QStringLiteral("LiqCoolers/Drawings/PT-2-500.pdf")),
                                  dir.filePath(QStringLiteral("LiqCoolers/Drawings/None.pdf"))}));
    // A double click chooses the drawing file; the link keeps its name under "Drawings/".
    form.PageControl->setCurrentWidget(form.TabConfig);
    form.askOpenFile = [](const QString&, const QString&) { return QStringLiteral("C:\\чертежи\\PT-2-500-new.pdf"); };
    QTest::mouseDClick(form.EditDrawinglink, Qt::LeftButton);
    QCOMPARE(form.EditDrawinglink->text(), QStringLiteral("Drawings/PT-2-500-new.pdf"));

    // Stored as a new design under its own name, with the entry's series.
    form.Edit30->setText(QStringLiteral("1,5"));
    form.Edit27->setText(QStringLiteral("150"));
    form.EditJetDistance->setText(QStringLiteral("12"));
    answer = QMessageBox::No;
    QStringList asked;
    form.askText = [&asked](const QString& caption, const QString& prompt, QString& text) {
      asked << caption << prompt << text;
      text = QStringLiteral("Мой PT");
      return true;
    };
    form.Button2Click();
    QCOMPARE(asked, (QStringList{"Введите название фанкойла", "имя", "Фанкойл_32"}));
    QCOMPARE(LCModule().LiqList.size(), std::size_t(32));
    QCOMPARE(form.ComboBox4->currentIndex(), 31);

    // Without a selected entry the caption is the other one.
    form.ComboBox4->setCurrentIndex(-1);
    asked.clear();
    form.askText = [&asked](const QString& caption, const QString& prompt, QString& text) {
      asked << caption << prompt << text;
      return false;
    };
    form.Button2Click();
    QCOMPARE(asked, (QStringList{"Введите название Фанкойла", "имя", "Фанкойл_33"}));
    QCOMPARE(LCModule().LiqList.size(), std::size_t(32));

    // Saved as "LCList" and read back: the stored design with its four extra fields.
    const QString out = dir.filePath(QStringLiteral("saved"));
    form.askSaveFile = [&out](const QString& folder, const QString& filter, const QString& suffix) {
      return folder.endsWith(QStringLiteral("LiqCoolers/LiqCoolers")) && filter.startsWith(QStringLiteral("LCList")) &&
                     suffix == QStringLiteral("LCList")
                 ? out
                 : QString();
    };
    form.NFileSaveAsClick();
    QCOMPARE(QFileInfo(out + QStringLiteral(".LCList")).size(), qint64(4 + 3386 * 32));
    form.askOpenFile = [&out](const QString&, const QString&) { return out + QStringLiteral(".LCList"); };
    form.NFileOpenClick();
    const LiqCoolerList& back = LCModule().LiqList;
    QCOMPARE(back.size(), std::size_t(32));
    const LiqcoolerProperty& mine = back[31];
    QCOMPARE(mine.Name, std::string("Мой PT"));
    QCOMPARE(mine.SeriaDC, std::string("PT"));
    QCOMPARE(mine.TypeDC, std::string("I"));
    QCOMPARE(mine.DefrostPower, 1.5);
    QCOMPARE(mine.DefrostPrice, 150.0);
    QCOMPARE(mine.StreamLenght, 12.0);
    QCOMPARE(mine.DrawingLink, std::string("Drawings/PT-2-500-new.pdf"));
    QCOMPARE(mine.FanNumber, pt.FanNumber);
    QCOMPARE(mine.Geom.FinStepX, pt.Geom.FinStepX);
    for (std::size_t i = 0; i < demo.size(); ++i) {
      QCOMPARE(back[i].Name, demo[i].Name);
      QCOMPARE(back[i].SeriaDC, demo[i].SeriaDC);
      QCOMPARE(back[i].aktual, demo[i].aktual);
    }
  }
};

QTEST_MAIN(TestFormLC)
#include "tst_formlc.moc"
