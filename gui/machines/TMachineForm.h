// The machine selection window: condensing units, compressor-receiver units, multi-compressor
// racks and water chillers, one page each, selected from the unit lists of the machine folder
// (core/machines/MachineSelection.h does the selection; this window reads its fields, calls it
// and shows what comes back), and the single-compressor calculator on the first page.
//
// Two forms of the same window:
//  - coolsel ("machine", "agregate"): data in "<root>/KelvoraSelect/", first page with the four
//    picture panels; the menu "Редактирование" shows the calculator and opens the editors.
//  - unitsel (the program's main window): data directly in the root, first page
//    "Описание программы" with the description text, no calculator, no "Редактирование".
//
// A pass runs on the user-interface thread (the core rates on its own workers) and is finished
// when the call returns, so a test reads the grid right after chooseClick().
// The window hands units to the basket through basketAdd(type, model, price) on a double click in
// a list, and asks for the basket with basketOpen(); whoever owns the basket connects them.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

#include "gui/shell/WindowRegistry.h"
#include "machines/CalculatorChoice.h"
#include "machines/CalculatorList.h"
#include "machines/ChillerLiquid.h"
#include "machines/MachineSelection.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace coolsel::gui {

class CheckListBox;
struct LiquidApply;
class TForm7;
class TForm8;

enum class MachineFormMode { Coolsel,
                             Unitsel };

// Draws the application chart of a unit (pixels as the core gives them, the paint box's 0,0 at
// the painter's origin).
void PaintApplicationChart(QPainter& p, const ApplicationChart& chart);

// One list page: the grid, its options and chart, the buttons and the detail tabs.
struct MachineKindPage {
  QWidget* Tab = nullptr;
  QTableWidget* StringGridList = nullptr;
  QTableWidget* StringGridOptions = nullptr;
  QWidget* PaintBox = nullptr;
  QPushButton* ButtonChoose = nullptr;   // "подбор"
  QPushButton* ButtonOptions = nullptr;  // "Доступные опции"
  QPushButton* ButtonPrev = nullptr;
  QPushButton* ButtonNext = nullptr;
  QLabel* LabelModel = nullptr;
  QLabel* LabelTotal = nullptr;   // "Всего установок:" N
  QLabel* LabelEmpty = nullptr;   // "Установок с заданными характеристиками нет."
  QTabWidget* Details = nullptr;  // drawing, description and scope, picture, technical data
  QStackedWidget* Drawing = nullptr;
  QLabel* DrawingPicture = nullptr;
  QPlainTextEdit* DrawingText = nullptr;
  QPlainTextEdit* MemoDescription = nullptr;
  QPlainTextEdit* MemoScope = nullptr;
  QLabel* Picture = nullptr;
  QTableWidget* StringGridTech = nullptr;
  MachineSelectionInput input;  // of the last pass on this page
  MachineSelectionResult result;
  std::optional<UnitDetails> details;
  QString drawingPath, picturePath;
};

class TMachineForm : public QMainWindow {
  Q_OBJECT
 public:
  TMachineForm(AppContext& app, MachineFormMode mode, QWidget* parent = nullptr);
  ~TMachineForm() override;

  static constexpr int kStartPage = 0;
  // Tab index of a list page.
  static int TabOf(MachinePage page) { return 1 + int(page); }
  MachineKindPage& page(MachinePage p) { return pages_[std::size_t(p)]; }
  // The list page shown; nullopt on the first page.
  std::optional<MachinePage> visiblePage() const;
  void ShowPage(MachinePage p);  // as a click on its panel: the page, and its selection

  // The selection of the visible page (`Tableoperations`) and the detail pages of its current
  // row (`floodpola`). chooseClick runs the visible page's selection.
  void chooseClick();
  void RunSelection(MachinePage p);
  void ShowDetails(MachinePage p);
  void MoveRow(int delta);  // "<" / ">"
  void OptionsClick();      // "Доступные опции"
  // The options window's "OK" (the check marks) and "убрать все опции".
  void ApplyOptions(const std::vector<bool>& checked);
  void ClearOptions();
  // The liquid window's "Применить": its result onto the chillers page, then the chiller selection.
  void ApplyLiquid(const LiquidApply& a);

  MachineSelectionInput ReadInput(MachinePage p) const;

  // The calculator of the first page.
  void ShowCalculator();  // what "Редактирование" does: the calculator instead of the panels
  void CalculatorDataUpdate();
  void ButtonCalcClick();  // "Рассчитать"
  CalculatorChoice CurrentCalculatorChoice() const;

  // Printing the visible page's unit sheet and list; the *Pdf forms write a file without a
  // dialog (false with the reason in `error`).
  bool Printeasy(QPagedPaintDevice& device);
  bool Printlist(QPagedPaintDevice& device);
  bool WriteUnitSheetPdf(const QString& path, QString* error = nullptr);
  bool WriteListPdf(const QString& path, QString* error = nullptr);
  void PrintClick();
  void PrintListClick();

