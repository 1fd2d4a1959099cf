// The catalogue air coolers (direct expansion): the cache "DirectCoolers/Length.dat" +
// "DirectCoolers/Coolertable.dat" and the quick selection from catalogue ratings. Every model has
// one rated capacity; the selection scales it to the entered evaporating, room-air and liquid
// temperatures and refrigerant with fixed factor tables, lists the suitable models by capacity
// with the difference each would need, and proposes one.
//
//   CoolersMass coolers;  std::string err, note;
//   ReadCoolerTable(lengthPath, tablePath, coolers, err, &note);  // read anew at every showing
//   CoolerInputs in;  in.Tevap = -20;  in.Tair = -12;             // the window's controls
//   InputChecks c = CoolerCheckInputs(in);                        // stop when c.Failed()
//   CoolerSelection s = CoolerSelect(coolers, in);                // FloodTable changes R23 records
//   // s.Rows empty: kCoolerNoneMessage; else s.Grid, s.Current (the proposed list position)
//   TTechar t = CoolerTechTable(coolers, in, s, s.Current, texts, ',');
//
// Units: capacities W (the R23 columns kW at 8 K), air flows m³/h, temperatures °C, differences
// K, prices EUR. Nothing here keeps state; the selection changes only the catalogue it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/SelectionCommon.h"
#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

inline constexpr const char* kCoolerLength = "DirectCoolers/Length.dat";
inline constexpr const char* kCoolerTable = "DirectCoolers/Coolertable.dat";
inline constexpr const char* kCoolerFolder = "DirectCoolers/";
inline constexpr const char* kCoolerNoDrawing = "DirectCoolers/Drawings/None.pdf";
inline constexpr int kCoolerRecordSize = 1128;
// A count above this is a damaged file, not a catalogue.
inline constexpr int kCoolerMaxRecords = 100000;

// One catalogue model, the `Cooler` record.
struct Cooler {
  std::string Name;     // a name containing "стар": no longer offered
  double Capasity = 0;  // rated capacity, W
  double Airflow = 0;   // m³/h
  double Throw = 0;     // m
  int32_t NumberFans = 0;
  double NoiseLevel = 0;    // dB(A) at 3 m
  double SurfaceArea = 0;   // m²
  double InletVolume = 0;   // l
  double PowerDefrost = 0;  // W
  std::string Dimentions;
  double Weight = 0;  // kg
  std::string Connections, CoilType;
  double FinSpacing = 0;  // mm
  std::string TubeDiametr, LocationTube, DimetionBtwnTube;
  double Price = 0;       // EUR
  double FunDiametr = 0;  // mm
  double Voltage = 0;     // V
  int32_t PoleNumber = 0;
  double FunPower = 0;                                                // one fan, W
  double FunCurrent = 0;                                              // one fan, A
  double Frequency = 0;                                               // rpm
  std::string ImageLink;                                              // drawing, relative to "DirectCoolers\"
  std::string CoolerType;                                             // series code
  double Dp = 0;                                                      // maximum air-side pressure drop, Pa (blast freezers)
  double t0min = 0, t0max = 0;                                        // permitted evaporating range, °C
  double Capm80 = 0, Capm75 = 0, Capm70 = 0, Capm65 = 0, Capm60 = 0;  // R23: kW at 8 K

  // The record's bytes as read (padding and the bytes behind a text kept for a byte-exact save);
  // empty for a new or zero-filled record.
  std::string Image;
};
using CoolersMass = std::vector<Cooler>;

// Reads the catalogue as the window does: N from the length file (no file: N = 0, Ok), N
// zero-filled records, then what the table file holds of N × 1128 bytes. A table file that is
// missing or shorter leaves records zero-filled; `note` (when given) then says so. Failed (a length
// file not of one 32-bit count, a negative or absurd count, a text longer than its 100-character
// field): `coolers` untouched and `error` names the file, record, field and offset.
ReadStatus ReadCoolerTable(const std::string& lengthPath, const std::string& tablePath, CoolersMass& coolers,
                           std::string& error, std::string* note = nullptr);
