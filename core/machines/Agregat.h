// Refrigeration units ("агрегаты"): the compressor data they refer to, the unit lists they are
// loaded from, their ratings and the balance of compressors against the air-cooled condenser;
// and the single-compressor calculator of the machine window's first page.
//
// Usage:
//   CompressorDataSet data;
//   LoadAllCompressorData(root + "KelvoraSelect/", MachineRef::R404A, data, error);
//   agregat units;
//   LoadUnitLists({UnitKind::Out, {1, 2, 3}, {1, 2, 3, 4}, MachineRef::R404A}, folder, data, units, error);
//   units.conditions = {...};  // refrigerant, superheat, subcooling, F_sh, F_sc, the MachineRefTable
//   double tc = units.condensatetemp(1, 30, -25);
//
// Units: C, K, kW, A. Units are numbered from 1. A rating reads only the unit, its compressor
// data links (shared, read-only) and `conditions`; nothing is kept between calls.
//
// Where the data leave a unit without a condenser (no condenser number, or no condensers
// counted), the balance returns the given temperature: such a unit condenses at the temperature
// it is given. A unit without compressor data rates 0.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machines/MachineFiles.h"
#include "machines/MachineRefTable.h"

namespace coolsel {

// The refrigerant choice of the machine window.
enum class MachineRef { R404A,
                        R507,
                        R22,
                        R407C,
                        R134a,
                        R410A };
// "R404A" ... from the command line and the window; false for another text.
bool ParseMachineRef(const std::string& text, MachineRef& out);
// Polynomial block 0..3 (R404A/R507 share block 0); -1 for R410A, which has none.
int PolyBlock(MachineRef r);
// "mass404a.dat", "mass22.dat", "mass407c.dat", "mass134a.dat", "mass410a.dat".
std::string RefTableFileName(MachineRef r);
// The condenser factor: R404A/R507 1.0, R22 0.96, R407C 0.87, R134a 0.93, R410A 1.0.
double RefrigerantFactor(MachineRef r);
// The refrigerant part of a unit list name: "404a.dat", "22.dat", ...
std::string ListRefSuffix(MachineRef r);

// Makers 1 Bock, 2 Copeland Scroll (tabulated), 3 Bitzer, 4 Copeland Stream; levels 1 low,
// 2 medium, 3 high.
enum Maker { kBock = 1,
             kScroll = 2,
             kBitzer = 3,
             kStream = 4 };
// "bock.dat", "", "bitzer.dat", "dwmcopeland.dat".
std::string PolyFileName(int maker);
// The mass/catalogue pair of the tabulated compressors for a level, or nullopt where there is none.
struct ScrollPair {
  std::string mass, catal;
};
std::optional<ScrollPair> ScrollFiles(MachineRef r, int level);

// The compressor data a unit links to: the polynomial file image, or the tabulated mass table
// with its catalogue.
struct CompressorLinks {
  std::shared_ptr<const CompressorPolyFile> poly;
  std::shared_ptr<const Table500> table;
  std::shared_ptr<const Comprprop> catal;
};
struct CompressorDataSet {
  CompressorLinks links[4][3];  // [maker - 1][level - 1]
  const CompressorLinks& at(int maker, int level) const { return links[maker - 1][level - 1]; }
};
// Reads every file of the refrigerant into `data`; a missing file leaves its link as it was. A
// file that exists but is short or damaged stops the load: false with its message.
bool LoadAllCompressorData(const std::string& machineFolder, MachineRef ref, CompressorDataSet& data,
                           std::string& error);

// Per-compressor values of one type at (tc, to); M is the fourth polynomial set (0 when absent).
struct CompressorPoint {
  double Q = 0, P = 0, I = 0, H = 0, M = 0;
  bool hasM = false;
};
// A compressor reference: record number (polynomial) or catalogue entry (tabulated), 1-based.
CompressorPoint RateCompressor(const CompressorLinks& data, bool tabulated, int polyBlock, int index,
                               double tc, double to);
// The envelope of a compressor reference (zeros when it is empty).
Envelope CompressorEnvelope(const CompressorLinks& data, bool tabulated, int polyBlock, int index);

struct AgrUnit {
  std::string name;
  int32_t indcompr = 0, indcompr2 = 0, indconder = 0;
  int32_t ncompressor = 0, ncompressor2 = 0, ncondensator = 0;
  std::string imagepath, complectpath, techdata, price, picturepath, textpath;
  std::array<std::string, 11> optionName, optionPrice;
  std::array<uint8_t, 11> optionChosen{};
  double delta = 0;
  Envelope lim;        // xlim1, ylim1 .. xlim6, ylim6
  CompressorLinks p;   // p1 (data) and p2 (catalogue)
  uint8_t method = 1;  // 0 tabulated, 1 polynomial
  int32_t layer = 0, agrtype = 0;
  bool HasCondenser() const { return indconder > 0 && ncondensator > 0; }
};

// What a rating pass takes from the window.
struct RatingConditions {
  MachineRef ref = MachineRef::R404A;
  double superheat = 10, subcool = 0;
  double Fsh = 1, Fsc = 1;                 // SuperheatFactor with subcooling 0 and with the user's subcooling
  const MachineRefTable* table = nullptr;  // needed only by the cycle heat of Bitzer units
};

// Condensing minus ambient temperature for heat Q on condensers of total nominal capacity `rated`.
double CondenserDeltaT(double k, double rated, double Q);

class agregat {
 public:
  std::vector<AgrUnit> units;  // unit i is units[i - 1]
  std::vector<int32_t> order;  // list row -> unit number
  Condenserprop condenser;
  RatingConditions conditions;

