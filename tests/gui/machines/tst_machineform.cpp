// The machine window on the demo data: every list page selects what the core selection gives for
// the window's own fields, the state rules move the fields as the chiller type and the options
// window ask, the liquid window fills the chillers page, prints read back from PDF, and the
// unitsel form starts on its description page and selects from the machine folder itself.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "SelectionWindowTesting.h"
#include "gui/shell/AppState.h"
#include "gui/machines/TForm6.h"
#include "gui/machines/TForm7.h"
#include "gui/machines/TForm8.h"
#include "gui/machines/TFormDescription.h"
#include "gui/machines/TMachineForm.h"
#include "gui/shell/TMainForm.h"

using namespace coolsel;
using namespace coolsel::gui;
using coolsel::gui::testing::Cell;
using coolsel::gui::testing::Number;

namespace {

const QString kRoot = QStringLiteral(COOLSEL_DATA_ROOT);

QString Folder(const TMachineForm& form) { return form.machineFolder(); }

// The page's grid holds the rows the core gives for the window's fields: names, rating cells
// (empty where the core leaves them empty), prices, and the proposed row as the current one. The
// core starts from a fresh state, or from a copy of the window's where the option choice matters.
void VerifyRowsMatchCore(TMachineForm& form, MachinePage p, bool windowState = false) {
  MachineSelectionState st = windowState ? form.state() : MachineSelectionState();
  MachineSelectionResult res;
  std::string err;
  QVERIFY2(Tableoperations(form.ReadInput(p), Folder(form).toStdString(), st, res, err), err.c_str());
  const QTableWidget* g = form.page(p).StringGridList;
  QVERIFY(!res.rows.empty());
  QCOMPARE(g->rowCount(), int(res.rows.size()));
  for (int i = 0; i < g->rowCount(); ++i) {
    const MachineRow& r = res.rows[std::size_t(i)];
    QCOMPARE(Cell(g, i, 0), QString::fromStdString(r.name));
    const std::optional<double> cells[] = {r.capacity, r.power, r.heat, r.current};
    for (int c = 0; c < 4; ++c) {
      if (cells[c]) QCOMPARE(Number(Cell(g, i, c + 1)), *cells[c]);
      else
        QVERIFY(Cell(g, i, c + 1).isEmpty());
    }
    QCOMPARE(Cell(g, i, 5), QString::fromStdString(r.priceText));
  }
  if (res.proposed >= 0) {
    QCOMPARE(g->currentRow(), res.proposed);
    // The label names the unit itself (its name cell carries the option suffix).
    const AgrUnit& u = st.units.units[std::size_t(res.rows[std::size_t(res.proposed)].unit - 1)];
    QCOMPARE(form.page(p).LabelModel->text(), QString::fromStdString(u.name));
  }
  QCOMPARE(form.page(p).LabelTotal->text(), QString::fromStdString(res.totalText));
}

// A duty inside the range the page lists, so the proposal has a row to pick between others.
QString MiddleDuty(TMachineForm& form, MachinePage p) {
  const QTableWidget* g = form.page(p).StringGridList;
  std::vector<double> caps;
  for (int i = 0; i < g->rowCount(); ++i)
    if (!Cell(g, i, 1).isEmpty()) caps.push_back(Number(Cell(g, i, 1)));
  if (caps.size() < 3) return QStringLiteral("10");
  return QString::number(caps[caps.size() / 2] + 0.5);
}

// The text of a PDF as pdftotext lays it out; empty when pdftotext is missing.
QString PdfText(const QString& pdf) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) return {};
  QProcess p;
  p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace

class TestMachineForm : public QObject {
  Q_OBJECT
  AppContext app_{kRoot};

