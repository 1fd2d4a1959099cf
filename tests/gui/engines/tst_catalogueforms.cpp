// The two catalogue selection windows on the demo catalogues, offscreen: their fields and
// defaults, "Подбор" against the core selection with the same conditions, the status line and
// the range messages, the technical tables, the drawings, the manual choice and the discount; the
// family and refrigerant switching of the air-cooler window and its checks; the series panels
// opening the descriptions in the information window; the launcher panels opening both windows.
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "SelectionWindowTesting.h"
#include "gui/shell/Dialogs.h"
#include "gui/engines/TFormCondense.h"
#include "gui/engines/TFormDirectCooler.h"
#include "gui/shell/TFormInfo.h"
#include "gui/shell/TMainForm.h"

using namespace coolsel;
using namespace coolsel::gui;
using namespace coolsel::gui::testing;

class TestCatalogueForms : public QObject {
  Q_OBJECT

  AppContext app;
  QStringList messages;

 private slots:
  void initTestCase() {
    app.dataRoot = QStringLiteral(COOLSEL_DATA_ROOT);
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Cancel; }});
  }
  void init() { messages.clear(); }

  void condenserDefaultsAndSelectionEqualTheCore() {
    TFormCondense form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Подбор конденсаторов производства ООО\"Кельвора\""));
    QCOMPARE(form.Duty->text(), QStringLiteral("50"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("R404a/R507"));
    QVERIFY(!form.CheckListBox4->checked(1) && form.CheckListBox4->checked(0) && form.CheckListBox4->checked(3));
    QVERIFY(form.CheckBox2->isChecked());
    QCOMPARE(form.LabelStatus->text(), QString::fromUtf8(kCondensePrompt));
    QCOMPARE(form.StringGridList->horizontalHeaderItem(1)->text(), QStringLiteral("Qcond при текущем dT, кВт"));

    form.Duty->setText(QStringLiteral("120"));
    form.ComboBox1->setCurrentIndex(int(CondenseRef::R22));
    form.Button3Click();
    CondenseInputs in;
    in.Duty = 120;
    in.Ref = CondenseRef::R22;
    const CondenseRun run = CondenseSelect(form.Catalogue.Models, in);
    QVERIFY(!run.Rows.empty());
    QCOMPARE(form.StringGridList->rowCount(), int(run.Rows.size()));
    const auto grid = CondenseGridRows(form.Catalogue.Models, in, run, SelectionWindowBase::DecimalSep());
    for (int r = 0; r < int(grid.size()); ++r)
      for (int c = 0; c < kCondenseGridColumns; ++c)
        QCOMPARE(Cell(form.StringGridList, r, c), QString::fromStdString(grid[std::size_t(r)][std::size_t(c)]));
    QCOMPARE(form.StringGridList->currentRow(), run.Current);
    QCOMPARE(form.LabelStatus->text(), QString::fromUtf8(kCondenseFound));
    // The proposed model's table and drawing.
    const CondenseModel& m = form.Catalogue.Models[std::size_t(run.Rows[std::size_t(run.Current)])];
    QCOMPARE(Cell(form.StringGridTechChar, 8, 1), QString::fromStdString(m.Name));
    QCOMPARE(Cell(form.StringGridTechChar, 5, 1), QStringLiteral("R22"));
    QVERIFY(form.drawingPath().endsWith(QString::fromStdString("condensers/Drawings/" + m.Drawing)));
    // The discount recomputes the price line.
    form.Edit5->setText(QStringLiteral("10"));
    QCOMPARE(Cell(form.StringGridTechChar, 36, 1), QString::number(std::llround(0.9 * m.Price)));
    // A change of a condition clears the result.
    form.Ambient->setText(QStringLiteral("31"));
    QCOMPARE(form.StringGridList->rowCount(), 0);
    QCOMPARE(form.LabelStatus->text(), QString::fromUtf8(kCondensePrompt));
    VerifyHeadingsWhole(form.StringGridList);
  }

  void condenserRangeMessagesToleranceModeAndManualChoice() {
    TFormCondense form(app);
    form.show();
    form.Condens->setText(QStringLiteral("36"));
    form.Button3Click();
    QCOMPARE(messages, QStringList{QStringLiteral(
                           "Перепад между температурой конденсации и температурой окружающей среды не может быть меньше 7К!")});
    QCOMPARE(form.LabelStatus->text(), QString::fromUtf8(kCondenseNone));
    QVERIFY(!form.PageControl->isTabVisible(form.PageControl->indexOf(form.TabTech)));
    form.PrintClick();
    QCOMPARE(messages.last(), QStringLiteral("КОНДЕНСАТОР НЕ ВЫБРАН!"));

    form.Condens->setText(QStringLiteral("45"));
    form.CheckBox4->setChecked(true);
    form.Button3Click();
    QVERIFY(form.StringGridList->rowCount() > 0);
    QCOMPARE(form.StringGridList->currentRow(), 0);
    QCOMPARE(form.StringGridList->horizontalHeaderItem(2)->text(),
             QStringLiteral("Перепад температур при заданной теплоотаче°C"));
    // Prices ascend in the tolerance selection.
    for (int r = 1; r < form.StringGridList->rowCount(); ++r)
      QVERIFY(Number(Cell(form.StringGridList, r - 1, 6)) <= Number(Cell(form.StringGridList, r, 6)));
    Sheet printed;
    form.printSheet = [&](const Sheet& s) {
      printed = s;
      return true;
    };
    form.PrintClick();
    QVERIFY(QString::fromStdString(printed.Title).startsWith(Cell(form.StringGridList, 0, 0) + QStringLiteral(" расcчитано ")));

    // The centrifugal series' duct field only with that series ticked; the manual choice follows.
    QVERIFY(form.Edit3->isVisibleTo(&form));
    form.PanelChecks[1]->click();
    QVERIFY(!form.CheckListBox1->checked(1));
    QVERIFY(!form.Edit3->isVisibleTo(&form));
    for (int i = 0; i < form.ComboBoxModel->count(); ++i)
      QVERIFY(!form.ComboBoxModel->itemText(i).startsWith(QStringLiteral("QTB")));
    QVERIFY(form.ComboBoxModel->count() > 10);
    form.ComboBoxModelChange(0);
    QCOMPARE(Cell(form.StringGridTechChar, 8, 1), form.ComboBoxModel->itemText(0));
    QVERIFY(form.Image1->isVisibleTo(&form));  // the demo models all have pictures
  }

  // The duty steps by 10 up to 1500, the ambient down to -21, each step resetting the result like
  // typing; leaving a field with text that is not a non-zero number leaves "0" there.
  void condenserUpDownsAndFieldsLeftWithoutANumber() {
    TFormCondense form(app);
    form.show();
    QCOMPARE(form.UpDownDuty->Increment, 10);
    form.UpDownDuty->ButtonUp->click();
    QCOMPARE(form.Duty->text(), QStringLiteral("60"));
    form.Duty->setText(QStringLiteral("1495"));
    form.UpDownDuty->Step(1);
    QCOMPARE(form.Duty->text(), QStringLiteral("1500"));
    form.UpDownDuty->Step(1);
    QCOMPARE(form.Duty->text(), QStringLiteral("1500"));
    form.Duty->setText(QStringLiteral("5"));
    form.UpDownDuty->ButtonDown->click();
    QCOMPARE(form.Duty->text(), QStringLiteral("0"));

    form.Ambient->setText(QStringLiteral("-19"));
    form.Ambient->setFocus();
    QTest::keyClick(form.Ambient, Qt::Key_Down);
    QCOMPARE(form.Ambient->text(), QStringLiteral("-20"));
    for (int i = 0; i < 3; ++i) form.UpDownAmbient->ButtonDown->click();
    QCOMPARE(form.Ambient->text(), QStringLiteral("-21"));
    form.UpDownAmbient->ButtonUp->click();
    QCOMPARE(form.Ambient->text(), QStringLiteral("-20"));

    form.Button3Click();
    QVERIFY(form.LabelStatus->text() != QString::fromUtf8(kCondensePrompt));
    form.UpDownDuty->ButtonUp->click();
    QCOMPARE(form.StringGridList->rowCount(), 0);
    QCOMPARE(form.LabelStatus->text(), QString::fromUtf8(kCondensePrompt));

    const struct {
      QLineEdit* field;
      const char* typed;
      const char* left;
    } cases[] = {{form.Duty, "abc", "0"}, {form.Ambient, "", "0"}, {form.Condens, "0,0", "0"}, {form.Edit1, "7x", "0"}, {form.Edit2, "2", "2"}, {form.Edit3, "-3", "-3"}, {form.Edit5, "0.00", "0"}, {form.Condens, "45", "45"}};
    for (const auto& c : cases) {
      c.field->setText(QString::fromUtf8(c.typed));
      emit c.field->editingFinished();
      QCOMPARE(c.field->text(), QString::fromUtf8(c.left));
    }
  }

  void condenserPanelsOpenTheDescriptions() {
    TFormCondense form(app);
    form.show();
    form.SeriesPanelClick(2);
    TFormInfo* info = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* i = qobject_cast<TFormInfo*>(w)) info = i;
    QVERIFY(info);
    QVERIFY(info->shownPath().endsWith(QStringLiteral("condensers/Descriptions/ZTB.pdf")));
    QVERIFY(info->loaded());
    info->close();
  }

  void airCoolerDefaultsAndSelectionEqualTheCore() {
    TFormDirectCooler form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Воздухоохладители производства ООО \"Кельвора\""));
    QCOMPARE(form.Edit1->text(), QStringLiteral("-8"));
    QCOMPARE(form.LabelEdit3->text(), QStringLiteral("Температура жидкости на входе,°C"));
    for (int s = 0; s < kCoolerSeriesCount; ++s) QCOMPARE(form.CheckListBox1->checked(s), kCoolerSeries[std::size_t(s)].Checked);
    QVERIFY(!form.StringGridList->isVisibleTo(&form));

    form.Edit4->setText(QStringLiteral("9000"));
    form.Button1Click();
    QVERIFY(messages.isEmpty());
    CoolersMass coolers = form.Coolers;
    // The form's catalogue after the run equals a fresh read (no R23 rows here).
    CoolerInputs in;
    in.QRequired = 9000;
    const CoolerSelection s = CoolerSelect(coolers, in, SelectionWindowBase::DecimalSep());
    QCOMPARE(form.StringGridList->rowCount(), int(s.Rows.size()));
    QCOMPARE(form.StringGridList->columnCount(), 8);
    for (int r = 0; r < int(s.Rows.size()); ++r)
      for (int c = 0; c < 8; ++c)
        QCOMPARE(Cell(form.StringGridList, r, c), QString::fromStdString(s.Grid[std::size_t(r)][std::size_t(c)]));
    QCOMPARE(form.StringGridList->currentRow(), s.Current);
    QVERIFY(form.ModelChosen);
    QCOMPARE(form.Label67->text(), Cell(form.StringGridList, s.Current, 0));
    QCOMPARE(Cell(form.StringGridTechChar, 11, 1), Cell(form.StringGridList, s.Current, 0));
    QCOMPARE(Cell(form.StringGridTechChar, 0, 0), QStringLiteral("Характеристика"));
    QCOMPARE(form.StringGridTechChar->rowCount(), 41);
    QVERIFY(form.drawingPath().contains(QStringLiteral("DirectCoolers/Drawings/")));
    // Limits off: the ninth column and the remark.
    form.CheckBoxConsttrains->setChecked(false);
    QVERIFY(!form.StringGridList->isVisibleTo(&form));
    form.Button1Click();
    QCOMPARE(form.StringGridList->columnCount(), 9);
    QCOMPARE(form.StringGridList->horizontalHeaderItem(8)->text(), QStringLiteral("Огр. по Т0, °C"));
    QVERIFY(form.Label14->isVisibleTo(&form));
    QCOMPARE(form.Label14->text(), QStringLiteral("Если температура кипения выходит за пределы диапазоны, свяжитесь с "
                                                  "ООО \"Кельвора\", для уточняющего расчета "));
    Sheet printed;
    form.printSheet = [&](const Sheet& sh) {
      printed = sh;
      return true;
    };
    form.Printeasy();
    QVERIFY(QString::fromStdString(printed.Title).startsWith(form.Label67->text() + QStringLiteral(" расcчитано ")));
  }

  void airCoolerSwitchingChecksAndR23() {
    TFormDirectCooler form(app);
    form.show();
    form.ComboBox1->setCurrentIndex(int(CoolerRef::R23));
    QVERIFY(form.CheckListBox1->checked(kNKY));
    QVERIFY(!form.CheckListBox1->checked(kNKW));
    QCOMPARE(form.Edit1->text(), QStringLiteral("-72"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("-62"));
    QCOMPARE(form.Edit4->text(), QStringLiteral("25000"));
    QCOMPARE(form.Edit3->text(), QStringLiteral("-25"));
    QVERIFY(form.Edit3->isReadOnly());
    form.Edit4->setText(QStringLiteral("3000"));
    form.Button1Click();
    QVERIFY(messages.isEmpty());
    QVERIFY(form.StringGridList->rowCount() > 0);
    // The R23 capacities were written into the window's catalogue; showing it again reads it anew.
    const double written = form.Coolers[std::size_t(form.Selection.Rows[0])].Capasity;
    form.hide();
    form.show();
    QVERIFY(form.Coolers[std::size_t(form.Selection.Rows[0])].Capasity != written);
    QCOMPARE(form.ComboBox1->currentIndex(), int(CoolerRef::R404a));  // showing ticks the standard series

    // A blast-freezer series: its controls and the Dp column.
    form.CheckListBox1->setChecked(kRZM, true);
    form.CheckListBox1ClickCheck(kRZM);
    QCOMPARE(form.Edit1->text(), QStringLiteral("-31"));
    QVERIFY(!form.CheckListBox1->checked(kNKW));
    QCOMPARE(form.StringGridList->horizontalHeaderItem(4)->text(), QString::fromUtf8(kCoolerDpHeader));
    form.Edit1->setText(QStringLiteral("-10"));
    form.Edit2->setText(QStringLiteral("-4"));
    form.Button1Click();
    QCOMPARE(Lines(messages), QStringList{QStringLiteral(
                                  "Температура кипения хладагента для шокфростеров должна укладываться между-45°Cи-15°C")});
    messages.clear();
    form.Edit1->setText(QStringLiteral("-31"));
    form.Edit2->setText(QStringLiteral("-25"));
    form.CheckListBox2->setChecked(4, false);
    form.CheckListBox2->setChecked(5, false);
    form.Button1Click();
    QCOMPARE(messages, QStringList{QString::fromUtf8(kCoolerNoneMessage)});
  }

  // The hidden "Обн базу": the cache of a copied data root rewritten from its Coolers database and
  // read again; a missing database leaves the cache and says why.
  void airCoolerCacheRefresh() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = QStringLiteral(COOLSEL_DATA_ROOT);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("DirectCoolers"))));
    for (const char* f : {kCoolerLength, kCoolerTable})
      QVERIFY(QFile::copy(QDir(root).filePath(QString::fromUtf8(f)), dir.filePath(QString::fromUtf8(f))));
    const QString table = dir.filePath(QString::fromUtf8(kCoolerTable));
    QFile::resize(table, 1128);
    AppContext copy;
    copy.dataRoot = dir.path();
    TFormDirectCooler form(copy);
    form.ButtonRefreshClick();  // no database in the copied root
    QCOMPARE(QFileInfo(table).size(), qint64(1128));
    QVERIFY2(messages.size() == 1 && messages[0].contains(QStringLiteral("Coolers")), qPrintable(messages.join('|')));
    QVERIFY(!form.ButtonRefresh->isVisibleTo(&form));

    QVERIFY(QFile::copy(QDir(root).filePath(QStringLiteral("Coolers.sqlite")), dir.filePath(QStringLiteral("Coolers.sqlite"))));
    TFormDirectCooler fresh(copy);
    fresh.ButtonRefreshClick();
    QCOMPARE(QFileInfo(table).size(), QFileInfo(QDir(root).filePath(QString::fromUtf8(kCoolerTable))).size());
    QCOMPARE(fresh.Coolers.size(), std::size_t(QFileInfo(table).size() / 1128));
  }

  void launcherPanelsOpenBothWindows() {
    TMainForm launcher(app);
    QVERIFY(launcher.PanelCallCondense->isEnabled());
    QVERIFY(launcher.PanelCallDirectCooler->isEnabled());
    QVERIFY(qobject_cast<TFormCondense*>(launcher.PanelClick(LauncherFamily::Condense)));
    QVERIFY(qobject_cast<TFormDirectCooler*>(launcher.PanelClick(LauncherFamily::DirectCooler)));
  }
};

QTEST_MAIN(TestCatalogueForms)
#include "tst_catalogueforms.moc"