// The two files' images; false with a message when a text does not fit its field.
bool CoolerTableImages(const CoolersMass& coolers, std::string& length, std::string& table, std::string& error);
// Both files written atomically (the table first).
bool WriteCoolerTable(const std::string& lengthPath, const std::string& tablePath, const CoolersMass& coolers,
                      std::string& error);

// --- Series, refrigerants, fin pitches ---

enum class CoolerFamily { Standard,
                          BlastFreezer,
                          R23 };
struct CoolerSeries {
  const char* Code;
  const char* Item;  // the check-list text
  CoolerFamily Family;
  const char* Description;  // data-root path
  bool Checked;             // checked when the window is shown
};
inline constexpr int kCoolerSeriesCount = 8;
inline constexpr std::array<CoolerSeries, kCoolerSeriesCount> kCoolerSeries{{
    {"NKW", "NKW - Потолочный кубический", CoolerFamily::Standard, "DirectCoolers/Descriptions/NKW.pdf", true},
    {"NKP", "NKP - Промышленное исполнение", CoolerFamily::Standard, "DirectCoolers/Descriptions/NKP.pdf", true},
    {"WXT", "WXT - Потолочные двухпоточные", CoolerFamily::Standard, "DirectCoolers/Descriptions/WXT.pdf", true},
    {"RZM", "RZM - Шоковая заморозка (напольные)", CoolerFamily::BlastFreezer,
     "DirectCoolers/Descriptions/RZM.pdf", false},
    {"NKY", "NKY - Воздухоохладитель R23", CoolerFamily::R23, "DirectCoolers/Descriptions/NKY.pdf", false},
    {"NKV", "NKV - Хранение овощей и фруктов", CoolerFamily::Standard, "DirectCoolers/Descriptions/NKV.pdf", true},
    {"VYH-UPF", "VYH-UPF - С выдувом воздуха вверх через направляющие", CoolerFamily::BlastFreezer,
     "DirectCoolers/Descriptions/VYH-UPF.pdf", false},
    {"JNX-TR", "JNX-TR - с трубками из нерж. стали", CoolerFamily::Standard,
     "DirectCoolers/Descriptions/JNX-TR.pdf", true},
}};
enum CoolerSeriesIndex { kNKW = 0,
                         kNKP,
                         kWXT,
                         kRZM,
                         kNKY,
                         kNKV,
                         kVYH,
                         kJNX };
// Family of a record by its series code (anything not blast-freezer or R23 rates as standard).
CoolerFamily CoolerFamilyOf(const Cooler& c);

enum class CoolerRef { R404a,
                       R134a,
                       R22,
                       R410A,
                       R407C,
                       R23 };
inline constexpr std::array<const char*, 6> kCoolerRefNames{"R404a", "R134a", "R22", "R410A", "R407C", "R23"};
inline constexpr std::array<const char*, 6> kCoolerFinTexts{"4", "5", "6", "7", "10", "12"};
inline constexpr std::array<double, 6> kCoolerFins{4, 5, 6, 7, 10, 12};

// The controls' states as "Подбор" reads them.
struct CoolerInputs {
  double Tevap = -8, Tair = 0, Tliq = 40;  // °C
  double QRequired = 25000;                // W
  CoolerRef Ref = CoolerRef::R404a;
  std::array<bool, kCoolerSeriesCount> Series{true, true, true, false, false, true, false, true};
  std::array<bool, 6> Fins{true, true, true, true, true, true};
  bool MinPrice = true;                // "По min цене"
  double BandMin = 90, BandMax = 150;  // % of the duty
  bool CurrentOnly = true;             // "Только актуальные модели"
  bool T0Limits = true;                // "Ограничения по Ткип"
};

// --- Factors ---

// The standard family's condition factor: a spline over the evaporating temperature per column,
// a spline over the difference 6/8/10 K, then linear in the liquid temperature (20 and 40 °C).
double CoolerDutyFactor(double tliq, double tair, double tevap);
// The refrigerant factor, linear over the evaporating temperature (1 for R404a and R23).
double CoolerRefFactor(CoolerRef ref, double tevap);

