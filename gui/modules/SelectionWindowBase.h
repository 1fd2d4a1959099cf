// What every coil selection window has besides its own fields: number fields read and written in
// the window's formats, the result grid with "<" and ">" and the name of the current result, the
// technical table, the drawing tab and the dialogs that tests replace. The class is implemented
// by concern: SelectionWindowBase.cpp (numbers, grid, tables), SelectionRun.cpp (the run),
// SelectionConditions.cpp (the selection tab), SelectionConfig.cpp (the configuration tab); its
// controls are in SelectionControls.h, its records in SelectionFields.h.
// A family window derives from SelectionWindowBase, builds its own tabs into PageControl and
// implements ShowResult.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

#include "engines/FanCatalogue.h"
#include "engines/FanCoil.h"
#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionControls.h"
#include "gui/modules/SelectionFields.h"
#include "gui/shell/WindowRegistry.h"
#include "modules/SelectionCommon.h"
#include "modules/SelectionSkeleton.h"
#include "modules/StandardRatings.h"
#include "numerics/BinaryIO.h"
#include "numerics/Lang.h"
#include "numerics/UnitUtil.h"
#include "properties/Liquid.h"

class QAction;
class QButtonGroup;
class QMenu;
class QLayout;
class QGridLayout;
class QThread;
class QVBoxLayout;
class QRadioButton;
class QTabWidget;
class QPdfDocument;
class QPdfView;

namespace coolsel::gui {

class SelectionWindowBase : public QMainWindow {
  Q_OBJECT
 public:
  explicit SelectionWindowBase(AppContext& app, QWidget* parent = nullptr);
  // Stops a selection still running and waits for its worker.
  ~SelectionWindowBase() override;

  // "Подбор" rates on a worker thread: the window stays live, the progress bar follows the
  // designs and "Стоп" ends the run with the previous results kept.
  bool Running() const { return runThread_ != nullptr; }
  void ButtonStopClick();
  // Threads of the ratings; 0: one per core.
  int SelectionThreads = 0;

  // Dialogs, replaceable so tests do not block on them. An empty result means cancelled.
  std::function<QString(const QString& dir, const QString& filter)> askOpenFile;
  std::function<QString(const QString& dir, const QString& filter, const QString& suffix)> askSaveFile;
  // An input box: `text` comes with the proposal and goes back with the answer; false: cancelled.
  std::function<bool(const QString& caption, const QString& prompt, QString& text)> askText;

  // "Открыть список" and "Сохранить список" with the family's list files (UseListFiles): the
  // dialogs in its folder; a cancelled dialog does nothing, a failed read or write is shown.
  void NFileOpenClick();
  void NFileSaveAsClick();
  // "Русский" (0) and "English" (1): the program's language table and every caption.
  virtual void SetLanguage(int lang);
  // The captions that follow the language table.
  virtual void FillCaptions() {}

  // A type panel clicked (0 flat, 1 V-shaped) and the type list clicked: the list and the panels
  // kept alike, and the conditions followed.
  void TypePanelClick(int type);
  void CheckListBoxTypesClickCheck();

  // Number texts in the locale's decimal separator.
  static char DecimalSep();
  static std::optional<double> NumOpt(const QString& text);
  static double Num(const QString& text) { return NumOpt(text).value_or(0); }
  static QString Fixed(double v, int digits, int precision = 7);
  static QString General(double v);
  static QString Q(const std::string& s) { return QString::fromStdString(s); }

  // Fields that must hold a number (or a whole number): false and the conversion message when
  // they do not.
  bool RequiredNumber(QLineEdit* field, double& out);
  bool RequiredInteger(QLineEdit* field, int& out);

  // The result grid: the grid row shown (0-based) and moving it by one.
  void SelectResultRow(int row);
  void ButtonPrevClick() { MoveResult(-1); }
  void ButtonNextClick() { MoveResult(1); }
  // The file the drawing tab shows (absolute path).
  QString drawingPath() const { return drawingPath_; }

  QTabWidget* PageControl;
  QTableWidget* StringGridList;
  QPushButton* ButtonPrev;
  QPushButton* ButtonNext;
  QLabel* Label67;  // name of the current result
  QProgressBar* ProgressBar1;
  QPushButton* ButtonStop;
  QWidget* TabTech;
  QTableWidget* StringGridTechChar;
  QWidget* TabDrawing;
  QPdfView* WebBrowser1;
  // The menus every family has (BuildFileMenu, BuildEditMenu, BuildLanguageMenu); a family
  // without one of them leaves its entries empty.
  QMenu* NFile = nullptr;
  QAction* FailClose = nullptr;
  QAction* NFileOpen = nullptr;
  QAction* NFileSaveAs = nullptr;
  QMenu* NLanguage = nullptr;
  QAction* NRussian = nullptr;
  QAction* NEnglish = nullptr;
  QMenu* NEdit = nullptr;
  QAction* EditLiqProperty = nullptr;
  QAction* EditFuns = nullptr;
  QAction* NPrintItem = nullptr;

