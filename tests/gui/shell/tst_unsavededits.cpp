// No edit lost, offscreen, on copies of the demo files: every editor that writes a file, closed
// with an unsaved edit, asks Save / Discard / Cancel. Cancel keeps the window and the edit,
// Discard drops it and leaves the file, Save writes the file (whole, no temporary left behind);
// the editor is one per run, so reopened it shows what it was left with. Closing the program
// (the launcher, or a guarded main window) asks once per editor with edits; Cancel keeps it open.
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "gui/shell/Dialogs.h"
#include "gui/modules/TEditCoils.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TForm3.h"
#include "gui/properties/TFormFans.h"
#include "gui/properties/TLiqProperty.h"
#include "gui/shell/TMainForm.h"

using namespace coolsel;
using namespace coolsel::gui;

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Text(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* it = g->item(r, c);
  return it ? it->text() : QString();
}

// Answers the next message boxes, in order, with the given buttons and keeps their texts. It
// looks for a shown box from inside the box's own event loop.
class Answers : public QObject {
 public:
  explicit Answers(QList<QMessageBox::StandardButton> buttons) : buttons_(std::move(buttons)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || buttons_.isEmpty()) return;
      asked << box->text();
      box->button(buttons_.takeFirst())->click();
    });
    timer_.start(5);
  }
  QStringList asked;

 private:
  QList<QMessageBox::StandardButton> buttons_;
  QTimer timer_;
};

// One editor: how its file is loaded, one edit, and what shows the edit.
struct Editor {
  const char* name;      // registry name
  const char* file;      // below the data root
  const char* question;  // the start of its question
  std::function<void(QWidget*, const QString& file)> load;
  std::function<void(QWidget*)> edit;
  std::function<QString(QWidget*)> probe;
};

const QString kEdited = QStringLiteral("777");

const Editor kEditors[] = {
    {"dclisteditor", "DryCoolers/Drycoolers/Main.DCList", "Сохранить изменения в списке \"Main.DCList\"?",
     [](QWidget* w, const QString& file) {
       auto* e = static_cast<CoilListEditorWindow*>(w);
       e->askOpenFile = [file](const QString&, const QString&) { return file; };
       e->NOpen->trigger();
     },
     [](QWidget* w) {
       auto* e = static_cast<CoilListEditorWindow*>(w);
       // As the list shows a price read back (Russian separator).
       e->StringGrid1->item(0, e->Editor().Info().priceColumn)->setText(kEdited + QStringLiteral(",00"));
     },
     [](QWidget* w) {
       auto* e = static_cast<CoilListEditorWindow*>(w);
       return Text(e->StringGrid1, 0, e->Editor().Info().priceColumn);
     }},
    {"unitlisteditor", "KelvoraSelect/agrdata/outbocklow404a.dat",
     "Сохранить изменения в списке агрегатов \"agrdata/outbocklow404a.dat\"?",
     [](QWidget* w, const QString&) {
       auto* e = static_cast<TForm2*>(w);
       e->RadioGroupMaker->button(1)->click();  // Bock, low temperature, R404a, condensing units
       e->ButtonLoadClick();
     },
     [](QWidget* w) { static_cast<TForm2*>(w)->StringGrid1->item(0, 1)->setText(kEdited); },
     [](QWidget* w) { return Text(static_cast<TForm2*>(w)->StringGrid1, 0, 1); }},
    {"compressors", "KelvoraSelect/bock.dat", "Сохранить изменения в таблице компрессоров \"bock.dat\"?",
     [](QWidget* w, const QString&) { static_cast<TForm3*>(w)->RefClick(1); },  // R22 of bock.dat
     [](QWidget* w) {
       auto* e = static_cast<TForm3*>(w);
       e->EditName->setText(kEdited);
       e->EnterClick();
     },
     [](QWidget* w) {
       auto* e = static_cast<TForm3*>(w);
       return e->ComboBox1->findText(kEdited) >= 0 ? kEdited : QString();
     }},
    {"liquids", "LiqsProperty.dcdat", "Сохранить изменения в каталоге жидкостей?",
     [](QWidget* w, const QString&) {
       auto* e = static_cast<TLiqProperty*>(w);
       e->Open();
       e->ComboBox1->setCurrentIndex(0);
     },
     [](QWidget* w) { static_cast<TLiqProperty*>(w)->DenGrid->item(1, 1)->setText(kEdited); },
     [](QWidget* w) { return Text(static_cast<TLiqProperty*>(w)->DenGrid, 1, 1); }},
    {"fans", "Fans.dcdat", "Сохранить изменения в списке вентиляторов?", [](QWidget*, const QString&) {},
     [](QWidget* w) {
       auto* e = static_cast<TFormFans*>(w);
       e->ComboBoxFunChoose->setCurrentIndex(0);
       e->ButtonDeleteFunListClick();
     },
     [](QWidget* w) { return QString::number(static_cast<TFormFans*>(w)->FunList.size()); }},
};

}  // namespace

class TestUnsavedEdits : public QObject {
  Q_OBJECT

  QTemporaryDir root;
  AppContext app;

