// The shell-and-tube evaporator window on the demo list: the derived flow and refrigerant fields,
// "Подбор" in Russian and in English (the grid against the core's run, headings, technical table
// and the closing message in the window's language), a failed check followed by the closing
// message, and the configured design rated by both methods.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "SelectionWindowTesting.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/TFormSTEvaps.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

using namespace coolsel;
using namespace coolsel::gui;
using namespace coolsel::gui::testing;

class TestFormSTEvaps : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  QStringList messages;

  QStringList chooseMessages(TFormSTEvaps& form) {
    messages.clear();
    RunToEnd(form);
    return Lines(messages);
  }

  // "Подбор" with the window's conditions: the same rows as the core's run on the demo list.
  void compareWithCore(TFormSTEvaps& form) {
    STEvModuleState& m = STEvModule();
    STEvList records;
    std::string error;
    QVERIFY(ReadSTEvListFile(dir.filePath(QString::fromLatin1(kSTEvListMain)).toStdString(), records, error) ==
            ReadStatus::Ok);
    STEvModels list = STEvModelsOf(records);
    TLiquid liquid = m.Inputs.Liquid;
    const STEvSelectionRun run =
        STEvRunSelection(list, *m.Inputs.Ref, m.Inputs.In, liquid, form.ReadFilters(), {}, 1);
    QCOMPARE(form.StringGridList->rowCount(), run.Rows());
    const auto rows = STEvGridRows(list, run, ',');
    for (int r = 0; r < run.Rows(); ++r)
      for (int c = 0; c < kSTEvGridColumns; ++c) QCOMPARE(Cell(form.StringGridList, r, c), QString::fromStdString(rows[r][c]));
    QCOMPARE(form.StringGridList->currentRow(), run.DefaultRow);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    app.dataRoot = dir.path();
    QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(kLiquidCatalogueFile),
                        dir.filePath(QString::fromLatin1(kLiquidCatalogueFile))));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("STEvaparators/STEvaparators")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("STEvaparators/Drawings")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Refdata")));
    WritePdf(dir.filePath(QStringLiteral("STEvaparators/Drawings/None.pdf")), QStringLiteral("нет чертежа"));
    QVERIFY(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + QString::fromLatin1(kSTEvListMain),
                        dir.filePath(QString::fromLatin1(kSTEvListMain))));
    const std::string from = std::string(COOLSEL_DATA_ROOT) + "/Refdata";
    for (const std::string& name : ListRefrigerants(from))
      QVERIFY(QFile::copy(QString::fromStdString(RefFilePath(from, name)),
                          QString::fromStdString(RefFilePath(dir.filePath(QStringLiteral("Refdata")).toStdString(), name))));
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [this](const QString& text, QMessageBox::StandardButtons) {
                         messages << text;
                         return QMessageBox::Cancel;
                       }});
  }

  void derivedFieldsFollowTheConditions() {
    TFormSTEvaps form(app);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Кожухотрубные испарители"));
    QVERIFY(form.RBFlowRate->isChecked());
    QVERIFY(form.EditFlowRate->isReadOnly());
    // 1000 kW over 12 → 7 °C of the first liquid: the flow written with two decimals.
    const double flow = Number(form.EditFlowRate->text());
    QVERIFY2(flow > 150 && flow < 200, qPrintable(form.EditFlowRate->text()));
    QCOMPARE(form.EditStepDeep->text(), QStringLiteral("11,2583"));
    QVERIFY(!form.EditStepDeep->isEnabled());
    QVERIFY(Number(form.EditMassFlow->text()) > 0);
    QVERIFY(Number(form.EditPEv->text()) > 0);
    QCOMPARE(form.EditBuffleDistance->text(), QStringLiteral("145,6"));
    form.EditDuty->setText(QStringLiteral("500"));
    QVERIFY(std::fabs(Number(form.EditFlowRate->text()) - flow / 2) <= 0.01);
    QVERIFY(Number(form.EditNTrMax->text()) > 0);
  }

  void chooseInRussianAndEnglish() {
    TFormSTEvaps form(app);
    form.show();
    form.CheckBoxShowOnlyActual->setChecked(false);
    form.EditDuty->setText(QStringLiteral("300"));

    QStringList shown = chooseMessages(form);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), QStringLiteral("расчет выполнен!"));
    QVERIFY(form.StringGridList->rowCount() > 1);
    QCOMPARE(form.StringGridList->horizontalHeaderItem(1)->text(), QStringLiteral("Запас, %"));
    compareWithCore(form);
    QVERIFY(form.StringGridTechChar->rowCount() > 10);
    QCOMPARE(Cell(form.StringGridTechChar, 2, 0), QStringLiteral("Запас, %"));

    form.SetLanguage(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Shell&Tube Evaporators"));
    QCOMPARE(form.choose->text(), QStringLiteral("Select"));
    QCOMPARE(form.CheckListBoxTypes->item(1)->text(), QStringLiteral("U-shaped (returnable)"));
    // The technical table follows at once.
    QCOMPARE(Cell(form.StringGridTechChar, 2, 0), QStringLiteral("Margin, %"));
    shown = chooseMessages(form);
    QCOMPARE(shown.last(), QStringLiteral("Calculation is completed!"));
    QCOMPARE(form.StringGridList->horizontalHeaderItem(1)->text(), QStringLiteral("Margin, %"));
    compareWithCore(form);
    QCOMPARE(Cell(form.StringGridTechChar, 2, 0), QStringLiteral("Margin, %"));

    // A failed check in English, then the closing message.
    form.EditTEv->setText(QStringLiteral("44"));
    shown = chooseMessages(form);
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join('|')));
    QVERIFY(shown.first().startsWith(QStringLiteral("Outlet_vapor_temperature = 49")));
    QCOMPARE(shown.last(), QStringLiteral("Calculation is completed!"));
    form.SetLanguage(0);
    QCOMPARE(form.CheckListBoxTypes->item(1)->text(), QStringLiteral("U-образные"));
  }

  void configuredDesignRatedByBothMethods() {
    TFormSTEvaps form(app);
    form.show();
    messages.clear();
    form.ButtonCalcSingleClick();
    QVERIFY(form.ButtonPrintCalc->isEnabled());
    const double zone = Number(form.ResultMargin->text());
    QVERIFY(std::isfinite(zone));
    QVERIFY(Number(form.EditSurfaceArea->text()) > 0);
    QVERIFY(form.LabelDTDP->text().endsWith(QStringLiteral("K")));
    form.RadioGroupMethod->setItemIndex(1);
    form.ButtonCalcSingleClick();
    QVERIFY(Number(form.ResultCapacity->text()) > 0);
  }
};

QTEST_MAIN(TestFormSTEvaps)
#include "tst_formstevaps.moc"