 protected:
  // A number field that puts the locale's separator in place of a foreign one when left.
  QLineEdit* NumberEdit(const QString& text);
  // A whole-number field: leaving it rounds the text (halves to even; 0 for text that is not a
  // number). With an up-down pair beside it when `box` is given, stepping within
  // minimum…maximum; `stepped` runs after each step of the pair.
  QLineEdit* IntegerEdit(const QString& text, QWidget** box = nullptr, int minimum = 0, int maximum = INT_MAX,
                         std::function<void()> stepped = {});
  // A condition or filter field: every change runs ChangeInputs, and with `runsChangeOnLeave`
  // leaving it does too.
  QLineEdit* ConditionEdit(const QString& text, bool runsChangeOnLeave = false);
  // Number fields read into the conditions: each field's number (0 for text that is not one)
  // times `times`, divided by `by`.
  struct NumberField {
    double* value;
    const QLineEdit* field;
    double times = 1, by = 1;
  };
  static void ReadNumbers(std::initializer_list<NumberField> fields) {
    for (const NumberField& f : fields) *f.value = Num(f.field->text()) * f.times / f.by;
  }
  // The default text of a field with a decimal fraction, in the locale's separator.
  static QString Dec(const char* text);

  // A showing (not a return from minimised) runs Showing: the family reads its catalogues afresh
  // and puts its conditions in order.
  void showEvent(QShowEvent* event) override;
  virtual void Showing() {}

  // Shows the result of grid row `row` (0-based): technical table and drawing.
  virtual void ShowResult(int row) = 0;
  void MoveResult(int delta);

  // The table's lines from grid row 1 on; the heading row carries "Параметр" and "Значение".
  void FillTechTable(const TTechar& table, int rows);
  // Points the drawing tab at `path`, or at `fallback` when `path` is empty.
  void ShowDrawing(const QString& path, const QString& fallback);
  // A result shown: its technical table with the design at the standard conditions below the
  // table's own lines, and its drawing `link` (below `folder` of the data folder; none: `fallback`).
  void ShowRatedResult(TTechar table, StandardFamily family, const StandardRating& standard, const QString& folder,
                       const std::string& link, const QString& fallback);
  // The technical grid's lines as it shows them (below its heading row), for printing.
  TTechar ShownTechTable() const;
  // Column widths of the result grid kept in their first proportions on resize.
  void KeepResultColumnProportions();
  // The result grid's columns with these headings: each column starts as wide as its heading
  // needs on two lines (the first at least `firstWidth`, the others 60), and on resize keeps those
  // proportions but never gets narrower than a piece of its heading.
  void SetResultHeadings(const QStringList& headings, int firstWidth);

  // A selection run. `work` runs on a worker thread with a progress report (done, total) and the
  // stop flag, touching only what it was handed; `finish` runs on the window's thread after it
  // ended, stopped or not. The progress bar starts at 0 and follows the report. While it runs,
  // SetRunning(true) has locked what the family says.
  using RunWork = std::function<void(const std::function<void(int, int)>& progress, const std::atomic<bool>& cancel)>;
  void StartRun(RunWork work, std::function<void(bool cancelled)> finish);
  // Called with true when a run starts and false when it ended: the conditions, "Подбор" and the
  // configuration tab (the list and the configured design stay as they are until the run has
  // written its results) are locked meanwhile; the family locks its menus besides.
  virtual void SetRunning(bool running);
  // Ends a running selection and waits for its worker (the families call it first in their
  // destructors, before their own fields go).
  void StopRunAndWait();

  // The family's pages in their order: selection, configuration, the technical table, the drawing
  // and `extra` if any; the window and every page in the form's colour.
  void PlacePages(QWidget* select, const QString& selectTitle, QWidget* config, const QString& configTitle,
                  QWidget* extra = nullptr, const QString& extraTitle = {});
  // The family's window built in this order: named `name`, its selection page made (`select`) and
  // filled (BuildSelectionPage), its configuration page likewise, both placed first under their
  // titles, then its menus.
  void BuildFamily(const QString& name, QWidget*& select, const QString& selectTitle, QWidget*& config,
                   const QString& configTitle);
  virtual void BuildSelectionPage() {}
  virtual void BuildConfigPage() {}
  virtual void BuildFamilyMenus() {}