  // A fresh copy of the demo file and of what the windows read beside it.
  void CopyDemo(const QString& relative) {
    const QString target = root.filePath(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    QVERIFY2(QFile::copy(QStringLiteral(COOLSEL_DATA_ROOT "/") + relative, target), qPrintable(relative));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  }

  static UnsavedEdits* Edits(QWidget* w) { return dynamic_cast<UnsavedEdits*>(w); }

 private slots:
  void initTestCase() {
    QVERIFY(root.isValid());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    app.dataRoot = root.path();
    CopyDemo(QStringLiteral("TD.sqlite"));
    // Questions go to real message boxes; other messages are only collected.
    SetDialogHandlers({[](const QString&, MsgKind) {}, {}});
  }

  void closeAsksSaveDiscardOrCancel_data() {
    QTest::addColumn<int>("k");
    for (int k = 0; k < int(std::size(kEditors)); ++k) QTest::newRow(kEditors[k].name) << k;
  }

  void closeAsksSaveDiscardOrCancel() {
    QFETCH(int, k);
    const Editor& c = kEditors[k];
    CopyDemo(QString::fromLatin1(c.file));
    const QString file = root.filePath(QString::fromLatin1(c.file));
    const QByteArray original = Bytes(file);
    const QStringList folder = QDir(QFileInfo(file).path()).entryList(QDir::Files);

    QPointer<QWidget> w = CreateWindow(QString::fromLatin1(c.name), app);
    QVERIFY(w && Edits(w));
    w->show();
    c.load(w, file);
    const QString shown = c.probe(w);
    QVERIFY(!Edits(w)->HasUnsavedEdits());
    c.edit(w);
    QVERIFY(Edits(w)->HasUnsavedEdits());
    QVERIFY(c.probe(w) != shown);
    const QString edited = c.probe(w);

    {  // Cancel: the window and its edit stay.
      Answers a({QMessageBox::Cancel});
      QVERIFY(!w->close());
      QCOMPARE(a.asked, QStringList{QString::fromUtf8(c.question)});
      QVERIFY(w->isVisible());
      QCOMPARE(c.probe(w), edited);
      QVERIFY(Edits(w)->HasUnsavedEdits());
    }
    {  // Discard: closed, the edit gone, the file as it was; the same window comes back.
      Answers a({QMessageBox::Discard});
      QVERIFY(w->close());
      QCOMPARE(a.asked.size(), 1);
      QVERIFY(w && !w->isVisible());
      QCOMPARE(c.probe(w), shown);
      QVERIFY(!Edits(w)->HasUnsavedEdits());
      QCOMPARE(Bytes(file), original);
      QCOMPARE(CreateWindow(QString::fromLatin1(c.name), app), w.data());
      w->show();
      QCOMPARE(c.probe(w), shown);
    }
    {  // Save: the reopened window still shows the edit, and the file holds it: no temporary
       // left beside it, and read again it shows the edit too.
      c.edit(w);
      Answers a({QMessageBox::Save});
      QVERIFY(w->close());
      QCOMPARE(a.asked.size(), 1);
      QVERIFY(!Edits(w)->HasUnsavedEdits());
      QVERIFY(Bytes(file) != original);
      QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), folder);
      QCOMPARE(CreateWindow(QString::fromLatin1(c.name), app), w.data());
      w->show();
      QCOMPARE(c.probe(w), edited);
      c.load(w, file);
      QCOMPARE(c.probe(w), edited);
      QVERIFY(!Edits(w)->HasUnsavedEdits());
    }
    {  // Nothing edited since: closing asks nothing.
      Answers a({});
      QVERIFY(w->close());
      QVERIFY(a.asked.isEmpty());
    }
    delete w.data();
  }

  // The launcher asks once for every editor with edits, over that editor; Cancel keeps the
  // program open and the edits, and a main window that is not ours gets the same guard.
  void programCloseAsksEveryEditor() {
    CopyDemo(QString::fromLatin1(kEditors[0].file));
    CopyDemo(QString::fromLatin1(kEditors[4].file));
    TMainForm launcher(app);
    launcher.show();
    QWidget* coils = launcher.ShowEditor(QString::fromLatin1(kEditors[0].name));
    QWidget* fans = launcher.ShowEditor(QString::fromLatin1(kEditors[4].name));
    QVERIFY(coils && fans);
    kEditors[0].load(coils, root.filePath(QString::fromLatin1(kEditors[0].file)));
    kEditors[0].edit(coils);
    kEditors[4].edit(fans);
    QWidget* unchanged = launcher.ShowEditor(QString::fromLatin1(kEditors[3].name));
    QVERIFY(unchanged && !Edits(unchanged)->HasUnsavedEdits());

    {
      Answers a({QMessageBox::Discard, QMessageBox::Cancel});
      QVERIFY(!launcher.close());
      QCOMPARE(a.asked.size(), 2);
      QVERIFY(launcher.isVisible());
      QCOMPARE(int(Edits(coils)->HasUnsavedEdits()) + int(Edits(fans)->HasUnsavedEdits()), 1);
    }
    {
      QWidget main;
      GuardProgramClose(&main);
      main.show();
      Answers a({QMessageBox::Cancel});
      QVERIFY(!main.close());
      QCOMPARE(a.asked.size(), 1);
      QVERIFY(main.isVisible());
    }
    {
      Answers a({QMessageBox::Discard, QMessageBox::Discard});
      QSignalSpy closed(&launcher, &TMainForm::closed);
      QVERIFY(launcher.close());
      QCOMPARE(a.asked.size(), 1);
      QCOMPARE(closed.size(), 1);
      QVERIFY(!Edits(coils)->HasUnsavedEdits() && !Edits(fans)->HasUnsavedEdits());
    }
  }
};

QTEST_MAIN(TestUnsavedEdits)
#include "tst_unsavededits.moc"
