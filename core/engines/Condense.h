// The catalogue condensers: the catalogue file "condensers\condensers.dat" and the quick
// selection from catalogue ratings (no coil model). Each model carries a nominal capacity per
// refrigerant at 15 K between condensing and ambient temperature; the selection scales it linearly
// with the entered difference, filters the catalogue, lists the suitable models and proposes one.
//
//   CondenseCatalogue cat;  std::string err;
//   ReadCondenseCatalogue(path, cat, err);                  // Missing: keep the empty catalogue
//   CondenseInputs in;  in.Duty = 80;                       // the window's fields, read
//   for (auto& m : CondenseRangeMessages(in)) ...           // shown; the run still goes on
//   CondenseRun run = CondenseSelect(cat.Models, in);
//   auto grid = CondenseGridRows(cat.Models, in, run, ',');  // run.Current is proposed
//   TTechar t = CondenseTechTable(cat.Models[run.Rows[run.Current]], in, texts, ',');
//
// Units: capacities kW, air flows m³/h, temperatures °C, differences K, duct resistance Pa,
// pressures bar, power W, prices EUR. Nothing here keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/BinaryIO.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

// Data-root paths (the catalogue, the series' description files, pictures and drawings).
inline constexpr const char* kCondenseCatalogue = "condensers/condensers.dat";
inline constexpr const char* kCondenseDrawings = "condensers/Drawings/";
inline constexpr const char* kCondenseImages = "condensers/Images/";
inline constexpr const char* kCondenseNoDrawing = "condensers/Drawings/None.pdf";

// The file: 230 records of 2784 bytes, one block, no count.
inline constexpr int kCondenseRecords = 230;
inline constexpr int kCondenseRecordSize = 2784;
inline constexpr int kCondenseFileSize = kCondenseRecords * kCondenseRecordSize;  // 640320
// An empty model name ends the catalogue; no more than this many records are ever used.
inline constexpr int kCondenseMaxModels = 228;

// One catalogue model (one record of the file).
struct CondenseModel {
  std::string Series;  // series code, see kCondenseSeries
  int32_t Poles = 0;   // fan motor poles: 4, 6, 8 or 12
  std::string Name;
  // Nominal capacity at 15 K, kW, per refrigerant (the centrifugal series at 200 Pa).
  double Q404 = 0, Q407C = 0, Q410A = 0, Q134a = 0, Q22 = 0;
  double AirFlow = 0;  // m³/h (centrifugal series: at 200 Pa)
  int32_t Fans = 0;
  double FanPower = 0;  // one fan, W
  double Surface = 0;   // m²
  double Volume = 0;    // l
  double Noise = 0;     // dB(A)
  std::string Dimensions, Connections;
  double Mass = 0;         // kg
  double Price = 0;        // list price with VAT, EUR
  double FanDiameter = 0;  // mm
  double Current = 0;      // A
  double Voltage = 0;      // V
  std::string FanType;
  double MaxPressure = 0;    // bar
  double MaxDuct = 0;        // Pa (centrifugal series)
  double Q500 = 0;           // R404A/R507 capacity at 500 Pa, kW (centrifugal series)
  double AirFlow500 = 0;     // m³/h at 500 Pa (centrifugal series)
  std::string Drawing;       // drawing and picture file name
  int32_t Availability = 0;  // 0 = current model
  int32_t Circuits = 0;      // 1 or 2
  int32_t Connection = 0;    // index into kCondenseConnections

  // The record's bytes as read: reserved bytes and the bytes behind a string's text are written
  // back as they came, so an unchanged catalogue is saved byte for byte. Empty for a new model.
  std::string Image;
};

struct CondenseCatalogue {
  std::vector<CondenseModel> Models;  // in file order, up to the first empty name
  std::string Image;                  // the whole file as read (the records after the list too)
};

// Reads the catalogue. Missing: `cat` untouched. Failed (wrong size, a string longer than its
// field): `cat` untouched and `error` names the file, record, field and offset.
ReadStatus ReadCondenseCatalogue(const std::string& path, CondenseCatalogue& cat, std::string& error);
// The file image of a catalogue (exactly 640320 bytes); false with a message when it holds more
// than 228 models or a text does not fit its field.
bool CondenseCatalogueImage(const CondenseCatalogue& cat, std::string& bytes, std::string& error);
// The image written atomically.
bool WriteCondenseCatalogue(const std::string& path, const CondenseCatalogue& cat, std::string& error);

// --- Series, refrigerants, check lists ---

struct CondenseSeries {
  const char* Code;
  const char* Type;         // "Тип" of the technical table
  const char* Description;  // data-root path of the description file
};
inline constexpr std::array<CondenseSeries, 5> kCondenseSeries{{
    {"Kelvora", "Плоский", "condensers/Descriptions/Kelvora.pdf"},
    {"QTB", "С центробежным вентилятором", "condensers/Descriptions/QTB.pdf"},
    {"ZTB", "V-образный", "condensers/Descriptions/ZTB.pdf"},
    {"Kelvora-NX", "Плоский миниканальный", "condensers/Descriptions/Kelvora-NX.pdf"},
    {"ZTB-NX", "V-образный миниканальный", "condensers/Descriptions/ZTB-NX.pdf"},
}};
// The centrifugal-fan series, rated for an external duct pressure.
inline constexpr const char* kCondenseCentrifugal = "QTB";
// Index of a series code in kCondenseSeries, -1 when it is none of them.
int CondenseSeriesIndex(const std::string& code);

// Refrigerant combo box, in its order (index 0..4).
enum class CondenseRef { R134a,
                         R22,
                         R404a,
                         R407C,
                         R410A };
