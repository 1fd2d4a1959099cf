#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/shell/Dialogs.h"
#include "gui/properties/TLiqProperty.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
bool Editable(const QTableWidget* g, int r, int c) { return g->item(r, c) && (g->item(r, c)->flags() & Qt::ItemIsEditable); }
void Type(QTableWidget* g, int r, int c, const QString& text) { g->item(r, c)->setText(text); }

std::vector<liq> Load(const QString& path) {
  std::vector<liq> list;
  std::string error;
  LoadLiquidCatalogue(path.toStdString(), list, error);
  return list;
}

}  // namespace

class TestLiqProperty : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  AppContext app;
  QStringList messages;
  QByteArray demo;

  QString file() const { return app.path(QStringLiteral("LiqsProperty.dcdat")); }
  int Index(TLiqProperty& w, const QString& name) { return w.ComboBox1->findText(name); }

 private slots:
  void initTestCase() {
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; }});
    demo = Bytes(QStringLiteral(COOLSEL_DATA_ROOT "/LiqsProperty.dcdat"));
    QCOMPARE(demo.size(), qsizetype(4 + 5 * kLiqRecordSize));
  }

  // Every test works on its own copy of the demo catalogue.
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    app.dataRoot = dir->path();
    Write(file(), demo);
    messages.clear();
  }

  void controlsCaptionsAndTheStartLayout() {
    TLiqProperty w(app);
    QCOMPARE(w.windowTitle(), QStringLiteral("LiqProperty"));
    QCOMPARE(w.ComboBox1->count(), 5);
    const QStringList names{"Вода", "Этиленгликоль", "Пропиленгликоль", "Хлорид кальция", "Формиат калия"};
    for (int i = 0; i < 5; ++i) QCOMPARE(w.ComboBox1->itemText(i), names[i]);
    QCOMPARE(w.ComboBox1->currentIndex(), -1);
    QCOMPARE(w.GroupKind->title(), QStringLiteral("Тип жидкости"));
    QCOMPARE(w.RadioButton1->text(), QStringLiteral("Раствор"));
    QCOMPARE(w.RadioButton2->text(), QStringLiteral("Жидкость (рекомендуется)"));
    QCOMPARE(w.RadioButton3->text(), QStringLiteral("Жидкость в одной точке"));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {w.AddRow, "Добавить строку"},
        {w.DelRow, "Убрать строку"},
        {w.Addcol, "Добавить колонку"},
        {w.DelCol, "Убрать колонку"},
        {w.SaveButton, "Сохранить"},
        {w.DelButton, "Удалить"},
        {w.ButtonReformatLiq, "переформат"},
        {w.AddButton, "Добавить"},
        {w.OpenButton, "Открыть"},
        {w.Apply, "Применить"}};
    for (auto [b, caption] : buttons) QCOMPARE(b->text(), QString::fromUtf8(caption));
    QVERIFY(w.AddButton->isHidden() && w.OpenButton->isHidden() && w.Apply->isHidden());
    QCOMPARE(w.LabelDen->text(), QStringLiteral("Плотность, кг/м^3"));
    QCOMPARE(w.LabelHeat->text(), QStringLiteral("Теплоемкость Дж/(кг*К)"));
    QCOMPARE(w.LabelDinVisc->text(), QStringLiteral("Динамическая вязкость, сантипуаз"));
    QCOMPARE(w.LabelThermoCond->text(), QStringLiteral("Теплопроводность, Вт/(м*К)"));
    QCOMPARE(w.LabelBoilPoint->text(), QStringLiteral("Точка кипения"));
    QCOMPARE(w.LabelSolidPoint->text(), QStringLiteral("Точка замерзания"));
    QCOMPARE(w.LabelHint->text(), QStringLiteral("(температуру  вводить в первый столбец по возрастанию, "
                                                 "концентрацию по возрастанию в первую строку)"));
    QVERIFY(w.EditId->isReadOnly());
    for (auto* g : {w.DenGrid, w.HeatGrid, w.DinViscGrid, w.ThermoCondGrid, w.BoilPoint, w.SolidPoint})
      QVERIFY(!g->objectName().isEmpty());

    // "Жидкость (рекомендуется)" at the start; "Раствор" closed to new input.
    QVERIFY(w.RadioButton2->isChecked());
    QVERIFY(!w.RadioButton1->isEnabled());
    QVERIFY(w.AddRow->isEnabled() && !w.Addcol->isEnabled());
    QCOMPARE(w.DenGrid->columnCount(), 2);
    QCOMPARE(Cell(w.DenGrid, 0, 1), QStringLiteral("100"));
    QVERIFY(!Editable(w.DenGrid, 0, 1));
    QCOMPARE(Cell(w.DenGrid, 0, 0), QStringLiteral("t\\%"));
    QCOMPARE(Cell(w.HeatGrid, 0, 0), QStringLiteral("t\\%"));
    QCOMPARE(Cell(w.BoilPoint, 0, 0), QStringLiteral("-\\%"));
    QCOMPARE(Cell(w.BoilPoint, 1, 0), QStringLiteral("Tmax"));
    QCOMPARE(Cell(w.SolidPoint, 1, 0), QStringLiteral("Tmin"));
    QCOMPARE(w.BoilPoint->rowCount(), 2);

    w.RadioButton3->click();
    QVERIFY(!w.AddRow->isEnabled() && !w.DelRow->isEnabled() && !w.Addcol->isEnabled());
    QCOMPARE(w.DenGrid->rowCount(), 2);
    QCOMPARE(w.ThermoCondGrid->rowCount(), 2);
    QCOMPARE(w.ThermoCondGrid->columnCount(), 2);
  }

  void showingASolutionFillsEveryGrid() {
    TLiqProperty w(app);
    w.ComboBox1->setCurrentIndex(1);
    QCOMPARE(w.EditLiqNameRus->text(), QStringLiteral("Этиленгликоль"));
    QCOMPARE(w.EditLiqNameEng->text(), QStringLiteral("Ethylene glycol"));
    QCOMPARE(w.EditId->text(), QStringLiteral("2"));
    QVERIFY(w.RadioButton1->isChecked());
    QVERIFY(w.Addcol->isEnabled() && w.DelCol->isEnabled());
    QCOMPARE(w.DenGrid->rowCount(), 30);
    QCOMPARE(w.DenGrid->columnCount(), 12);
    QCOMPARE(Cell(w.DenGrid, 0, 1), QStringLiteral("10"));
    QVERIFY(Editable(w.DenGrid, 0, 1));  // concentrations of a solution are editable
    QCOMPARE(Cell(w.DenGrid, 1, 0), QStringLiteral("-40"));
    QCOMPARE(Cell(w.DenGrid, 13, 5), QStringLiteral("1038.046"));  // 20 C, 30 %
    QCOMPARE(Cell(w.HeatGrid, 13, 0), QStringLiteral("20"));
    QCOMPARE(Cell(w.DinViscGrid, 0, 11), QStringLiteral("60"));
    QCOMPARE(Cell(w.BoilPoint, 1, 9), QStringLiteral("107.27"));
    QCOMPARE(Cell(w.SolidPoint, 1, 1), QStringLiteral("-3.3572"));
    QCOMPARE(w.SolidPoint->columnCount(), 12);

    // Water: one fixed concentration column.
    w.ComboBox1->setCurrentIndex(0);
    QVERIFY(w.RadioButton2->isChecked());
    QCOMPARE(w.DenGrid->columnCount(), 2);
    QCOMPARE(w.DenGrid->rowCount(), 32);
    QCOMPARE(Cell(w.DenGrid, 31, 0), QStringLiteral("150"));
    QCOMPARE(Cell(w.DenGrid, 31, 1), QStringLiteral("917.0077"));
    QCOMPARE(Cell(w.ThermoCondGrid, 31, 0), QStringLiteral("150"));  // headers follow DenGrid
  }

  // Show, store unchanged: the file is byte for byte the same. Edit one cell, store, reopen:
  // that cell changed and nothing else.
  void showEditStoreReopenKeepsEveryValue() {
    {
      TLiqProperty w(app);
      for (int i = 0; i < 5; ++i) {
        w.ComboBox1->setCurrentIndex(i);
        w.SaveButtonClick();
      }
      QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
      QCOMPARE(Bytes(file()), demo);

      w.ComboBox1->setCurrentIndex(1);
      Type(w.DenGrid, 13, 5, QStringLiteral("1040.5"));
      Type(w.DinViscGrid, 2, 11, QStringLiteral("1,25"));  // either decimal separator
      w.SaveButtonClick();
      QVERIFY(messages.isEmpty());
    }
    std::vector<liq> expected = Load(QStringLiteral(COOLSEL_DATA_ROOT "/LiqsProperty.dcdat"));
    expected[1].Density[12][4] = 1040.5;
    expected[1].Dinvisc[1][10] = 1.25;
    TLiqProperty again(app);
    QCOMPARE(again.liqArray.size(), std::size_t(5));
    QCOMPARE(Bytes(file()), QByteArray::fromStdString(EncodeLiquidCatalogue(expected)));
    again.ComboBox1->setCurrentIndex(1);
    QCOMPARE(Cell(again.DenGrid, 13, 5), QStringLiteral("1040.5"));
  }

  void storeAddsOrReplacesByName() {
    TLiqProperty w(app);
    // A new liquid over temperature.
    w.EditLiqNameRus->setText(QStringLiteral("Глицерин 30%"));
    w.EditLiqNameEng->setText(QStringLiteral("Glycerol 30%"));
    w.AddRowClick();
    w.AddRowClick();
    const char* temps[] = {"0.5", "20", "40"};
    for (int r = 1; r <= 3; ++r) {
      Type(w.DenGrid, r, 0, QString::fromLatin1(temps[r - 1]));
      Type(w.DenGrid, r, 1, QString::number(1080 - r));
      Type(w.HeatGrid, r, 1, QStringLiteral("3500"));
    }
    QCOMPARE(Cell(w.HeatGrid, 2, 0), QStringLiteral("20"));  // the header column follows
    Type(w.SolidPoint, 1, 1, QStringLiteral("-9.5"));
    w.SaveButtonClick();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(w.ComboBox1->count(), 6);
    QCOMPARE(w.EditId->text(), QStringLiteral("6"));
    auto list = Load(file());
    QCOMPARE(list.size(), std::size_t(6));
    const liq& g = list[5];
    QCOMPARE(g.id, 6);
    QCOMPARE(g.NameEng, std::string("Glycerol 30%"));
    QCOMPARE(g.atribute, int(kLiqOverTemp));
    QCOMPARE(g.TCount, 3);
    QCOMPARE(g.PCount, 1);
    QCOMPARE(g.Percentage[0], 100.0);
    QCOMPARE(g.Temperature[0], 0.5);
    QCOMPARE(g.Density[2][0], 1077.0);
    QCOMPARE(g.Dinvisc[0][0], 0.0);  // left empty: missing
    QCOMPARE(g.SolidPoint[0], -9.5);

    // The same name again replaces it in place and keeps its identifier.
    Type(w.DenGrid, 1, 1, QStringLiteral("1100"));
    w.SaveButtonClick();
    list = Load(file());
    QCOMPARE(list.size(), std::size_t(6));
    QCOMPARE(list[5].id, 6);
    QCOMPARE(list[5].Density[0][0], 1100.0);

    // A solution cut to one concentration column is stored as a liquid over temperature, one
    // cut to a single cell as a liquid at one point.
    w.ComboBox1->setCurrentIndex(2);
    while (w.DenGrid->columnCount() > 2) w.DelColClick();
    w.DelColClick();
    QCOMPARE(w.DenGrid->columnCount(), 2);
    QVERIFY(w.RadioButton1->isChecked());
    w.EditLiqNameRus->setText(QStringLiteral("ПГ 10%"));
    w.SaveButtonClick();
    QCOMPARE(Load(file()).back().atribute, int(kLiqOverTemp));
    while (w.DenGrid->rowCount() > 2) w.DelRowClick();
    w.DelRowClick();
    QCOMPARE(w.DenGrid->rowCount(), 2);
    w.EditLiqNameRus->setText(QStringLiteral("ПГ точка"));
    w.SaveButtonClick();
    list = Load(file());
    QCOMPARE(list.back().atribute, int(kLiqSinglePoint));
    QCOMPARE(list.back().id, 8);
    QVERIFY(messages.isEmpty());
  }

  void emptyAndMissingCatalogues() {
    Write(file(), QByteArray(4, '\0'));
    {
      TLiqProperty w(app);
      QCOMPARE(w.ComboBox1->count(), 0);
      w.EditLiqNameRus->setText(QStringLiteral("Вода"));
      Type(w.DenGrid, 1, 0, QStringLiteral("20"));
      Type(w.DenGrid, 1, 1, QStringLiteral("998"));
      w.SaveButtonClick();
      const auto list = Load(file());
      QCOMPARE(list.size(), std::size_t(1));
      QCOMPARE(list[0].id, 1);
      QCOMPARE(list[0].atribute, int(kLiqSinglePoint));
    }
    QFile::remove(file());
    TLiqProperty w(app);
    QCOMPARE(w.ComboBox1->count(), 0);
    QVERIFY(w.fileUsable());
    QVERIFY(messages.isEmpty());
  }

  void rowAndColumnLimits() {
    TLiqProperty w(app);
    w.ComboBox1->setCurrentIndex(1);
    for (int i = 0; i < 120; ++i) w.AddRowClick();
    QCOMPARE(w.DenGrid->rowCount(), 100);
    QCOMPARE(w.SolidPoint->rowCount(), 2);
    QCOMPARE(w.HeatGrid->rowCount(), 100);
    QVERIFY(!messages.isEmpty());
    QVERIFY(messages.front().contains(QStringLiteral("99")));
    messages.clear();
    for (int i = 0; i < 120; ++i) w.AddcolClick();
    QCOMPARE(w.DenGrid->columnCount(), 100);
    QCOMPARE(w.BoilPoint->columnCount(), 100);
    QVERIFY(messages.front().contains(QStringLiteral("99")));
    for (int i = 0; i < 200; ++i) {
      w.DelRowClick();
      w.DelColClick();
    }
    QCOMPARE(w.DenGrid->rowCount(), 2);
    QCOMPARE(w.DenGrid->columnCount(), 2);
    QCOMPARE(w.ThermoCondGrid->columnCount(), 2);
  }

  void badHeadersAreRefusedAndNothingIsWritten() {
    struct Case {
      int row, col;
      const char* text;
      const char* says;
    } cases[] = {
        {5, 0, "abc", "не число"},
        {0, 3, "120", "от 0 до 100"},
        {0, 3, "-5", "от 0 до 100"},
        {0, 3, "x", "от 0 до 100"},
        {5, 0, "-60", "возрастать"},
        {0, 3, "10", "возрастать"},
        {29, 0, "0", "0 °C"},
    };
    TLiqProperty w(app);
    for (const Case& c : cases) {
      w.ComboBox1->setCurrentIndex(-1);
      w.ComboBox1->setCurrentIndex(1);
      if (c.row == 29) {  // a table ending at 0 C: temperatures up to -5, then 0
        while (w.DenGrid->rowCount() > 10) w.DelRowClick();
        Type(w.DenGrid, 9, 0, QStringLiteral("0"));
      } else {
        Type(w.DenGrid, c.row, c.col, QString::fromUtf8(c.text));
      }
      messages.clear();
      w.SaveButtonClick();
      QCOMPARE(messages.size(), 1);
      QVERIFY2(messages[0].contains(QString::fromUtf8(c.says)), qPrintable(messages[0]));
      QCOMPARE(Bytes(file()), demo);
    }
    w.EditLiqNameRus->clear();
    messages.clear();
    w.ComboBox1->setCurrentIndex(-1);
    w.SaveButtonClick();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(Bytes(file()), demo);
  }

  void deleteThenReformatRenumbersAndRenames() {
    TLiqProperty w(app);
    w.ComboBox1->setCurrentIndex(0);
    w.DelButtonClick();
    QCOMPARE(w.ComboBox1->count(), 4);
    QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("Этиленгликоль"));
    QCOMPARE(Bytes(file()), demo);  // deleting alone writes nothing
    w.ButtonReformatLiqClick();
    const auto before = Load(QStringLiteral(COOLSEL_DATA_ROOT "/LiqsProperty.dcdat"));
    const auto after = Load(file());
    QCOMPARE(after.size(), std::size_t(4));
    for (std::size_t i = 0; i < 4; ++i) {
      QCOMPARE(after[i].id, int(i));
      QCOMPARE(after[i].NameEng, "Liquid_" + std::to_string(i));
      QCOMPARE(after[i].Name, before[i + 1].Name);
      QVERIFY(after[i].Density == before[i + 1].Density);
      QVERIFY(after[i].Dinvisc == before[i + 1].Dinvisc);
      QVERIFY(after[i].SolidPoint == before[i + 1].SolidPoint);
      QCOMPARE(after[i].TCount, before[i + 1].TCount);
      QCOMPARE(after[i].atribute, before[i + 1].atribute);
    }
    // A store after the reformat keeps the new numbering.
    w.ComboBox1->setCurrentIndex(2);
    QCOMPARE(w.EditId->text(), QStringLiteral("2"));
    w.SaveButtonClick();
    QCOMPARE(Load(file())[2].id, 2);
    QCOMPARE(Load(file())[2].NameEng, std::string("Liquid_2"));
  }

  void aDamagedFileIsNeverOverwritten() {
    const QByteArray damaged = demo.left(200000);
    Write(file(), damaged);
    TLiqProperty w(app);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(file()));
    QVERIFY(messages[0].contains(QStringLiteral("смещение 4")));
    QVERIFY(!w.fileUsable());
    QCOMPARE(w.ComboBox1->count(), 0);
    w.EditLiqNameRus->setText(QStringLiteral("Вода"));
    Type(w.DenGrid, 1, 0, QStringLiteral("20"));
    w.SaveButtonClick();
    w.ButtonReformatLiqClick();
    QCOMPARE(messages.size(), 3);
    QCOMPARE(Bytes(file()), damaged);
  }

  void opensByName() {
    std::unique_ptr<QWidget> w(CreateWindow(QStringLiteral("liquids"), app));
    QVERIFY(w);
    QVERIFY(qobject_cast<TLiqProperty*>(w.get()));
  }
};

QTEST_MAIN(TestLiqProperty)
#include "tst_liqproperty.moc"