 private slots:
  void everyPageSelectsAsTheCore_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("minPrice");
    QTest::newRow("condensing units") << int(MachinePage::Units) << false;
    QTest::newRow("condensing units, minimum price") << int(MachinePage::Units) << true;
    QTest::newRow("compressor-receiver units") << int(MachinePage::Receivers) << false;
    QTest::newRow("racks") << int(MachinePage::Racks) << false;
    QTest::newRow("chillers") << int(MachinePage::Chillers) << false;
  }
  void everyPageSelectsAsTheCore() {
    QFETCH(int, page);
    QFETCH(bool, minPrice);
    const MachinePage p = MachinePage(page);
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Подбор агрегатов ООО \"Кельвора\""));
    form.ShowPage(p);
    QCOMPARE(form.PageControl->currentIndex(), TMachineForm::TabOf(p));
    // The page change selected already; then with a duty and "подбор".
    QVERIFY(form.page(p).StringGridList->rowCount() > 0);
    form.EditDuty->setText(MiddleDuty(form, p));
    form.CheckMinPrice->setChecked(minPrice);
    form.page(p).ButtonChoose->click();
    VerifyRowsMatchCore(form, p);

    // The fields each page makes editable.
    const bool computes = p == MachinePage::Units || p == MachinePage::Chillers;
    QCOMPARE(form.EditTair->isReadOnly(), !computes);
    QCOMPARE(form.EditTcond->isReadOnly(), computes);
    QCOMPARE(form.EditTevap->isReadOnly(), p == MachinePage::Chillers);

    // A double click hands the row to the program's basket with the page's type text.
    QSignalSpy add(&form, &TMachineForm::basketAdd);
    const QTableWidget* g = form.page(p).StringGridList;
    const auto quantity = [&] {
      for (const Basket::Row& r : TheBasket()->Items().Rows())
        if (r[Basket::kModel] == Cell(g, 0, 0).toStdString()) return std::stoi(r[Basket::kQty]);
      return 0;
    };
    const int before = quantity();
    emit form.page(p).StringGridList->cellDoubleClicked(0, 0);
    QCOMPARE(quantity(), before + 1);
    QVERIFY(TheBasket()->isVisible());
    QCOMPARE(add.count(), 1);
    QCOMPARE(add[0][0].toString(), p == MachinePage::Units ? QStringLiteral("Компрессорно-конденсаторный агрегат")
                                                           : QStringLiteral("Компрессорно-ресиверный агрегат"));
    QCOMPARE(add[0][1].toString(), Cell(g, 0, 0));
    QCOMPARE(add[0][2].toString(), Cell(g, 0, 5));

    // "<" and ">" move the current row and the model label with it.
    form.page(p).StringGridList->setCurrentCell(0, 0);
    form.page(p).ButtonNext->click();
    QCOMPARE(g->currentRow(), std::min(1, g->rowCount() - 1));
    QCOMPARE(form.page(p).LabelModel->text(), Cell(g, g->currentRow(), 0));
    form.page(p).ButtonPrev->click();
    QCOMPARE(g->currentRow(), 0);
  }

  void stateRulesOfLevelsAndChillerTypes() {
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    // First show: Bock only, low level, R404A/R507.
    QVERIFY(form.CheckMaker[0]->isChecked() && !form.CheckMaker[1]->isChecked());
    QCOMPARE(form.ComboBoxLevel->currentText(), QStringLiteral("Низкотемпературное"));
    QCOMPARE(form.ComboBoxRef->currentText(), QStringLiteral("R404A/R507"));

    form.ShowPage(MachinePage::Receivers);
    QCOMPARE(form.EditTcond->text(), QStringLiteral("45"));
    form.ComboBoxLevel->setCurrentIndex(2);  // "Среднетемпературное"
    QCOMPARE(form.EditTevap->text(), QStringLiteral("-10"));
    VerifyRowsMatchCore(form, MachinePage::Receivers);
    QVERIFY(form.LabelBitzer->isHidden());
    form.CheckMaker[kBitzer - 1]->setChecked(true);
    QVERIFY(!form.LabelBitzer->isHidden());
    VerifyRowsMatchCore(form, MachinePage::Receivers);

    // The chillers page: every maker, R407C, high level.
    form.ShowPage(MachinePage::Chillers);
    for (QCheckBox* c : form.CheckMaker) QVERIFY(c->isChecked());
    QCOMPARE(form.ComboBoxRef->currentText(), QStringLiteral("R407C"));
    QCOMPARE(form.ComboBoxLevel->currentText(), QStringLiteral("Высокотемпературное"));
    // The sixth type: medium level, -5, condensing 45 entered, ambient read-only.
    form.ComboBoxChillerType->setCurrentIndex(5);
    QCOMPARE(form.ComboBoxLevel->currentText(), QStringLiteral("Среднетемпературное"));
    QCOMPARE(form.EditTcond->text(), QStringLiteral("45"));
    QVERIFY(form.EditTair->isReadOnly());
    QVERIFY(!form.EditTcond->isReadOnly());
    QVERIFY(form.ReadInput(MachinePage::Chillers).levels == std::vector<int>{2});
    VerifyRowsMatchCore(form, MachinePage::Chillers);
    // The seventh: low and medium levels.
    form.ComboBoxChillerType->setCurrentIndex(6);
    QCOMPARE(form.ComboBoxLevel->currentText(), QStringLiteral("Низко и среднетемпературное"));
    QVERIFY((form.ReadInput(MachinePage::Chillers).levels == std::vector<int>{1, 2}));
    // Back to the first type: the ambient is entered again.
    form.ComboBoxChillerType->setCurrentIndex(0);
    QVERIFY(!form.EditTair->isReadOnly());
    QCOMPARE(form.EditTevap->text().isEmpty(), false);
  }

  void optionsWindowRerunsWithTheChoice() {
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    // The first listed unit with options, on any page.
    for (int pi = 0; pi < 4; ++pi) {
      const MachinePage p = MachinePage(pi);
      form.ShowPage(p);
      MachineKindPage& pg = form.page(p);
      for (int row = 0; row < pg.StringGridList->rowCount(); ++row) {
        pg.StringGridList->setCurrentCell(row, 0);
        if (!pg.details || pg.details->options.empty()) continue;
        const QString name = Cell(pg.StringGridList, row, 0);
        const QString unitName = QString::fromStdString(pg.details->modelLabel);
        const double price = Number(Cell(pg.StringGridList, row, 5));
        const QString first = QString::fromStdString(pg.details->options[0].name);
        QCOMPARE(form.optionsWindow()->CheckListBox1->count(), int(pg.details->options.size()));
        form.OptionsClick();
        form.optionsWindow()->CheckListBox1->setChecked(0, true);
        form.optionsWindow()->OkClick();
        // The unit comes back under its name with the option's letter, at its price plus the option's.
        const QString chosen = unitName + QLatin1Char('-') + first.left(1);
        int found = -1;
        for (int r = 0; r < pg.StringGridList->rowCount(); ++r)
          if (Cell(pg.StringGridList, r, 0) == chosen) found = r;
        QVERIFY2(found >= 0, qPrintable(chosen));
        QVERIFY(Number(Cell(pg.StringGridList, found, 5)) >= price);
        VerifyRowsMatchCore(form, p, true);
        form.optionsWindow()->ClearAllClick();
        bool back = false;
        for (int r = 0; r < pg.StringGridList->rowCount(); ++r) back = back || Cell(pg.StringGridList, r, 0) == name;
        QVERIFY(back);
        return;
      }
    }
    QSKIP("no demo unit has options");
  }

  void liquidWindowFillsTheChillersPage() {
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    TForm8* w = form.liquidWindow();
    QStringList messages;
    const DialogHandlers old = SetDialogHandlers({[&](const QString& t, MsgKind) { messages << t; }, {}});
    w->EditFlow->clear();
    w->ApplyClick();
    QCOMPARE(messages, QStringList{QStringLiteral("Введите пожалуйста все данные")});
    // 2 kg/s of water from 12 to 7 C: 4.2 * 2 * 5 = 42 kW.
    w->EditTin->setText(QStringLiteral("12"));
    w->EditTout->setText(QStringLiteral("7"));
    w->EditFlow->setText(QStringLiteral("2"));
    w->ApplyClick();
    SetDialogHandlers(old);
    QVERIFY(form.visiblePage() == MachinePage::Chillers);
    QCOMPARE(Number(form.EditDuty->text()), 42.0);
    QCOMPARE(form.EditTLiquidOut->text(), QStringLiteral("7"));
    QVERIFY(form.LabelLiquid->text().contains(QStringLiteral("Вода")));
    QCOMPARE(form.ReadInput(MachinePage::Chillers).tLiquidOut, 7.0);
    VerifyRowsMatchCore(form, MachinePage::Chillers);
    // The unit sheet of a chiller carries the liquid.
    if (HavePdfToText()) {
      QTemporaryDir dir;
      const QString pdf = dir.filePath(QStringLiteral("chiller.pdf"));
      QVERIFY(form.WriteUnitSheetPdf(pdf));
      const QString s = PdfText(pdf);
      QVERIFY(s.contains(QStringLiteral("ДАННЫЕ ПО ХЛАДОНОСИТЕЛЮ")));
      QVERIFY(s.contains(QStringLiteral("2 кг/сек")));
      QVERIFY(s.contains(QStringLiteral("Температура хладоносителя на входе")));
    }
  }

  void liquidWindowWarnsWithTheExchangerMarginItKeeps() {
    TForm8 w;
    QStringList messages;
    const DialogHandlers old = SetDialogHandlers({[&](const QString& t, MsgKind) { messages << t; }, {}});
    w.EditTin->setText(QStringLiteral("8"));
    w.EditTout->setText(QStringLiteral("3"));
    w.EditFlow->setText(QStringLiteral("1"));
    // Water at 3 C: no margin before any exchanger is chosen.
    QVERIFY(w.CalcClick());
    QVERIFY(messages.isEmpty());
    // A type chosen and then "Все" again keeps its 5 K: 3 - 5 is below freezing.
    w.ComboExchanger->setCurrentIndex(0);
    w.ComboExchanger->setCurrentIndex(kExchangerAll);
    QVERIFY(w.CalcClick());
    QCOMPARE(messages, QStringList{QStringLiteral("Температура кипения ниже точки замерзания жидкости!!!")});
    // A glycol above 50 % is taken (and shown) as 50 %.
    w.ComboLiquid->setCurrentIndex(1);
    w.EditConcentration->setText(QStringLiteral("70"));
    QVERIFY(w.CalcClick());
    QCOMPARE(w.EditConcentration->text(), QStringLiteral("50"));
    SetDialogHandlers(old);
  }

  void calculatorRatesTheChosenCompressor() {
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    QVERIFY(form.CalculatorBox->isHidden());
    emit form.MenuEdit->aboutToShow();
    QVERIFY(!form.CalculatorBox->isHidden());
    QVERIFY(form.PanelsBox->isHidden());
    QVERIFY(form.ComboCompressor1->count() > 0);
    QVERIFY(form.ComboCompressor1->currentText() != QStringLiteral("Нет компрессоров"));
    QVERIFY(form.ComboCondenser->count() > 0);
    form.SpinCount1->setValue(2);
    form.ButtonCalcClick();
    QVERIFY(form.calcResult.has_value());
    QVERIFY(form.calcResult->capacity > 0);
    QCOMPARE(Number(form.EditCalcCapacity->text()), Round2(form.calcResult->capacity));
    // The balanced condensing temperature lies above the ambient.
    QVERIFY(Number(form.EditCalcTcond->text()) > 30);
    const CalculatorChoice c = form.CurrentCalculatorChoice();
    QCOMPARE(c.maker, kBock);
    QCOMPARE(c.count1, 2);
    QVERIFY(c.record1 > 0);
    QCOMPARE(QString::fromStdString(c.compressor1), form.ComboCompressor1->currentText());
    QCOMPARE(c.condenserNumber, form.ComboCondenser->currentIndex() + 1);
  }

  void printsReadBackFromPdf() {
    if (!HavePdfToText()) QSKIP("pdftotext is not installed");
    TMachineForm form(app_, MachineFormMode::Coolsel);
    form.show();
    form.ShowPage(MachinePage::Units);
    const QTableWidget* g = form.page(MachinePage::Units).StringGridList;
    QVERIFY(g->rowCount() > 1);
    QTemporaryDir dir;
    const auto text = PdfText;
    QString error;
    const QString sheet = dir.filePath(QStringLiteral("unit.pdf"));
    QVERIFY2(form.WriteUnitSheetPdf(sheet, &error), qPrintable(error));
    const QString s = text(sheet);
    for (const QString& t : {QStringLiteral("Выбранная установка"), QStringLiteral("ИСХОДНЫЕ ДАННЫЕ"),
                             QStringLiteral("ВЫБРАННАЯ УСТАНОВКА"), QStringLiteral("ТЕХНИЧЕСКИЕ ХАРАКТЕРИСТИКИ"),
                             QStringLiteral("КОМПЛЕКТ ПОСТАВКИ"), Cell(g, g->currentRow(), 0)})
      QVERIFY2(s.contains(t), qPrintable(t));
    QVERIFY(s.contains(QLatin1Char('\f')));  // the scope of supply on a page of its own

    const QString list = dir.filePath(QStringLiteral("list.pdf"));
    QVERIFY2(form.WriteListPdf(list, &error), qPrintable(error));
    const QStringList lines = text(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= g->rowCount() + 1);
    QVERIFY(lines[0].contains(QStringLiteral("Холод-сть, кВт")));
    for (int r = 0; r < g->rowCount(); ++r) {
      const QString line = lines.filter(Cell(g, r, 0) + QLatin1Char(' ')).value(0);
      QVERIFY2(!line.isEmpty(), qPrintable(Cell(g, r, 0)));
      QVERIFY(Cell(g, r, 1).isEmpty() || line.contains(Cell(g, r, 1)));
    }
    // A folder that cannot take the file leaves an error and no file.
    QVERIFY(!form.WriteListPdf(dir.filePath(QStringLiteral("missing/list.pdf")), &error));
    QVERIFY(!error.isEmpty());
  }

  void launcherPanelOpensTheWindow() {
    TMainForm launcher(app_);
    QVERIFY(launcher.PanelCallMachines->isEnabled());
    auto* w = qobject_cast<TMachineForm*>(launcher.PanelClick(LauncherFamily::Machines));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->PageControl->tabText(0), QStringLiteral("Начало работы"));
    QCOMPARE(w->machineFolder(), app_.path(QStringLiteral("KelvoraSelect/")));
    w->close();
  }

  void unitselStartsOnItsDescriptionAndSelects() {
    AppContext app{kRoot + QStringLiteral("/KelvoraSelect")};
    TMachineForm form(app, MachineFormMode::Unitsel);
    form.show();
    QCOMPARE(form.PageControl->tabText(0), QStringLiteral("Описание программы"));
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QVERIFY(form.MemoProgram);
    QCOMPARE(form.MemoProgram->toPlainText(), DescriptionText());
    QVERIFY(!form.MenuEdit);
    QVERIFY(form.CalculatorBox->isHidden());
    QCOMPARE(form.machineFolder(), app.dataRoot + QLatin1Char('/'));
    form.ShowPage(MachinePage::Units);
    VerifyRowsMatchCore(form, MachinePage::Units);
    // The technical data come from the folder's own database.
    QVERIFY(form.page(MachinePage::Units).StringGridTech->rowCount() > 0);
  }
};

QTEST_MAIN(TestMachineForm)
#include "tst_machineform.moc"