inline constexpr std::array<const char*, 5> kCondenseRefNames{"R134a", "R22", "R404a/R507", "R407C", "R410A"};
// The default factor and the highest ambient + ΔTreq for designs of 30/32 and of 42 bar.
struct CondenseRefLimits {
  double Factor, Limit30, Limit42;
};
CondenseRefLimits CondenseRefTable(CondenseRef ref);

inline constexpr std::array<const char*, 4> kCondensePoleTexts{"4", "6", "8", "12"};
inline constexpr std::array<int, 4> kCondensePoles{4, 6, 8, 12};
inline constexpr std::array<const char*, 2> kCondenseCircuitTexts{"1", "2"};
inline constexpr std::array<const char*, 4> kCondenseConnections{
    "D-380В треугольник", "S-380В звезда", "E-220В однофазный", "EC-380В перем. част."};
inline constexpr std::array<const char*, 4> kCondenseConnectionCodes{"D", "S", "E", "EC"};

// The window's fields as read ("Подбор" reads them all; a text that is not a number reads 0).
struct CondenseInputs {
  double Duty = 50;     // kW
  double Ambient = 30;  // °C
  double Condens = 45;  // °C
  CondenseRef Ref = CondenseRef::R404a;
  std::array<bool, 5> Series{true, true, true, true, true};
  std::array<bool, 4> Poles{true, true, true, true};
  std::array<bool, 2> Circuits{true, true};
  std::array<bool, 4> Connection{true, false, true, true};
  bool NoiseLimit = false;      // "Ограничения по шуму"
  double MaxNoise = 75;         // dB(A)
  double DtTolerance = 1;       // K
  double Duct = 200;            // Pa, centrifugal series
  bool ByDt = false;            // "Учитывать перепад dT": the tolerance selection
  bool MinPrice = true;         // "По минимальной цене"
  bool CurrentOnly = true;      // "Только актуальные модели"
  bool ToleranceSwitch = true;  // the internal switch, on once the window is shown
  double Discount = 0;          // %

  double dT() const { return Condens - Ambient; }
};

// --- Quantities of one model for the entered conditions ---

// Capacity for the chosen refrigerant over the R404A/R507 capacity (0 when that is 0, also for
// R404a/R507 itself).
double CondenseFactor(const CondenseModel& m, CondenseRef ref);
bool CondenseIsCentrifugal(const CondenseModel& m);
// Capacity basis Qm (kW) and air flow Vm (m³/h): the catalogue values, interpolated linearly in
// the duct resistance between 200 and 500 Pa for the centrifugal series.
double CondenseBasis(const CondenseModel& m, double duct);
double CondenseAirFlow(const CondenseModel& m, double duct);
// Capacity at the entered difference, kW.
double CondenseCapacity(const CondenseModel& m, const CondenseInputs& in);
// Difference the duty needs, K (0 when the basis or the factor is 0).
double CondenseDTreq(const CondenseModel& m, const CondenseInputs& in);
// Air outlet temperature, °C.
double CondenseAirOut(const CondenseModel& m, const CondenseInputs& in);

// The range messages of "Подбор", in their order (the selection still runs; those conditions
// then exclude every model).
std::vector<std::string> CondenseRangeMessages(const CondenseInputs& in);

// The filters, in their order; the first one a model fails.
enum class CondenseFilter {
  Passed,
  Series,
  Factor,
  Poles,
  Connection,
  Circuits,
  Pressure410,
  Duct,
  Noise,
  Tolerance,
  AirOut,
  Range,
  PressureClass,
  Availability
};
CondenseFilter CondenseFilterStep(const CondenseModel& m, const CondenseInputs& in, bool tolerance);

// One selection: the suitable models' catalogue positions in grid order and the current row.
struct CondenseRun {
  std::vector<int> Rows;   // positions in the catalogue, grid order
  int Current = -1;        // grid row (0-based) made current; -1 without rows
  bool Tolerance = false;  // the tolerance selection ran (grid headers and the ΔTreq texts differ)
};
CondenseRun CondenseSelect(const std::vector<CondenseModel>& models, const CondenseInputs& in);

// The result grid: headers of the tolerance selection, or those shown before it.
inline constexpr int kCondenseGridColumns = 7;
std::array<std::string, kCondenseGridColumns> CondenseGridHeaders(bool tolerance);
std::vector<std::array<std::string, kCondenseGridColumns>> CondenseGridRows(
    const std::vector<CondenseModel>& models, const CondenseInputs& in, const CondenseRun& run, char sep);

// The status line after a selection.
inline constexpr const char* kCondenseFound = "Конденсаторы подобраны";
inline constexpr const char* kCondenseNone = "Нет конденсаторов, удовлетворяющих заданным условиям!";
inline constexpr const char* kCondensePrompt = "Задайте требуемые параметры и нажмите кнопку \"Подбор\"!";

// The field texts the technical table repeats as typed.
struct CondenseTexts {
  std::string Duty, Ambient, Condens, Duct, Discount;
};
// The 37-row technical table (row 0 empty).
inline constexpr int kCondenseTechRows = 37;
TTechar CondenseTechTable(const CondenseModel& m, const CondenseInputs& in, const CondenseTexts& texts, char sep);

// The models the manual choice offers: series and poles ticked, and with R410A at least 40 bar.
std::vector<int> CondenseManualChoice(const std::vector<CondenseModel>& models, const CondenseInputs& in);

// The drawing of a model (data-root path).
std::string CondenseDrawingPath(const CondenseModel& m);

}  // namespace coolsel
