// The coil design editor window shared by the four families (TEditCoils, TEditCNCoils,
// TEditLCCoils, TEditSTEvapsCoils in gui/modules/TEditCoils.h): a menu "Файл" with "Открыть",
// "Сохранить" and "Сохранить как...", a row of buttons and the grid StringGrid1, one row per
// design of the list file. All editing rules live in core/modules/CoilListEditor; this window
// shows its grid, passes typed cells and button clicks to it and asks for files.
//
// Cancel in any file dialog changes nothing: no list is replaced and nothing is written.
// Closing the window with unsaved edits asks whether to save them (gui/UnsavedEdits.h).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"
#include "modules/CoilListEditor.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace coolsel::gui {

class CoilListEditorWindow : public QMainWindow, public UnsavedEdits {
 public:
  CoilListEditorWindow(AppContext& app, EditorFamily family, QWidget* parent = nullptr);
  ~CoilListEditorWindow() override;

  CoilListEditor& Editor() { return *editor_; }

  // Controls (names as the windows have them; absent ones stay null).
  QAction* NOpen = nullptr;
  QAction* NSave = nullptr;
  QAction* NSaveAs = nullptr;
  QPushButton* ButtonSort = nullptr;  // "Сорт. по им." (none in the liquid-cooler editor)
  QPushButton* ButtonDeleteRow = nullptr;
  QPushButton* ButtonAddColumn = nullptr;  // the dry-cooler editor only
  QLineEdit* EditPriceCoef = nullptr;
  QPushButton* ButtonEditPrice = nullptr;
  QCheckBox* CheckBoxLock = nullptr;
  QTableWidget* StringGrid1 = nullptr;

  // Handlers.
  void NOpenClick();
  void NSaveClick();
  void NSaveAsClick();
  void SortClick();
  void DeleteRowClick();
  void ButtonAddColumnClick();
  void ButtonEditPriceClick();
  void CheckBoxLockClick();
  // A double click on grid row `row`, column `col` (0-based data rows).
  void StringGrid1DblClick(int row, int col);

  // Dialogs, replaceable so tests do not block on them. An empty result means cancelled.
  std::function<QString(const QString& dir, const QString& filter)> askOpenFile;
  std::function<QString(const QString& dir, const QString& filter, const QString& suffix)> askSaveFile;
  std::function<QString(const QString& dir)> askDrawing;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  QString UnsavedQuestion() const override;
  bool SaveEdits() override;
  void DiscardEdits() override;

 private:
  // The list written to `path`; false (after the message) when it was not.
  bool SaveTo(const QString& path);
  bool SaveList();    // "Сохранить"
  bool SaveListAs();  // "Сохранить как..."
  // Grid of the window := the editor's grid.
  void Fill();
  void CellEdited(int row, int col);
  void ApplyLock();
  QString ListDir() const;
  QString Filter() const;

  AppContext& app_;
  std::unique_ptr<CoilListEditor> editor_;
  QPointer<QWidget> addColumn_;
  bool filling_ = false;
};

}  // namespace coolsel::gui
