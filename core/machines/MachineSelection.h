// The selection pass of the machine window (`Tableoperations`) and the data of its detail pages
// (`floodpola`), without any widget: the window reads its fields into MachineSelectionInput,
// holds one MachineSelectionState between passes and only shows what comes back.
//
// Usage:
//   MachineSelectionState state;                       // kept by the window
//   MachineSelectionInput in;                          // read from the page's fields
//   in.page = MachinePage::Units; in.duty = 12; in.tair = 30; in.tevap = -25; ...
//   MachineSelectionResult res;
//   std::string error;
//   if (!Tableoperations(in, root + "KelvoraSelect/", state, res, error)) show(error);
//   UnitDetails d = floodpola(in, root + "KelvoraSelect/", state, res.rows[row].unit, &techData);
//
// Units: C, K, kW, A, EUR. Rows are list rows 0-based (the grid's heading row is not counted);
// units are numbered from 1 as in `agregat`. Capacities, powers, heats and currents are the
// grid's values: rounded to 0.01, empty (nullopt) when the operating point lies outside the
// unit's envelope.
//
// The state keeps the compressor data images (reloaded only when the refrigerant changes or on
// ReloadCompressorData), the loaded units with their option choice flags, and the rating of the
// last pass. A pass reads nothing else between calls; ratings run on worker threads when the
// list is large enough and give the same rows as on one thread.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machines/Agregat.h"
#include "machines/MachineRefTable.h"
#include "shell/DataSources.h"

namespace coolsel {

// The four list pages of the machine window.
enum class MachinePage { Units,
                         Receivers,
                         Racks,
                         Chillers };

// The chiller types of the chillers page, in combo order 0..6: "ЛКМА" ... "ЛКПВ(низкотемпературные)".
const std::array<const char*, 7>& ChillerTypeNames();
// The list kind of a page (chillerType 0..6 only matters on the chillers page).
UnitKind PageKind(MachinePage page, int chillerType);
// True when the page computes the condensing temperature from the ambient (condensing units, the
// first four chiller types); false when the condensing temperature is entered.
bool PageComputesCondensing(MachinePage page, int chillerType);

struct MachineSelectionInput {
  MachinePage page = MachinePage::Units;
  int chillerType = 0;          // 0..6, chillers page
  double duty = 0;              // required capacity, kW; 0 = no proposal
  double tair = 30;             // ambient, C (read where the page computes tc)
  double tcond = 45;            // condensing, C (read where the page takes it as entered)
  double tevap = -25;           // evaporating, C
  bool useEvaporating = false;  // chillers: "Использовать температуру кипения"
  double tLiquidOut = 7;        // chillers without it: leaving liquid temperature, C
  double superheat = 10, subcool = 0;
  std::vector<int> makers{kBock};  // checked makers 1..4, in load order
  std::vector<int> levels{1};      // enabled levels 1..3, in load order
  MachineRef ref = MachineRef::R404A;
  std::string exchanger = "Все";    // chillers
  std::set<int> racks{2, 3, 4, 5};  // racks page: compressor counts kept
  bool minPrice = false;            // "По минимальной цене"
  char decimalSeparator = '.';      // of the shown numbers and of the locale the prices are read in
  int threads = 0;                  // rating workers, 0 = one per core
};

// One list row as the grid shows it, plus what the window and the chart need of it.
struct MachineRow {
  int unit = 0;                                          // unit number in state.units
  std::string name;                                      // cell: name with the option suffix
  std::optional<double> capacity, power, heat, current;  // rounded to 0.01; empty outside the envelope
  double price = 0;                                      // unit price plus chosen options, rounded to 0.01
  std::string priceText;                                 // cell
  double to = 0, tc = 0;                                 // the operating point of the pass
  bool inside = false;
};

struct MachineSelectionResult {
  std::array<std::string, 6> headings;  // "Агрегат" (chillers "Холодильная установка"), "Холод-сть, кВт", ...
  std::vector<MachineRow> rows;         // ascending capacity
  int total = 0;                        // number of units loaded
  std::string totalText;                // "Всего установок:" with the number
  int proposed = -1;                    // row, -1 for none (no duty, or no rows)
  std::string modelLabel;               // name cell of the proposed row ("" for none)
  std::string emptyMessage;             // "Установок с заданными характеристиками нет." when no rows
  bool anyFile = false;                 // a list file of the combination exists (else the result pages are hidden)
  double Fsh = 1, Fsc = 1;
};

// What the window keeps between passes.
class MachineSelectionState {
 public:
  CompressorDataSet data;
  bool dataLoaded = false;
  MachineRef dataRef = MachineRef::R404A;
  agregat units;                                 // the last pass's units; their option flags live here
  std::shared_ptr<const MachineRefTable> table;  // the refrigerant table of the last pass
  MachineRef tableRef = MachineRef::R404A;
  MachineSelectionInput last;  // the input of the last pass

