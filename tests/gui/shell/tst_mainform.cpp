// The launcher: caption and menus, the board's fixed size and panel places, panels of families
// without a window, the start-up windows, two dry-cooler windows from two clicks, the
// liquid-cooler window from its panel, and the language switch.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/TFormLC.h"
#include "gui/shell/TMainForm.h"

using namespace coolsel::gui;

// Stands in for the dry-cooler window in a build that does not have it yet.
class StandInDC : public QWidget {
  Q_OBJECT
 public:
  StandInDC() { FillCaptions(); }
  Q_INVOKABLE void FillCaptions() { setWindowTitle(QString::fromStdString(Lang().Drycooler)); }
};

class TestMainForm : public QObject {
  Q_OBJECT
  AppContext app{QStringLiteral(COOLSEL_DATA_ROOT)};

  static QAction* EditItem(TMainForm& form, const QString& caption) {
    for (QAction* a : form.NEdit->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }

 private slots:
  void initTestCase() {
    if (!WindowNames().contains(QStringLiteral("drycooler")))
      RegisterWindow(QStringLiteral("drycooler"), [](AppContext&) -> QWidget* { return new StandInDC; });
    // Windows opened here must not stop on a message box.
    SetDialogHandlers({[](const QString&, MsgKind) {},
                       [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Cancel; }});
  }

  void captionMenusAndServiceEntries() {
    TMainForm form(app);
    QCOMPARE(form.windowTitle(), QStringLiteral("Программа подбора "));
    QCOMPARE(form.menuFile()->title(), QStringLiteral("Файл"));
    QCOMPARE(form.NEdit->title(), QStringLiteral("Редактировать"));
    QCOMPARE(form.NLanguage->title(), QStringLiteral("Язык (Language)"));
    QVERIFY(form.NLanguage->menuAction()->isVisible());
    QVERIFY(form.NRussian->isChecked());
    QVERIFY(!form.NEnglish->isChecked());
    // Hidden for the users, offered in the service setting with the windows that exist.
    QVERIFY(!form.NEdit->menuAction()->isVisible());
    QVERIFY(form.ButtonCN->isHidden());
    QVERIFY(form.ButtonAgregate->isHidden());
    form.ShowServiceEntries(true);
    QVERIFY(form.NEdit->menuAction()->isVisible());
    QVERIFY(!form.ButtonCN->isHidden());
    QVERIFY(!form.ButtonAgregate->isHidden());
    QVERIFY(EditItem(form, QStringLiteral("Вентиляторы")) && EditItem(form, QStringLiteral("Вентиляторы"))->isEnabled());
    QVERIFY(EditItem(form, QStringLiteral("Свойства жидкостей"))->isEnabled());
    QAction* compressors = EditItem(form, QStringLiteral("Список компрессоров"));
    QVERIFY(compressors);
    QCOMPARE(compressors->isEnabled(), WindowNames().contains(QStringLiteral("compressors")));
  }

  void boardKeepsItsSizeAndPanelPlaces() {
    TMainForm form(app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // 805 x 549 board: panels 236 x 178, rows at 70 and 344, columns at 20, 284 and 549.
    const struct {
      LauncherPanel* panel;
      QRect rect;
    } expected[] = {
        {form.PanelCallLiqCooler, {20, 70, 236, 178}},
        {form.PanelCallSTEvaporator, {284, 70, 236, 178}},
        {form.PanelCallDirectCooler, {549, 70, 236, 178}},
        {form.PanelCallCondense, {20, 344, 236, 178}},
        {form.PanelCallMachines, {284, 344, 236, 178}},
        {form.PanelCallDryCooler, {549, 344, 236, 178}},
    };
    for (int round = 0; round < 2; ++round) {
      QCOMPARE(form.Board->size(), QSize(805, 549));
      for (const auto& e : expected) {
        QCOMPARE(e.panel->geometry(), e.rect);
        const int h = e.panel == form.PanelCallDirectCooler ? 172 : 170;
        QCOMPARE(e.panel->picture()->geometry(), QRect(4, 4, 228, h));
        QVERIFY(e.panel->isVisible());
      }
      form.resize(1200, 900);  // the launcher keeps its fixed client area
      QCoreApplication::processEvents();
    }
    QCOMPARE(TMainForm::PanelRect(LauncherFamily::DryCooler, {805, 549}), QRect(549, 344, 236, 178));
  }

  // Every family's window is built: all panels active, with their hints. A panel whose window is
  // missing shows faded, says why in its hint, and a click on it opens nothing.
  void panelWithoutWindowIsDisabledWithItsReason() {
    TMainForm form(app);
    form.show();
    for (LauncherFamily f : {LauncherFamily::LiqCooler, LauncherFamily::STEvaporator, LauncherFamily::DirectCooler,
                             LauncherFamily::Condense, LauncherFamily::Machines, LauncherFamily::DryCooler}) {
      QVERIFY(WindowNames().contains(TMainForm::WindowName(f)));
      QVERIFY(form.panel(f)->isEnabled());
      QVERIFY(!form.panel(f)->toolTip().contains(QStringLiteral("еще не готово")));
    }
    QCOMPARE(form.PanelCallCondense->toolTip(),
             QStringLiteral("Подбор воздушных конденсаторов производства ООО \"Кельвора\""));

    form.PanelCallMachines->setAvailable(false);
    form.FillCaptions();
    QVERIFY(!form.PanelCallMachines->isEnabled());
    QVERIFY(form.PanelCallMachines->toolTip().startsWith(QStringLiteral("Холодильные машины")));
    QVERIFY(form.PanelCallMachines->toolTip().contains(QStringLiteral("еще не готово")));
    QTest::mouseClick(form.PanelCallMachines, Qt::LeftButton);
    QCOMPARE(form.familyWindow(LauncherFamily::Machines), nullptr);
    QVERIFY(form.PanelCallDryCooler->isEnabled());
    QCOMPARE(form.PanelCallDryCooler->toolTip(), QStringLiteral("Сухие охладители"));
    QCOMPARE(form.PanelCallSTEvaporator->toolTip(), QStringLiteral("Подбор кожухотрубных испарителей"));
    // Showing the launcher again takes the registry's word.
    form.RefreshAvailability();
    QVERIFY(form.PanelCallMachines->isEnabled());
  }

  void startUpCreatesTheFirstWindowsHidden() {
    TMainForm form(app);
    form.CreateAutoWindows();
    QWidget* dc = form.familyWindow(LauncherFamily::DryCooler);
    QVERIFY(dc);
    QVERIFY(!dc->isVisible());
    // The editors are single instances: the one created at start-up is the one shown.
    QWidget* fans = form.ShowEditor(QStringLiteral("fans"));
    QVERIFY(fans);
    QVERIFY(fans->isVisible());
    QCOMPARE(form.ShowEditor(QStringLiteral("fans")), fans);
    QCOMPARE(fans->windowTitle(), QStringLiteral("Вентиляторы"));
    form.SetLanguage(1);
    QCOMPARE(fans->windowTitle(), QStringLiteral("Fans"));
    form.SetLanguage(0);
  }

  void liquidCoolerPanelOpensItsWindow() {
    TMainForm form(app);
    form.show();
    QVERIFY(form.PanelCallLiqCooler->isEnabled());
    QCOMPARE(form.PanelCallLiqCooler->toolTip(), QStringLiteral("Жидкостные охладители"));
    QTest::mouseClick(form.PanelCallLiqCooler, Qt::LeftButton);
    auto* lc = qobject_cast<TFormLC*>(form.familyWindow(LauncherFamily::LiqCooler));
    QVERIFY(lc);
    QVERIFY(lc->isVisible());
    QCOMPARE(lc->windowTitle(), QStringLiteral("Жидкостный воздухоохладитель"));
    QVERIFY(lc->ComboBox4->count() > 0);  // the start list of the data folder
    QVERIFY(lc->LiqChoose->count() > 0);
    lc->close();
  }

  void twoClicksOpenTwoWindowsAndTheSwitchRecaptionsTheLast() {
    TMainForm form(app);
    form.show();
    QTest::mouseClick(form.PanelCallDryCooler, Qt::LeftButton);
    QWidget* first = form.familyWindow(LauncherFamily::DryCooler);
    QTest::mouseClick(form.PanelCallDryCooler->picture(), Qt::LeftButton);  // the picture reacts too
    QWidget* second = form.familyWindow(LauncherFamily::DryCooler);
    QVERIFY(first && second);
    QVERIFY(first != second);
    QVERIFY(first->isWindow() && second->isWindow());
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(form.isVisible());  // the launcher stays usable

    form.SetLanguage(1);
    QVERIFY(form.NEnglish->isChecked());
    QCOMPARE(form.NFile->title(), QStringLiteral("File"));
    QCOMPARE(form.NEdit->title(), QStringLiteral("Edit"));
    const std::pair<LauncherFamily, const char*> english[] = {
        {LauncherFamily::LiqCooler, "Liquid coolers"},
        {LauncherFamily::DirectCooler, "Evaporators"},
        {LauncherFamily::Condense, "Condensers"},
        {LauncherFamily::Machines, "Refrigeration machines"},
        {LauncherFamily::DryCooler, "Drycoolers"}};
    for (auto [family, text] : english) QCOMPARE(form.familyLabel(family)->text(), QString::fromLatin1(text));
    QCOMPARE(second->windowTitle(), QStringLiteral("Drycooler"));
    QCOMPARE(first->windowTitle(), QStringLiteral("Сухой охладитель"));

    // Closing one window leaves the other.
    QPointer<QWidget> gone = first;
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    QVERIFY(second->isVisible());

    form.SetLanguage(0);
    QVERIFY(form.NRussian->isChecked());
    QCOMPARE(form.NFile->title(), QStringLiteral("Файл"));
    QCOMPARE(form.familyLabel(LauncherFamily::DryCooler)->text(), QStringLiteral("Сухие охладители"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Сухой охладитель"));
  }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
