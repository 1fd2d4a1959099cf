// The readable source of a demo design catalogue (data-src/drycoolers, liqcoolers, condensers,
// stevaporators) and what its writers share:
//
//   {"series": [{"series": "...", <defaults>, "models": [{"Name": "...", <fields>}, ...]}, ...]}
//
// A model's field falls back on its series' value of the same name. Sources are read strictly:
// an unknown key, a missing or out-of-range field, or a text the catalogue cannot store stops the
// build with a message that names the file, the series, the model and the field.
//
// Units: the sources give lengths in mm and air flows in m³/h; the records keep m and m³/s.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engines/FanCatalogue.h"
#include "engines/FanCoil.h"

namespace coolsel::datagen {

using nlohmann::json;

// v rounded to a multiple of step. A decimal step (0.1, 0.01) divides by its reciprocal, so 1.9
// is stored as the double nearest to 1.9, not as 19 × 0.1.
double Round(double v, double step);
// v rounded to n × step, which for a decimal step may land a last bit away from the decimal
// (19 × 0.1). The dry-cooler and evaporator catalogues were first written with it; they keep it
// so that their files do not change.
double RoundTimesStep(double v, double step);
using RoundFn = double (*)(double v, double step);
// Whole millimetres, as the catalogue texts give sizes.
std::string Mm(double v);
// Fixed decimals; `comma` writes the decimal comma of Russian drawing texts.
std::string Dec(double v, int digits, bool comma = false);

// Reads one model's fields (falling back on its series). The first fault is kept in `err` with
// `where` in front; a read that fails returns 0 or an empty text, so a caller reads all its
// fields and checks `err` once.
struct FieldReader {
  FieldReader(std::string where, const json* series) : where(std::move(where)), series(series) {}

  std::string where;  // "\"file\", серия 2, модель 5"
  const json* series;
  std::string err;

  const json* Find(const json& model, const char* key) const;
  bool Has(const json& model, const char* key) const { return Find(model, key) != nullptr; }
  // A number within [lo, hi].
  double Number(const json& model, const char* key, double lo, double hi);
  int Integer(const json& model, const char* key, int lo, int hi);
  // A text the catalogue stores: Windows-1251, at most 100 bytes.
  std::string Text(const json& model, const char* key);
  // true or false; false when absent.
  bool Flag(const json& model, const char* key);

 private:
  void Fail(const std::string& what);
};

// The design's "Name" and its series' coil type under `typeKey` ("I" one coil, "V" two, which
// sets `CoilNumber`); an empty string or what is wrong.
std::string ReadNameAndType(FieldReader& r, const json& model, const json& series, const char* typeKey,
                            FanCoilProperty& d, std::string& type);

// The keys a series and a model may carry.
struct SourceKeys {
  std::set<std::string> series, model;
};

// Reads the source and calls `each` for every model, in order, with its series and the place
// to name in messages; stops at the first message (of the source's shape or of `each`).
// `checkSeries`, when set, checks a series before its models.
using SeriesCheck = std::function<std::string(const json& series, const std::string& where)>;
using ModelVisit = std::function<std::string(const json& series, const json& model, const std::string& where)>;
std::string ForEachModel(const std::string& source, const SourceKeys& keys, const SeriesCheck& checkSeries,
                         const ModelVisit& each);

// The fan catalogue "Fans.dcdat" of the data root `root`; an empty string or what is wrong.
std::string LoadFans(const std::filesystem::path& root, FanArray& fans);

// Ranges of a family's coil block.
struct CoilLimits {
  double finStepLo, finStepHi;  // mm
  double finThickHi;            // mm
  int tubesHi, rowsHi, circuitsHi;
  double lengthHi;  // finned length, mm
};

// The coil block (tubes, pitches, fins, rows, circuits, finned length) of copper tubes and
// aluminium fins; an empty string, the reader's fault, or tubes that do not divide into the
// circuits.
std::string ReadCoil(FieldReader& r, const json& model, const CoilLimits& lim, Geometry& g);

// Ranges of a family's air side, and how its catalogue rounds the fans' input power.
struct AirLimits {
  int fansHi;               // catalogue fans per unit
  int givenFansHi;          // fans of a design with a given air flow
  double airFlowHi;         // m³/h
  double powerLo, powerHi;  // kW
  double noiseHi;           // dB(A)
  double fanDHi;            // mm
  RoundFn roundPower = &Round;
};

// The air side: either catalogue fans ("fan" by name in `fans`, "FanNumber"), whose input power
// and sound level follow from the fan record, or a given air flow ("AirFlow_m3h", "FanNumber",
// "CoilPower", "NoiseLevel", "fanDiameter"). `fanD` is the fan diameter the outline must hold, mm.
std::string ReadAirSide(FieldReader& r, const json& model, const FanArray& fans, const AirLimits& lim,
                        FanCoilProperty& d, double& fanD);

// Standard header pipes: outside diameter × wall, mm, and the nominal size.
struct Pipe {
  double od, wall;
  int dn;
  double Inner() const { return od - 2 * wall; }  // mm
};

// Velocity the liquid headers are sized for at the nominal tube velocity, m/s.
constexpr double kTubeVelocity = 1.0;
constexpr double kHeaderVelocity = 1.5;

// The smallest of `pipes` (ascending) whose bore keeps the header velocity within its limit when
// the coil's circuits, fed through `inlets` headers, run at the nominal tube velocity; the largest
// when none does.
Pipe LiquidHeaderPipe(const Geometry& g, int inlets, const Pipe* pipes, std::size_t n);

}  // namespace coolsel::datagen