  // The family's list files: the dialogs' folder (below the data folder), the open and save
  // filters, the suffix a saved name gets when it has none, and the list read from or written to
  // a path (false and the message when the write failed).
  struct ListFiles {
    QString folder, openFilter, saveFilter, suffix;
    std::function<void(const QString& path)> open;
    std::function<bool(const std::string& path, std::string& error)> save;
  };
  void UseListFiles(ListFiles files) { listFiles_ = std::move(files); }
  // The "Файл" menu: "Закрыть", "Открыть список" (locked while a run goes on) and "Сохранить
  // список", with these captions (empty: the family's language table fills them).
  void BuildFileMenu(const QString& file, const QString& close, const QString& open, const QString& save);
  // The "Редактировать" menu (hints shown) with the entries that open the liquid and the fan
  // editors where the family has them (a caption, maybe empty, for each it has).
  void BuildEditMenu(const QString& title, std::optional<QString> liquids, std::optional<QString> fans);
  QPointer<QWidget> liquids_, fans_, editor_;
  // The end of a family's construction: the start list opened (`startList`, below the data
  // folder), every check list ticked, the input state shown and the window sized; from here on a
  // change of the conditions runs ChangeInputs.
  void FinishBuilding(const QString& startList, QSize size);
  // True while the family builds its window (ChangeInputs waits for the end).
  bool building_ = true;
  // True while FollowInputs runs.
  bool following_ = false;
  // The captions of the file and edit menus and of "Печать" from a language table.
  void FillMenuCaptions(const TLanguageTable& t);
  // What every family takes from a language table: the window's title, the menus with the list
  // editor's entry, the air rows (title, temperature, altitude, humidity) and "Подбор".
  void FillFamilyCaptions(const TLanguageTable& t, const std::string& title, QAction* listEntry,
                          const std::string& listCaption, const std::array<QLabel*, 4>& ambient);
  // The "Язык (Language)" menu: "Русский" and "English" run SetLanguage.
  void BuildLanguageMenu();

  // One editor of each kind for the program, opened by its registry name: shown again rather
  // than opened twice.
  void OpenWindow(const QString& name, QPointer<QWidget>& window);

  // --- The liquid and the fans ---
  // The family's catalogues and the liquid and fan objects of its conditions, with the combos
  // and the concentration field that show them.
  void UseCatalogues(ModuleCatalogues& c, TLiquid& liquid, TFan& fan, QComboBox* liquidCombo, QLabel* percentLabel,
                     QLineEdit* percent, QComboBox* fanCombo);
  // At every showing: the liquids and fans read afresh, the first liquid chosen, no fan chosen
  // (the fan combo keeps its text). A family without a liquid combo reads the fans alone.
  void LoadCatalogues();
  // The chosen liquid into the conditions' TLiquid; the concentration shown for solutions only.
  void ApplyLiquid();
  // A liquid chosen in its combo: applied, named in the hint, and the conditions follow.
  void LiquidComboChange();
  void ApplyFan();
  // The liquid chosen (none without a catalogue).
  const liq* ChosenLiquid() const;
  // Shows the model's messages, then what the liquid had to say since the last time.
  void FlushMessages(const std::vector<std::string>& modelMessages = {});
  // The conditions changed: the family's derived quantity and filters follow.
  virtual void ChangeInputs() = 0;
  // The configured design (none yet).
  virtual FanCoilProperty* CurrentDesign() = 0;