  int count() const { return static_cast<int>(units.size()); }
  double capacity(int index, double tc, double to) const;
  double power(int index, double tc, double to) const;
  double heat(int index, double tc, double to) const;
  double current(int index, double tc, double to) const;
  double condensatetemp(int index, double tamb, double to) const;
  double outdoortemp(int index, double tc, double to) const;

 private:
  const AgrUnit* unit(int index) const;
  void Rate(const AgrUnit& u, double tc, double to, CompressorPoint& a, CompressorPoint& b) const;
  double RatedCondenser(const AgrUnit& u) const;
};

// --- unit lists ---
enum class UnitKind { Out,
                      Agr,
                      Mka,
                      Lkma,
                      Lkmb,
                      Lkmv,
                      Lkmg,
                      Lkpa,
                      Lkpb,
                      Lkpc };
bool ParseUnitKind(const std::string& text, UnitKind& out);
std::string KindPrefix(UnitKind k);  // file name prefix: "out", "agr", "mka", "lkma" ...
std::string KindTable(UnitKind k);   // technical-data table: the prefix, "lkpd" for "lkpc"
bool IsChiller(UnitKind k);
// agrdata/<prefix><maker part><level part><refrigerant part>, relative to the machine folder.
std::string UnitListName(UnitKind k, int maker, int level, MachineRef r);

inline constexpr int kMaxUnits = 1000;

struct UnitListQuery {
  UnitKind kind = UnitKind::Out;
  std::vector<int> levels{1, 2, 3};     // in load order
  std::vector<int> makers{1, 2, 3, 4};  // in load order
  MachineRef ref = MachineRef::R404A;
  std::string exchanger = "Все";    // chillers: "Все", "Пластинчатый", "Кожухотрубный", "Погружной"
  std::set<int> racks{2, 3, 4, 5};  // racks: the compressor counts kept
};
struct UnitListResult {
  int count = 0;
  bool anyFile = false;  // at least one list file of the combination exists
};
// Fills `out` (units, order, the condenser catalogue copy) from the lists of the query. Missing
// lists are skipped; a short or damaged list (or condenser catalogue) stops with false and the
// message. At most kMaxUnits units are held; rows past that are not loaded.
bool LoadUnitLists(const UnitListQuery& q, const std::string& machineFolder, const CompressorDataSet& data,
                   agregat& out, UnitListResult& result, std::string& error);

// The chiller exchanger filter: true when the unit name ends in the letter of the type (Latin or
// Cyrillic); "Все" keeps every name.
bool ExchangerMatches(const std::string& exchanger, const std::string& unitName);
// 5 for chillers whose name ends in K, К, В, B, М or M, else 0.
double ChillerDelta(const std::string& unitName);

// --- the single-compressor calculator ---
struct CalculatorInput {
  MachineRef ref = MachineRef::R404A;
  int maker = kBock;
  CompressorLinks data;  // the maker's file (tabulated: the level's pair)
  int compressor = 0;    // record (polynomial) or catalogue entry (tabulated), 1-based
  int count = 1;
  int compressor2 = 0, count2 = 0;
  double tevap = -25, superheat = 10, subcool = 0;
  std::optional<double> tcond;  // given; else balanced from tair on the condenser
  double tair = 30;
  double condenserCapacity = 0;  // nominal kW of one condenser
  int ncond = 1;
};
struct CalculatorResult {
  double tcond = 0, capacity = 0, power = 0, heat = 0, current = 0, Fsh = 1, Fsc = 1;
  double refrigeratingEffect = 0, massFlow = 0, cop = 0;
  bool inside = false;
  std::optional<double> dischargeTemp;
};
CalculatorResult RunCalculator(const CalculatorInput& in, const MachineRefTable& table);

}  // namespace coolsel