  MachineFormMode mode() const { return mode_; }
  QString machineFolder() const { return machineFolder_; }
  MachineSelectionState& state() { return state_; }
  TForm7* optionsWindow() const { return options_; }
  TForm8* liquidWindow() const { return liquid_; }

  // Shared fields.
  QTabWidget* PageControl;
  QComboBox* ComboBoxRef;
  std::array<QCheckBox*, 4> CheckMaker{};  // Bock, Copeland Scroll, Bitzer, Copeland Stream
  QComboBox* ComboBoxLevel;
  QLineEdit* EditTevap;
  QLineEdit* EditTair;
  QLineEdit* EditTcond;
  QLineEdit* EditSuperheat;
  QLineEdit* EditSubcool;
  QLineEdit* EditDuty;
  QCheckBox* CheckMinPrice;  // "По минимальной цене"
  QWidget* RackBox;
  CheckListBox* CheckListRacks;  // "2".."5"
  QWidget* ChillerBox;
  QComboBox* ComboBoxChillerType;
  QCheckBox* CheckUseEvaporating;  // "Использовать температуру кипения"
  QLineEdit* EditTLiquidOut;
  QPushButton* ButtonLiquid;
  QLabel* LabelLiquid;  // liquid, flow, entering temperature and exchanger of the last "Применить"
  QLabel* LabelBitzer;
  QLabel* LabelProgress;
  QProgressBar* ProgressBar;
  // First page.
  QWidget* PanelsBox;
  QPlainTextEdit* MemoProgram;  // unitsel: the description text
  QWidget* CalculatorBox;
  QComboBox* ComboCalcMaker;
  QComboBox* ComboCalcLevel;
  QComboBox* ComboCompressor1;
  QSpinBox* SpinCount1;
  QCheckBox* CheckSecond;  // "Использовать второй компрессор"
  QComboBox* ComboCompressor2;
  QSpinBox* SpinCount2;
  QComboBox* ComboCondenser;
  QSpinBox* SpinCondensers;
  QLabel* LabelCondenser;
  QCheckBox* CheckTcondGiven;  // "Указать температуру конденсации"
  QLineEdit* EditCalcTevap;
  QLineEdit* EditCalcTair;
  QLineEdit* EditCalcTcond;
  QLineEdit* EditCalcSuperheat;
  QLineEdit* EditCalcSubcool;
  QLineEdit* EditCalcCapacity;
  QLineEdit* EditCalcPower;
  QLineEdit* EditCalcHeat;
  QLineEdit* EditCalcCurrent;
  QLabel* LabelOutOfRange;  // "Вне границ диапазона"
  QWidget* CalcPaintBox;
  QMenu* MenuEdit = nullptr;  // "Редактирование" (coolsel only)
  QAction* ActionPrint;
  QAction* ActionPrintList;
  std::optional<CalculatorResult> calcResult;
  Envelope calcEnvelope;

 signals:
  void basketAdd(QString type, QString model, QString price);
  void basketOpen();
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildFields(QWidget* parent);
  void BuildStartPage();
  void BuildKindPage(MachinePage p, const QString& caption);
  void PageChanged(int index);
  void LevelChanged();
  void ChillerTypeChanged();
  void SetEditableFields(MachinePage p);
  void FieldLeft();
  void RerunVisible();
  void ShowResult(MachinePage p);
  void RowClicked(MachinePage p, int row);
  void ListDoubleClick(MachinePage p, int row);
  void ReloadCompressorData();
  const MachineRefTable* RefTable(MachineRef r);
  MachineRef CurrentRef() const;
  std::vector<int> EnabledLevels() const;
  void FillCalcCompressors();
  void ShowCondenserInfo();
  void OpenRegistered(const QString& name, QPointer<QWidget>& window);
  void ShowLoadError(const std::string& error);

  AppContext& app_;
  MachineFormMode mode_;
  QString machineFolder_;
  std::array<MachineKindPage, 4> pages_;
  MachineSelectionState state_;
  std::unique_ptr<TDataModuleMachine1> td_;
  Condenserprop condensers_;
  bool condensersLoaded_ = false;
  std::shared_ptr<const MachineRefTable> calcTable_;
  MachineRef calcTableRef_ = MachineRef::R404A;
  std::vector<CompressorEntry> calcList_;
  bool shown_ = false;
  int updating_ = 0;  // >0 while the program sets fields: no reruns
  double exchangerMargin_ = 0;
  int exchanger_ = kExchangerAll;
  std::unique_ptr<LiquidApply> liquidShown_;  // the last "Применить" of the liquid window
  TForm7* options_ = nullptr;
  TForm8* liquid_ = nullptr;
  QPointer<QWidget> description_, unitListEditor_, compressorEditor_;
};

}  // namespace coolsel::gui