  // --- The selection tab ---
  // Each builder hands its controls to the members `names` gives (Bind), so a family names the
  // shared controls in one table.
  // The air and liquid conditions, the outlet derived; the liquid group and the liquid combo run
  // their handlers.
  ConditionFields BuildConditions(QWidget* tab, const ConditionDefaults& d, const ConditionNames& names = {});
  // The filters with the family's delivery choices and default, the highest sound level and the
  // captions around the noise fields (before the distance, between, after the level).
  FilterFields BuildFilters(QWidget* tab, const QStringList& delivery, int deliveryDefault, const char* noiseMax,
                            const std::array<const char*, 3>& noiseCaptions, const FilterNames& names = {});
  // Check lists side by side, each under its title.
  QGridLayout* CheckListColumns(QWidget* tab, const std::vector<std::pair<const char*, CheckListBox*>>& lists);
  // The filters all families read the same way, from their fields (an empty value for a field
  // that is not a number), with the required duty of `duty` and the ticked supplies of `supply`;
  // for a family with the two type panels the ticked types and the short delivery as well.
  template <class Filters>
  void ReadCommonFilters(Filters& f, const QLineEdit* duty, const CheckListBox* supply) const {
    f.DP = NumOpt(filters_.DP->text());
    f.Distance = NumOpt(filters_.Distance->text());
    f.NoiseMax = NumOpt(filters_.NoiseMax->text());
    f.DutykW = NumOpt(duty->text());
    f.MinPercent = NumOpt(filters_.MinPercent->text());
    f.MaxPercent = NumOpt(filters_.MaxPercent->text());
    f.Supplies.clear();
    for (int i = 0; i < supply->count(); ++i)
      if (supply->checked(i)) f.Supplies.push_back(supply->item(i)->text().toStdString());
    f.RangeOnly = filters_.Range->itemIndex() == 1;
    f.MinPrice = filters_.MinPrice->isChecked();
    if constexpr (requires { f.VShaped; }) {
      f.Flat = typeList_->checked(0);
      f.VShaped = typeList_->checked(1);
      f.ShortDelivery = filters_.Delivery->itemIndex() == 0;
    }
  }
  // The ticks of a check list into a record's flags, item by item.
  template <std::size_t N>
  static void ReadChecks(std::array<bool, N>& flags, const CheckListBox* list) {
    for (std::size_t i = 0; i < N; ++i) flags[i] = list->checked(int(i));
  }
  // The air and liquid conditions as the tab shows them: the air, altitude, humidity and liquid
  // inlet into `in`; the outlet, the flow (m³/h to m³/s) and, where given, the duty (kW to W) into
  // the family's own fields.
  void ReadLiquidConditions(LiquidCoilConditions& in, double& tout, double& flow, double* duty) const;
  // The concentration as typed; a changed one clears what the liquid had worked out.
  void ReadConcentration(LiquidCoilConditions& in, TLiquid& liquid) const;
  // A liquid family's conditions record from the tab: the air and liquid conditions (the flow
  // into `flow`), the block and header sizes (false, with the message, when one is not a number)
  // and the concentration.
  template <class Inputs>
  bool ReadLiquidFamilyInputs(Inputs& in, double& flow, Geometry& block) {
    ReadLiquidConditions(in, in.TLiqOut, flow, &in.Duty);
    if (!ReadCoilBlock(block, in.CollDiam, in.NozzleDiam, in.Inlets)) return false;
    ReadConcentration(in, in.Liquid);
    return true;
  }
  // What "Подбор" reads before its checks: the required duty in kW, the conditions (the duty in W
  // too where `duty` is given) and the concentration as typed.
  template <class Inputs>
  void ReadMainLiquidInputs(Inputs& in, double& flow, double* duty) const {
    in.DutykW = Num(conditions_.Fields[3]->text());
    ReadLiquidConditions(in, in.TLiqOut, flow, duty);
    in.Concentration = Num(conditions_.Percent->text());
  }
  // The conditions followed: the input state shown, the fields read and, when they hold numbers,
  // `follow` run. What `follow` writes into the fields comes back through their change handlers
  // and is let pass.
  void FollowInputs(const std::function<void()>& follow);
  // The quantity derived from the other three, and its field.
  LiquidDerived Derived() const;
  QLineEdit* DerivedField(LiquidDerived which) const { return conditions_.Fields[std::size_t(which)]; }
  // A radio button clicked: the other fields free, the conditions followed, its field locked.
  void DerivedClick(LiquidDerived which);
  // The family's conditions record filled from the fields; false when a field that must hold a
  // number does not.
  virtual bool ReadInputData() = 0;
  // "Подбор".
  virtual void chooseClick() = 0;
  // What "Подбор" reads before its checks (a liquid family).
  virtual void ReadMainInputs() {}
  // "Подбор" of a liquid family: unless a run goes on, the main inputs read, the checks
  // `check(inputs, derived, liquid, sep)` shown, and when they pass the selection started with
  // `filters()` (StartSelection).
  template <class Module, class Check, class FiltersFn, class RunFn, class RowsFn>
  void ChooseLiquidFamily(Module& m, Check check, FiltersFn filters, RunFn run, RowsFn rows) {
    if (Running()) return;
    ReadMainInputs();
    if (!PassesChecks(check(m.Inputs, Derived(), m.Inputs.Liquid, DecimalSep()))) return;
    StartSelection(m, filters(), run, rows);
  }
  // Its frame: on the left the conditions and filters (BuildConditions, BuildFilters, then the
  // family's `extra` filters and its check `lists`) in a box that a run locks, `choose`
  // ("Подбор") with "Стоп" and the progress bar, `leftWidth` pixels wide; on the right PanelsBox
  // (made and filled by the family) before a run, the navigation and the result grid after it.
  void BuildSelectionFrame(QWidget* tab, QLayout* extra, QLayout* lists, QPushButton* choose, int leftWidth);
  // The same frame around a ConditionsBox the family built itself.
  void PlaceSelectionFrame(QWidget* tab, QPushButton* choose, int leftWidth);
  QWidget* ConditionsBox = nullptr;
  // The two states:
  // Input: the picture panels; results: the grid, "<", ">" and the current name, and the
  // technical and drawing tabs.
  void ShowInputState();
  void ShowResultsState();
  void ShowStateTable(bool results);
  // What the family shows or hides with the results besides (its print menu).
  virtual void ResultsShown(bool) {}
  QWidget* PanelsBox = nullptr;
  // The family's table of what the states and a run touch besides: the widgets shown only in the
  // input state (its picture panels), the menu entries shown only with results (its print entry),
  // and the menu entries and widgets a run locks (its list and refrigerant choices).
  std::vector<QWidget*> InputOnly;
  std::vector<QAction*> ResultsOnly;
  std::vector<QAction*> RunLockedActions;
  std::vector<QWidget*> RunLockedWidgets;
  // A menu entry that opens the registered window `name` (one for the program); in a build without
  // that window the entry stays off with `missing` as its hint, else a run locks it.
  QAction* EditorEntry(QMenu* menu, const QString& caption, const QString& name, QPointer<QWidget>& window,
                       const QString& missing);
  // At a showing: the catalogues read afresh and the grid's columns headed by `headings`.
  template <class Headings>
  void ReloadForShowing(const Headings& headings, int firstWidth) {
    LoadCatalogues();
    QStringList texts;
    for (const char* h : headings) texts << QString::fromUtf8(h);
    SetResultHeadings(texts, firstWidth);
    StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  }
  // Makes PanelsBox with the two type panels side by side, both chosen, standing for the two items
  // of `types` and shown in the input state only; a click on a panel runs TypePanelClick.
  TypePanels BuildTypePanels(QWidget* tab, CheckListBox* types, const TypePanelNames& names = {});
  // The end of a selection page with the two type panels: "Подбор" (named by `choose`), the panels
  // standing for the items of `types`, and the frame around the conditions and `lists`.
  void FinishTypePanelPage(QWidget* tab, QLayout* lists, CheckListBox* types, const TypePanelNames& panels,
                           QPushButton** choose, int leftWidth);
  // One check list of the selection tab: its title, its items (all ticked), the member that names
  // it, and what a click on it runs (none: ChangeInputs).
  struct CheckListRow {
    const char* title;
    QStringList items;
    CheckListBox** name;
    std::function<void()> clicked = {};
  };
  // The family's check lists side by side, each under its title, built and named from `rows`.
  QGridLayout* BuildCheckLists(QWidget* tab, const std::vector<CheckListRow>& rows);
  // Every item of every list built so ticked, silently.
  void CheckAllLists();

