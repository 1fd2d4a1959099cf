// The four coil design editors driven offscreen: opened by their names and from the selection
// windows' menus, their captions, columns and buttons, an unedited save that leaves the file byte
// for byte, Cancel in the file dialogs changing nothing, delete keeping or losing edits per
// family, a bad price coefficient, the drawing double click and the locked first column.
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/shell/Dialogs.h"
#include "gui/modules/TEditCoils.h"
#include "gui/modules/TFormDC.h"
#include "gui/modules/TFormLC.h"
#include "SelectionWindowTesting.h"

using namespace coolsel;
using namespace coolsel::gui;
using coolsel::gui::testing::Cell;

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Family {
  EditorFamily family;
  const char* name;
  const char* demo;
};
const Family kFamilies[] = {{EditorFamily::DC, "dclisteditor", "DryCoolers/Drycoolers/Main.DCList"},
                            {EditorFamily::LC, "lclisteditor", "LiqCoolers/LiqCoolers/Main.DCList"},
                            {EditorFamily::CN, "cnlisteditor", "CNdensers/Condensers/Main.CNList"},
                            {EditorFamily::STEv, "stevlisteditor", "STEvaparators/STEvaparators/Main.STEvList"}};

template <class W>
W* Find(const char* objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* x = dynamic_cast<W*>(w); x && w->objectName() == QLatin1String(objectName) && w->isVisible()) return x;
  return nullptr;
}

}  // namespace