// The eight checks of "Подбор" (all run, in their order).
InputChecks CoolerCheckInputs(const CoolerInputs& in);

// The filter of one record (`CheckType`): series, fin pitch within 0.1, "стар", evaporating range.
bool CoolerPasses(const Cooler& c, const CoolerInputs& in);
inline constexpr const char* kCoolerNoneMessage =
    "Нет выбранных воздухоохладителей! Поменяйте исходные данные, либо выбранные типы.";

// The capacity factor of a selection by the ticked families.
double CoolerCapFactor(const CoolerInputs& in);
// The difference a standard or blast-freezer model needs for the duty: regula falsi between 2 and
// 21 K, at most three rounds; 100 when too small even at 21 K, 0 when too large at 2 K.
double DeltaTfromNumber(const Cooler& c, const CoolerInputs& in);
// The R23 capacity at the entered evaporating temperature and 8 K, kW.
double CoolerR23Capacity(const Cooler& c, double tevap);

// The list headers; column 4 depends on the family, column 8 exists with the limits off.
inline constexpr int kCoolerGridColumns = 9;
inline constexpr const char* kCoolerThrowHeader = "Длина струи до 0,5 м/с, м";
inline constexpr const char* kCoolerDpHeader = "Max Dp по воздуху, Па";
inline constexpr const char* kCoolerLimitsLabel =
    "Если температура кипения выходит за пределы диапазоны, свяжитесь с ООО \"Кельвора\", для уточняющего расчета ";
std::array<std::string, kCoolerGridColumns> CoolerGridHeaders(const char* column4 = kCoolerThrowHeader);

// One selection: the listed records in list order, the grid, the factor and the proposed row.
struct CoolerSelection {
  std::vector<int> Rows;                                          // positions in the catalogue (`CoolerList`)
  std::vector<std::array<std::string, kCoolerGridColumns>> Grid;  // one per row (column 8 empty
                                                                  // with the limits on)
  double CapFactor = 1;
  int Current = -1;  // list position of the proposal; -1 without rows
};
// `CheckType`, `CapFactor`, `FloodTable` (sorts by the records' Capasity, then writes the R23
// capacity at the entered conditions into those records) and `CheckLine`. The inputs must have
// passed CoolerCheckInputs. Empty rows: nothing passed the filter (kCoolerNoneMessage).
CoolerSelection CoolerSelect(CoolersMass& coolers, const CoolerInputs& in, char sep = ',');
// The listed capacity of a row, W (Capasity × CapFactor).
double CoolerListedCapacity(const CoolersMass& coolers, const CoolerSelection& s, int pos);

// The field texts the technical table repeats as typed.
struct CoolerTexts {
  std::string Tevap, Tair, Tliq, QRequired;
};
// The 41-row table for list position `pos` (row 0 "Характеристика" / "Значение").
inline constexpr int kCoolerTechRows = 41;
TTechar CoolerTechTable(const CoolersMass& coolers, const CoolerInputs& in, const CoolerSelection& s, int pos,
                        const CoolerTexts& texts, char sep);
// The drawing of a record (data-root path).
std::string CoolerDrawingPath(const Cooler& c);

// --- Switching rules of the window (what a check or a refrigerant change does to the other
// controls). The window applies them; the command line takes the controls' final states. ---

struct CoolerControls {
  CoolerInputs In;
  std::string Tevap = "-8", Tair = "0", Tliq = "40", QRequired = "25000";  // field texts
  bool TliqReadOnly = false;
  std::string Column4 = kCoolerThrowHeader;
};
// The series check handler for item `item` (just toggled to In.Series[item]).
void CoolerSeriesClicked(CoolerControls& c, int item, char sep);
// The refrigerant change to In.Ref (already set).
void CoolerRefChanged(CoolerControls& c, char sep);

}  // namespace coolsel