  // --- The configuration tab ---
  // A family's own result field: its caption, the member that names it and, where the family
  // needs it, the member that names the caption's label.
  struct ResultRow {
    const char* caption;
    QLineEdit** field;
    QLabel** label = nullptr;
  };
  // Read-only fields made from `rows`, named, and placed with their captions (labels of
  // `captions`) under what `grid` holds.
  void AddResultRows(QGridLayout* grid, QWidget* captions, const std::vector<ResultRow>& rows);
  // What the configuration tab's list and buttons run: an entry chosen in the list, "Расчет",
  // "Сохранить" and the working and customer sheets.
  struct ConfigActions {
    std::function<void(int)> choose;
    std::function<void()> calc, save, printWorking, printCustomer;
  };
  void ConnectConfigActions(const ConfigActions& a);
  CoilConfigFields BuildCoilConfig(QWidget* tab, const CoilConfigDefaults& d, const CoilConfigNames& names = {});
  // The block, header sizes and inlets as the tab shows them; false (and the conversion message)
  // when a header size or the inlets are not numbers.
  bool ReadCoilBlock(Geometry& g, double& collDiam, double& nozzleDiam, int32_t& inlets);
  // The fields of design `d` shown on the tab (the fan chosen by its name).
  void ShowCoilDesign(const LiquidCoilProperty& d);
  // The same without the header sizes, for any fan coil (the condenser's headers are its own).
  void ShowFanCoilDesign(const FanCoilProperty& d);
  // "Тип расхода": the fan fields only for "Вентиляторы".
  void AirFlowTypeClick();
  // The configuration as the tab shows it; false when the coil or fan count is not a number.
  template <class Configuration>
  bool ReadCoilConfiguration(Configuration& c) {
    const CoilConfigFields& f = config_;
    if (!RequiredInteger(f.CoilCount, c.CoilNumber)) return false;
    c.Price = Num(f.Price->text());
    c.Fans = f.AirFlowType->itemIndex() == 1;
    if (c.Fans) {
      c.Fan = fan_->Properties;
      if (!RequiredInteger(f.FanCount, c.FanCount)) return false;
    } else {
      c.AirFlow_m3h = Num(f.AirFlow->text());
    }
    c.MassFanCoil = Num(f.MassFanCoil->text());
    c.MassFull = Num(f.MassFull->text());
    c.NoiseLevel = Num(f.Noise->text());
    c.Dimensions = f.Dimensions->text().toStdString();
    c.Connections = f.Connections->text().toStdString();
    return true;
  }
  // "Расчет" of a liquid family after its design was built: `rate(design, inputs, liquid, derived,
  // power, sep)` with the input power typed on the tab, the rated air flow shown (m³/h) and the
  // model's messages; the rating.
  template <class Module, class RateFn>
  auto RateLiquidDesign(Module& m, RateFn rate) {
    const auto r = rate(*m.Current(), m.Inputs, m.Inputs.Liquid, Derived(), Num(config_.Power->text()), DecimalSep());
    config_.AirFlow->setText(Fixed(r.AirFlow * 3600, 0));
    FlushMessages(r.Messages);
    return r;
  }
  // After a single rating: the capacity and the liquid outlet in the result fields (the capacity
  // with `outletDigits` decimals when the outlet is derived, else 1), and the derived quantity's
  // rated value in its field, whose change handler puts the balance with the required duty back
  // at once (the result fields keep the rating); the model's complaint, if any.
  void ShowSingleCapacity(const SingleCapacity& r, LiquidDerived which, int outletDigits);
  // After a single rating: the pressure drops, Reynolds number, mean liquid properties, input
  // power, mass, dimensions, price, volume, surface and, for fans, the sound level.
  template <class Details>
  void ShowCoilDetails(const Details& det, const LiquidCoilProperty& d) {
    const CoilConfigFields& f = config_;
    f.DpLiq->setText(Fixed(det.LPD / 1000, 1));
    f.DpHead->setText(Fixed(det.HPD / 1000, 1));
    f.DpAir->setText(Fixed(det.APD, 1));
    f.TAirOut->setText(Fixed(d.tairoutlet, 1));
    f.Reynolds->setText(Fixed(det.Reynolds, 0, 8));
    f.Density->setText(Fixed(det.Density, 1));
    f.HeatCapacity->setText(Fixed(det.HeatCapacity, 1));
    f.DinVisc->setText(Fixed(det.DinVisc_cP, 3));
    f.ThermoCond->setText(Fixed(det.ThermoCond, 3));
    f.Power->setText(General(d.CoilPower));
    f.MassFanCoil->setText(Fixed(det.Mass, 0));
    f.Dimensions->setText(Q(d.Dimentions));
    f.Price->setText(Fixed(d.Price, 2, 8));
    f.Volume->setText(Fixed(det.Volume_l, 1));
    f.Surface->setText(Fixed(det.Area, 1));
    if (det.FanNoise) f.Noise->setText(QString::number(static_cast<long long>(*det.FanNoise)));
  }