class TestCoilListEditors : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  AppContext app;
  QStringList messages;
  QStringList asked;

  // An editor window on a copy of the family's demo list, opened through "Открыть".
  std::unique_ptr<CoilListEditorWindow> Open(const Family& f, QString& path) {
    path = dir.filePath(QString::fromLatin1(f.name) + QStringLiteral(".list"));
    QFile::remove(path);
    QFile::copy(app.path(QString::fromLatin1(f.demo)), path);
    std::unique_ptr<CoilListEditorWindow> w(static_cast<CoilListEditorWindow*>(CreateWindow(QString::fromLatin1(f.name), app)));
    w->askOpenFile = [this, path](const QString& d, const QString&) {
      asked << QStringLiteral("open ") + d;
      return path;
    };
    w->askSaveFile = [this](const QString&, const QString&, const QString& suffix) {
      asked << QStringLiteral("save ") + suffix;
      return QString();
    };
    w->show();
    w->NOpen->trigger();
    return w;
  }

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    app.dataRoot = QStringLiteral(COOLSEL_DATA_ROOT);
    SetDialogHandlers({[this](const QString& text, MsgKind) { messages << text; },
                       [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; }});
  }

  // Each name opens its editor: caption, headers and widths, the family's buttons.
  void WindowsByName() {
    for (const Family& f : kFamilies) {
      QString path;
      auto w = Open(f, path);
      const EditorFamilyInfo& info = EditorInfo(f.family);
      QCOMPARE(w->objectName(), QString::fromLatin1(info.windowClass));
      QCOMPARE(w->windowTitle(), QString::fromUtf8(info.caption));
      QCOMPARE(w->StringGrid1->columnCount(), info.gridColumns);
      QCOMPARE(w->StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Название"));
      QCOMPARE(w->StringGrid1->columnWidth(1), 86);
      QCOMPARE(w->StringGrid1->horizontalHeaderItem(info.priceColumn)->text().startsWith(QStringLiteral("Цена")), true);
      QCOMPARE(w->ButtonSort != nullptr, info.hasSort);
      QCOMPARE(w->ButtonAddColumn != nullptr, f.family == EditorFamily::DC);
      QCOMPARE(w->ButtonEditPrice->text(), QString::fromUtf8(info.priceButton));
      QCOMPARE(w->StringGrid1->rowCount(), w->Editor().ListSize());
      QVERIFY(w->StringGrid1->rowCount() > 2);
      QVERIFY(asked.last().endsWith(QString::fromUtf8(info.listFolder)));
    }
  }

  // An unedited "Сохранить" leaves the file byte for byte; an edited price reaches the file.
  void SaveWritesOnlyEdits() {
    for (const Family& f : kFamilies) {
      QString path;
      auto w = Open(f, path);
      const QByteArray before = Bytes(path);
      w->NSave->trigger();
      QCOMPARE(Bytes(path), before);
      const int price = w->Editor().Info().priceColumn;
      w->StringGrid1->item(0, price)->setText(QStringLiteral("777,5"));
      w->NSave->trigger();
      QVERIFY(Bytes(path) != before);
      QCOMPARE(Bytes(path).size(), before.size());
      w->NOpen->trigger();
      QCOMPARE(Cell(w->StringGrid1, 0, price), QStringLiteral("777,50"));
    }
  }

  // Cancel changes nothing: no list replaced (the condenser editor's too), nothing written; a
  // save without a file name asks for one.
  void CancelChangesNothing() {
    QString path;
    auto w = Open(kFamilies[2], path);
    const QByteArray before = Bytes(path);
    const int rows = w->StringGrid1->rowCount();
    w->askOpenFile = [](const QString&, const QString&) { return QString(); };
    w->NOpen->trigger();
    QCOMPARE(w->StringGrid1->rowCount(), rows);
    QCOMPARE(QString::fromStdString(w->Editor().FileName()), path);
    w->StringGrid1->item(0, 0)->setText(QStringLiteral("новое имя"));
    asked.clear();
    w->NSaveAs->trigger();
    QCOMPARE(asked, QStringList{QStringLiteral("save CNList")});
    QCOMPARE(Bytes(path), before);

    std::unique_ptr<QWidget> fresh(CreateWindow(QStringLiteral("dclisteditor"), app));
    auto* e = static_cast<CoilListEditorWindow*>(fresh.get());
    asked.clear();
    e->askSaveFile = [this](const QString&, const QString&, const QString& suffix) {
      asked << suffix;
      return QString();
    };
    e->NSave->trigger();
    QCOMPARE(asked, QStringList{QStringLiteral("DCList")});
  }

  // Delete: the liquid-cooler and evaporator editors keep an unsaved edit in another row, the
  // dry-cooler and condenser editors lose it.
  void DeleteRowPerFamily() {
    for (const Family& f : kFamilies) {
      QString path;
      auto w = Open(f, path);
      const int n = w->StringGrid1->rowCount();
      const QString third = Cell(w->StringGrid1, 2, 0);
      w->StringGrid1->item(0, 0)->setText(QStringLiteral("правка"));
      w->StringGrid1->setCurrentCell(1, 2);
      w->ButtonDeleteRow->click();
      QCOMPARE(w->StringGrid1->rowCount(), n - 1);
      QCOMPARE(Cell(w->StringGrid1, 1, 0), third);
      QCOMPARE(Cell(w->StringGrid1, 0, 0) == QStringLiteral("правка"), EditorInfo(f.family).deleteKeepsEdits);
    }
  }

  // A coefficient that is not a number: one message, no cell changed; a number multiplies.
  void MultiplyPrices() {
    QString path;
    auto w = Open(kFamilies[1], path);
    const int price = w->Editor().Info().priceColumn;
    w->StringGrid1->item(0, price)->setText(QStringLiteral("1234,56"));
    messages.clear();
    w->EditPriceCoef->setText(QStringLiteral("abc"));
    w->ButtonEditPrice->click();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("abc")));
    QCOMPARE(Cell(w->StringGrid1, 0, price), QStringLiteral("1234,56"));
    w->EditPriceCoef->setText(QStringLiteral("1"));
    w->ButtonEditPrice->click();
    QCOMPARE(Cell(w->StringGrid1, 0, price), QStringLiteral("1235"));
  }

  // A double click in the drawing column asks for a drawing and stores its link at once; any
  // other column asks nothing.
  void DrawingDoubleClick() {
    QString path;
    auto w = Open(kFamilies[3], path);
    const int col = w->Editor().Info().drawingColumn;
    QStringList dirs;
    w->askDrawing = [&dirs](const QString& d) {
      dirs << d;
      return QStringLiteral("/x/y/Чертеж 1.pdf");
    };
    w->StringGrid1DblClick(1, col - 1);
    QVERIFY(dirs.isEmpty());
    w->StringGrid1DblClick(1, col);
    QCOMPARE(dirs.size(), 1);
    QVERIFY(dirs[0].endsWith(QStringLiteral("STEvaparators/Drawings")));
    QCOMPARE(Cell(w->StringGrid1, 1, col), QStringLiteral("Drawings/Чертеж 1.pdf"));
    QCOMPARE(w->Editor().DrawingLink(1), std::string("Drawings/Чертеж 1.pdf"));
  }

  // The locked first column keeps the names in the row headers; cleared, the column is editable.
  void LockFirstColumn() {
    QString path;
    auto w = Open(kFamilies[0], path);
    QVERIFY(w->CheckBoxLock->isChecked());
    QVERIFY(w->StringGrid1->isColumnHidden(0));
    QCOMPARE(w->StringGrid1->verticalHeaderItem(0)->text(), Cell(w->StringGrid1, 0, 0));
    w->CheckBoxLock->setChecked(false);
    QVERIFY(!w->StringGrid1->isColumnHidden(0));
    QCOMPARE(w->StringGrid1->verticalHeaderItem(0)->text(), QStringLiteral("1"));
    w->ButtonAddColumn->click();
    QWidget* dlg = w->findChild<QWidget*>(QStringLiteral("TOKRightDlgAddCol"));
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Dialog"));
  }

  // The selection windows' menu entries open their editors.
  void SelectionWindowsOpenTheirEditors() {
    TFormDC dc(app);
    dc.show();
    QVERIFY(dc.NDCList->isEnabled());
    dc.NDCList->trigger();
    QVERIFY(Find<TEditCoils>("TEditCoils"));
    TFormLC lc(app);
    lc.show();
    QVERIFY(lc.NLCList->isEnabled());
    lc.NLCList->trigger();
    QVERIFY(Find<TEditLCCoils>("TEditLCCoils"));
  }
};

QTEST_MAIN(TestCoilListEditors)
#include "tst_coillisteditors.moc"