  // LoadAllCompressorData for `ref` into `data` (the window calls it on a page or refrigerant
  // change; a pass calls it when the refrigerant differs from the loaded one).
  bool ReloadCompressorData(const std::string& machineFolder, MachineRef ref, std::string& error);
};

// The selection pass. False with a one-line message for a damaged list, compressor or condenser
// file or a missing refrigerant table; missing lists are skipped. `progress` gets percentages
// 0..100 on the caller's thread; `cancel` stops the rating (the result is then empty).
bool Tableoperations(const MachineSelectionInput& in, const std::string& machineFolder, MachineSelectionState& state,
                     MachineSelectionResult& out, std::string& error,
                     const std::function<void(int percent)>& progress = {},
                     const std::atomic<bool>* cancel = nullptr);

// --- the pieces of the pass ---

// Grid headings of a page.
std::array<std::string, 6> MachineGridHeadings(MachinePage page);

// The proposed row by capacity among rows sorted by ascending capacity (0-based, -1 when duty
// <= 0 or no rows). `capacity` holds every row's rounded capacity, `shown` whether its cell has a
// value. The first row whose capacity is at least the duty (a row equal to the duty is chosen),
// the last row when the duty exceeds every capacity. An empty cell moves the choice down to the
// next row with a value, else up to the nearest earlier one.
int ProposeByCapacity(const std::vector<double>& capacity, const std::vector<bool>& shown, double duty);
// "По минимальной цене": among the shown rows with 0.95·duty < capacity < 1.3·duty, the lowest
// price (the first of equal prices). Without a candidate: the row ProposeByCapacity gives.
int ProposeByMinPrice(const std::vector<double>& capacity, const std::vector<bool>& shown,
                      const std::vector<double>& price, double duty);

// The envelope a unit's operating point is checked against: for a unit with condensers the
// condensing coordinates of vertices 1..3 are 0.
Envelope SelectionEnvelope(const AgrUnit& u);

// With a locale whose decimal separator is not ',', the commas of the loaded price and option
// price texts are replaced by points (the lists store prices with a decimal comma).
void RepairDecimalCommas(agregat& units, char decimalSeparator);
// A price text as a number (0 when it is not one).
double PriceValue(const std::string& text, char decimalSeparator);
// The unit price plus the prices of its chosen options, rounded to 0.01.
double UnitTotalPrice(const AgrUnit& u, char decimalSeparator);

// The name cell: name + "-" + the first character of every chosen option name, in option order.
std::string OptionSuffixName(const AgrUnit& u);
// The options of a unit: option 1 up to the first empty name.
int OptionCount(const AgrUnit& u);

// Rounded to 0.01 (half away from zero).
double Round2(double v);

// --- the detail pages (`floodpola`) ---

struct ChartPoint {
  double x = 0, y = 0;  // pixels
};
struct ChartLine {
  ChartPoint from, to;
  std::string label;  // "20°C"
  ChartPoint labelAt;
};
// The application chart in the paint box's pixels.
struct ApplicationChart {
  double xMin = -80, xMax = 30;         // evaporating temperature range, C
  double yTop = 0;                      // y5 + 5, the top of the vertical grid lines, C
  std::array<ChartPoint, 6> polygon{};  // the envelope, vertices 1..6
  ChartPoint fillSeed;                  // 10 px above vertex 2
  std::vector<ChartLine> gridLines;     // horizontal 10..80 C, then vertical x_min..x_max
  ChartPoint point;                     // operating point (centre of the square)
  double squareSize = 10;
  bool outside = false;  // draw kOutsideText at (40, 40)
  double y5 = 50;        // condensing/ambient coordinate of vertex 5, C
  // x: 35 + (t - xMin)*320/(xMax - xMin); y: 250 - t*200/(y5 - 10).
  double PixelX(double t) const;
  double PixelY(double t) const;
};
inline constexpr const char* kOutsideText = "вне границ диапазона!!!";

// The chart of unit `unit` at its operating point (to, ambient for units with condensers, else tc).
ApplicationChart BuildApplicationChart(const agregat& units, int unit, double to, double ambientOrTc, bool inside);

struct OptionCell {
  std::string name, price, chosen;  // chosen: "выбрана" or ""
};
struct TechDataRow {
  std::string name, value;
};

struct UnitDetails {
  std::string modelLabel;
  std::optional<double> chillerEvaporating;                          // chillers without "Использовать температуру кипения": t_out - delta, whole
  std::optional<double> condensing;                                  // units with condensers: tc at the ambient, rounded to 0.01
  std::string picturePath, drawingPath, scopePath, descriptionPath;  // placeholders when the file is missing
  bool drawingIsPicture = false;                                     // no drawing: the placeholder picture is shown instead
  std::vector<OptionCell> options;
  std::vector<TechDataRow> techData;  // headings "Характеристика", "Значение"
  std::string techDataError;          // the database's message, when it could not be read
  ApplicationChart chart;
};

// The detail pages of the unit in list row `row` of the last pass. Paths are machineFolder +
// the unit's path when that file exists, else the placeholders "images/None.jpg",
// "Complect/Нет.txt", "Textfiles/Нет.txt". Technical data through `td` when given.
UnitDetails floodpola(const MachineSelectionInput& in, const std::string& machineFolder,
                      const MachineSelectionState& state, const MachineRow& row, TDataModuleMachine1* td);

// The technical-data rows: field names and values from field index 1 on; empty values when the
// unit has no record.
std::vector<TechDataRow> TechDataRows(const std::vector<std::string>& fieldNames,
                                      const std::optional<std::vector<DbValue>>& record);

// --- the options window ---

// "OK": the check marks become the choice flags of every loaded unit of the same level and
// maker as unit `current`.
void ApplyOptionChoice(agregat& units, int current, const std::vector<bool>& checked);
// "убрать все опции": every choice flag of every unit cleared.
void ClearOptionChoice(agregat& units);

}  // namespace coolsel