  // --- The list ---
  // Entry `k` of the list chosen on the configuration tab: it becomes the configured design, named
  // in the list's hint. A copy of it for the fields (they may write into the entry); none for an
  // index outside the list.
  template <class Module>
  auto ChooseListEntry(Module& m, int k) -> std::optional<std::decay_t<decltype(m.List[0])>> {
    if (k < 0 || k >= int(m.List.size())) return std::nullopt;
    config_.List->setToolTip(config_.List->itemText(k));
    m.CurrentIndex = k;
    m.HasCurrent = true;
    return m.List[std::size_t(k)];
  }
  template <class Module>
  void FillListCombo(Module& m) {
    config_.List->clear();
    for (const auto& d : m.List) config_.List->addItem(Q(d.Name));
    config_.List->setCurrentIndex(-1);
  }
  // "Открыть список" and the start list: `read(path, list, error)` as the list readers do it.
  template <class Module, class Read>
  void OpenList(Module& m, const QString& path, Read read) {
    decltype(m.List) list;
    std::string error;
    if (read(path.toStdString(), list, error) == ReadStatus::Failed) {
      ShowMessage(this, Q(error), MsgKind::Error);
      return;
    }
    m.ReplaceList(std::move(list));
    FillListCombo(m);
  }
  // "Сохранить": the configured design (already built) into the list. No entry chosen: asked
  // for a name (`captionNew`, proposal `namePrefix` + n + 1) and appended. An entry chosen: "Yes"
  // replaces it under its name, keeping what the tab does not show (`keep(design, old)`), "No"
  // appends as above with `captionOther`. `power` is the input power typed on the tab.
  template <class Module, class Keep, class Prepare>
  void StoreConfigured(Module& m, double power, const QString& namePrefix, const QString& captionNew,
                       const QString& captionOther, Keep keep, Prepare prepareNew) {
    const int n = int(m.List.size());
    const int selected = config_.List->currentIndex();
    auto append = [&](const QString& caption, bool selectIt) {
      QString name = namePrefix + QString::number(n + 1);
      if (!askText(caption, QStringLiteral("имя"), name)) return;
      auto d = m.CurrentOwn;
      d.Name = CutTo100(name.toStdString());
      d.CoilPower = power;
      prepareNew(d, selected >= 0 && selected < n ? &m.List[std::size_t(selected)] : nullptr);
      m.List.push_back(std::move(d));
      m.CurrentIndex = n;
      config_.List->addItem(Q(m.List.back().Name));
      if (selectIt) config_.List->setCurrentIndex(n);
    };
    if (selected < 0 || selected >= n) {
      append(captionNew, false);
      return;
    }
    const auto answer = Ask(this, QStringLiteral("Сохранить текущий (Yes) или добавить новый (No)?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
      append(captionOther, true);
    } else if (answer == QMessageBox::Yes) {
      auto d = keep(m.CurrentOwn, m.List[std::size_t(selected)]);
      d.Name = CutTo100(config_.List->currentText().toStdString());
      d.CoilPower = power;
      m.List[std::size_t(selected)] = std::move(d);
      m.CurrentIndex = selected;
    }
  }

  // --- The selection run ---
  // The checks of "Подбор": their message shown; false when they failed, and then (where the
  // family has a liquid) what the liquid had to say.
  bool PassesChecks(const InputChecks& checks, bool flush = true);
  // "Подбор" after its checks passed: `run(list, in, liquid, filters, sep, progress, threads,
  // cancel)` on copies of the list and the conditions on a worker thread. When it completes the
  // results go back into the list (unless another window replaced it meanwhile), the grid shows
  // `rows(list, run, filters, sep)`, the proposed row is chosen and the results are shown; a
  // stopped run leaves everything as it was.
  template <class Module, class Filters, class RunFn, class RowsFn>
  void StartSelection(Module& m, Filters f, RunFn run, RowsFn rows) {
    struct Job {
      decltype(m.List) list;
      decltype(m.Inputs) in;
      Filters f;
      char sep = ',';
      int threads = 0;
      int generation = 0;
      decltype(m.Run) run;
      std::vector<std::string> liquidMessages;
    };
    auto job = std::make_shared<Job>();
    job->list = m.List;
    job->in = m.Inputs;
    // A family without a liquid (the condenser) has `run(list, in, filters, sep, progress,
    // threads, cancel)`.
    constexpr bool liquid = requires { job->in.Liquid; };
    if constexpr (liquid)
      job->in.Liquid.Messages = [j = job.get()](const std::string& text) {
        if (std::find(j->liquidMessages.begin(), j->liquidMessages.end(), text) == j->liquidMessages.end())
          j->liquidMessages.push_back(text);
      };
    job->f = std::move(f);
    job->sep = DecimalSep();
    job->threads = SelectionThreads;
    job->generation = m.ListGeneration;
    StartRun(
        [job, run](const std::function<void(int, int)>& progress, const std::atomic<bool>& cancel) {
          if constexpr (liquid)
            job->run = run(job->list, job->in, job->in.Liquid, job->f, job->sep, progress, job->threads, &cancel);
          else
            job->run = run(job->list, job->in, job->f, job->sep, progress, job->threads, &cancel);
        },
        [this, &m, job, rows](bool stopped) {
          Job& j = *job;
          // "Стоп" clicked after the workers ended but before the results reached the window
          // drops them as well: a stopped run always leaves the previous results.
          if (stopped || j.run.Cancelled) return;
          if (j.generation != m.ListGeneration || j.list.size() != m.List.size()) {
            ProgressBar1->setValue(0);
            ShowMessage(this, QStringLiteral("Список заменен во время подбора; запустите подбор снова"));
            return;
          }
          for (const std::string& text : j.liquidMessages) m.Note(text);
          for (std::size_t i = 0; i < j.list.size(); ++i) m.List[i] = std::move(j.list[i]);
          m.Run = std::move(j.run);
          m.RunGeneration = m.ListGeneration;
          ProgressBar1->setValue(100);
          FlushMessages(m.Run.Messages);
          ShowRows(rows(m.List, m.Run, j.f, DecimalSep()), m.Run.DefaultRow);
        });
  }
  // The design grid row `row` shows (the name label follows it); none when the rows belong to a
  // list since replaced.
  template <class Module>
  auto* ResultDesign(Module& m, int row) {
    decltype(&m.List[0]) d = nullptr;
    if (m.RunGeneration != m.ListGeneration || row < 0 || row >= StringGridList->rowCount()) return d;
    const int pos = m.Run.Position(row);
    if (pos < 0 || pos >= int(m.List.size())) return d;
    const QTableWidgetItem* name = StringGridList->item(row, 0);
    Label67->setText(name ? name->text() : QString());
    return &m.List[std::size_t(pos)];
  }
  // The condition texts of the technical table, as typed, and the chosen liquid.
  template <class Texts>
  void FillTableTexts(Texts& t, const QLineEdit* height, const QLineEdit* humidity) const {
    t.Height = height->text().toStdString();
    t.Humidity = humidity->text().toStdString();
    t.Concentration = percent_->text().toStdString();
    if (const liq* l = ChosenLiquid()) {
      t.LiquidName = l->Name;
      t.Solution = l->atribute == kLiqSolution;
    }
  }
  // What the sheets print besides the design: the conditions, the configuration fields as they
  // stand, the number format and, for a liquid family, the derived quantity and the liquid as its
  // combo names it.
  template <class Sheet, class Module>
  void FillSheetTexts(Sheet& data, const Module& m) const {
    data.Inputs = m.Inputs;
    if constexpr (requires { data.Derived; }) {
      data.Derived = Derived();
      data.LiquidName = liquidCombo_->currentText().toStdString();
      const liq* l = ChosenLiquid();
      data.Solution = l && l->atribute == kLiqSolution;
    }
    data.NoiseText = config_.Noise->text().toStdString();
    data.DimensionsText = config_.Dimensions->text().toStdString();
    data.TotalMassText = config_.MassFull->text().toStdString();
    data.ConnectionsText = config_.Connections->text().toStdString();
    data.Sep = DecimalSep();
  }
  // A liquid family's result: the design grid row `row` shows, its technical table `table(design,
  // texts)` (the condition texts as typed) with its rating at the standard conditions below and
  // its drawing (ShowRatedResult), then what the liquid had to say.
  template <class Texts, class Module, class TableFn, class StandardFn>
  void ShowLiquidResult(Module& m, int row, TableFn table, StandardFn standard, StandardFamily family,
                        const QString& folder, const QString& fallback) {
    auto* d = ResultDesign(m, row);
    if (!d) return;
    Texts texts;
    FillTableTexts(texts, conditions_.Height, conditions_.Humidity);
    const TTechar t = table(*d, texts);
    ShowRatedResult(t, family, standard(*d), folder, d->DrawingLink, fallback);
    FlushMessages();
  }
  // The grid's rows, the proposed row chosen, the results shown.
  template <class Rows>
  void ShowRows(const Rows& rows, int defaultRow) {
    StringGridList->clearContents();
    StringGridList->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
      for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c)
        StringGridList->setItem(r, c, new QTableWidgetItem(Q(rows[std::size_t(r)][std::size_t(c)])));
    if (!rows.empty()) {
      Label67->show();
      ButtonPrev->show();
      ButtonNext->show();
      SelectResultRow(defaultRow);
    }
    ShowResultsState();
  }

  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& app_;
  intmass st1ColWidths;
  CoilConfigFields config_{};
  QWidget* configTab_ = nullptr;
  QPushButton* choose_ = nullptr;
  ConditionFields conditions_{};
  FilterFields filters_{};

 private:
  QPdfDocument* drawing_;
  QLabel* drawingMissing_;
  QString drawingPath_;
  WrapHeaderView* gridHeader_;
  QStringList headings_;
  QThread* runThread_ = nullptr;
  std::shared_ptr<std::atomic<bool>> cancel_;
  ModuleCatalogues* catalogues_ = nullptr;
  TLiquid* liquid_ = nullptr;
  TFan* fan_ = nullptr;
  QComboBox* liquidCombo_ = nullptr;
  QLabel* percentLabel_ = nullptr;
  QLineEdit* percent_ = nullptr;
  QComboBox* fanCombo_ = nullptr;
  ListFiles listFiles_;
  TypePanels typePanels_{};
  CheckListBox* typeList_ = nullptr;
  std::vector<CheckListBox*> checkLists_;
};

}  // namespace coolsel::gui
