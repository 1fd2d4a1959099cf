// The launcher: the program's main window, a picture board with one panel per product family.
// A click on a panel opens a new instance of that family's window; the launcher also runs the
// start-up (the windows created hidden at start), switches the interface language and, in the
// service setting, offers the entries the users do not see (the "CN" and "Агрегаты" buttons and
// the "Редактировать" menu). Closing it ends the program, after asking about every editor's
// unsaved edits.
//
// Windows are opened by their registry names (gui/shell/WindowRegistry.h), so a family's panel becomes
// active as soon as its window registers:
//   "liqcooler", "stevaporator", "directcooler", "condense", "machine", "drycooler" — the panels;
//   "cn", "agregate" — the two service buttons;
//   "compressors", "refrigerants", "fans", "currency", "charts", "liquids" — the "Редактировать"
//   menu; "dclisteditor", "cnlisteditor", "stevlisteditor", "lclisteditor" — list editors that
//   are created at start-up with the others.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "gui/shell/LauncherArt.h"
#include "gui/shell/WindowRegistry.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace coolsel::gui {

// One family panel: a bevelled frame with the family's picture. A click on the panel or on its
// picture runs `onClick`; a family whose window is not built yet shows faded and is disabled.
class LauncherPanel : public QWidget {
 public:
  LauncherPanel(LauncherFamily family, QWidget* parent);
  LauncherFamily family() const { return family_; }
  QWidget* picture() const { return picture_; }
  void setAvailable(bool on);
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  LauncherFamily family_;
  QWidget* picture_;
  bool pressed_ = false, hover_ = false;
};

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(AppContext& app, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The board's fixed size and the panels' bevel.
  static constexpr int kClientWidth = 805, kClientHeight = 549, kBevel = 3;
  // Where a family's panel lies on a board of the given size.
  static QRect PanelRect(LauncherFamily family, QSize client);
  static QString WindowName(LauncherFamily family);

  // Start-up: creates, hidden and in the program's order, the windows that exist at start (the
  // first dry-cooler window among them, which reads the dry-cooler list).
  void CreateAutoWindows();
  // Shows or hides the entries kept for service ("CN", "Агрегаты", "Редактировать").
  void ShowServiceEntries(bool on);
  // Enables the panels, buttons and menu items whose windows are registered.
  void RefreshAvailability();

  // Captions from the language table.
  void FillCaptions();
  // The language switch: the table, the launcher's captions, the dry-cooler window opened last
  // and the fan window.
  void SetLanguage(int lang);

  // A panel click: a new window of the family, shown; nullptr when the family has none yet.
  QWidget* PanelClick(LauncherFamily family);
  void ButtonCNClick();
  void ButtonAgregateClick();
  // The single instance of an editor or catalogue window, shown.
  QWidget* ShowEditor(const QString& name);
  // The family window opened (or created at start-up) last; nullptr when none or closed.
  QWidget* familyWindow(LauncherFamily family) const;

  QMenu* menuFile() const { return NFile; }
  LauncherPanel* panel(LauncherFamily family) const { return panels_[std::size_t(family)]; }
  QLabel* familyLabel(LauncherFamily family) const { return labels_[std::size_t(family)]; }

  QWidget* Board;
  LauncherPanel* PanelCallLiqCooler;
  LauncherPanel* PanelCallSTEvaporator;
  LauncherPanel* PanelCallDirectCooler;
  LauncherPanel* PanelCallCondense;
  LauncherPanel* PanelCallMachines;
  LauncherPanel* PanelCallDryCooler;
  QPushButton* ButtonCN;
  QPushButton* ButtonAgregate;
  QMenu* NFile;
  QMenu* NEdit;
  QMenu* NLanguage;
  QAction* NRussian;
  QAction* NEnglish;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutPanels();
  QWidget* Track(QWidget* w);

  AppContext& app_;
  std::array<LauncherPanel*, 6> panels_{};
  std::array<QLabel*, 6> labels_{};
  std::array<QPointer<QWidget>, 6> familyRef_;
  std::map<QString, QPointer<QWidget>> editors_;
  std::map<QString, QAction*> editActions_;
  QPointer<QWidget> agregateNext_;
  // Every window the launcher created, released with it.
  std::vector<QPointer<QWidget>> owned_;
};

}  // namespace coolsel::gui
