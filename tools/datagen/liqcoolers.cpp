// coolsel-datagen liqcoolers SOURCE.json OUTPUT: the demo liquid-cooler list
// "LiqCoolers/LiqCoolers/Main.DCList" from its readable source (data-src/liqcoolers).
//
// The source gives each series' block, fan and type and each model's rows, tubes, length, fin
// pitch, circuits, fans and availability; what follows from those (headers and connections,
// sizes, masses, power, sound level, air-jet length, defrost heaters, price) is worked out here
// by one rule for every design, so the catalogue stays consistent with the model's own mass,
// area and fan operating point. The fan records come from "Fans.dcdat" of the same data root.
// The source is checked strictly: a typo, tubes that do not divide into the circuits or fans
// that do not fit or cannot move air through their coil stop the build.
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Datagen.h"
#include "DesignSource.h"
#include "Drawing.h"
#include "engines/FanCatalogue.h"
#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Copper header pipes (22 × 1 … 76 × 2 mm).
constexpr Pipe kPipes[] = {{22, 1, 20}, {28, 1.5, 25}, {35, 1.5, 32}, {42, 1.5, 40}, {54, 2, 50}, {76, 2, 65}};
// Air velocity at the end of the jet the catalogue states the throw for, m/s, and the jet
// constant of an axial fan's free jet.
constexpr double kJetEndVelocity = 0.5;
constexpr double kJetConstant = 4.0;
// Heaters of the low-temperature designs (fin pitch from 6 mm): kW per m² of outer surface and
// per metre of drain pan; their price, euro and euro per kW.
constexpr double kDefrostPerArea = 0.08;
constexpr double kDefrostPanPerMetre = 0.15;
constexpr double kDefrostBasePrice = 80;
constexpr double kDefrostPricePerKW = 45;

const SourceKeys kKeys{{"series", "comment", "TypeDC", "DnarX", "WallTickX", "Sfx", "Sdx", "Configurationx",
                        "TicknessLamX", "LamelTypex", "Ntubex", "fan", "InletNumber", "models"},
                       {"Name", "comment", "Nrowsx", "Ntubex", "InCountX", "FinLengthx", "FinStepX", "fan",
                        "FanNumber", "InletNumber", "aktual", "AirFlow_m3h", "CoilPower", "NoiseLevel",
                        "fanDiameter", "Price"}};
const std::set<std::string> kSeriesCodes{"PT", "ZKH", "WTN"};

// The limits of the liquid-cooler sources.
constexpr CoilLimits kCoil{4, 12, 0.4, 60, 12, 200, 6000};
constexpr AirLimits kAir{8, 12, 200000, 0.05, 50, 100, 1000, &Round};

// One design from its model entry and its series; an empty string or what is wrong.
std::string Design(const json& model, const json& series, const std::string& code,
                   const FanArray& fans, const std::string& where, LiqcoolerProperty& d) {
  FieldReader r{where, &series};
  if (std::string e = ReadNameAndType(r, model, series, "TypeDC", d, d.TypeDC); !e.empty()) return e;
  d.SeriaDC = code;

  Geometry& g = d.Geom;
  if (std::string e = ReadCoil(r, model, kCoil, g); !e.empty()) return e;
  d.InletNumber = r.Integer(model, "InletNumber", 1, 4);
  d.aktual = r.Integer(model, "aktual", 0, 9);
  if (!r.err.empty()) return r.err;

  const double face = g.Ntubex * g.Sfx * 1000, depth = g.Nrowsx * g.Sdx * 1000;
  const double finL = g.FinLengthx * 1000;
  const bool given = model.contains("AirFlow_m3h");
  double fanD = 0;
  if (std::string e = ReadAirSide(r, model, fans, kAir, d, fanD); !e.empty()) return e;
  // Ceiling units blow through the coil face; the two-way units have their fans between the
  // coils. Either way the fans share the finned length.
  if (d.TypeDC == "I" && fanD > face + 60) return where + ": вентилятор выше теплообменника";
  if (d.FanNumber * (fanD + 50) > finL + 100) return where + ": вентиляторы не помещаются по длине";

  // The fans' operating point at 0 °C and 90 % (a cold room), clean fins.
  LCInputs at;
  at.TAir = 0;
  at.Humidity = 0.9;
  d.Bind(at);
  d.AirFlow(at.TAir, at.Humidity);
  if (!d.enable)
    return where + ": вентиляторы не проходят сопротивление теплообменника (" + d.messmistake + ")";
  const double airFlow = d.AirFlowx;
  d.codemistake = 0;
  d.messmistake.clear();
  d.Inputs = nullptr;
  d.Cond = nullptr;
  d.Liquid = nullptr;
  if (!given) d.AirFlowx = 0;

  const Pipe pipe = LiquidHeaderPipe(g, d.InletNumber, kPipes, std::size(kPipes));
  d.DiamColl = pipe.Inner() / 1000;
  d.DiamInOutlet = d.DiamColl;
  const int pairs = d.InletNumber * d.CoilNumber;
  d.InOutDimentions = "вход " + std::to_string(pairs) + " x Ду" + std::to_string(pipe.dn) + ", выход " +
                      std::to_string(pairs) + " x Ду" + std::to_string(pipe.dn);

  // Outline, mm: the ceiling units have the coil upright behind the fan panel, the two-way units
  // their two coils either side of the fans.
  double L = 0, W = 0, H = 0;
  if (d.TypeDC == "I") {
    L = Round(finL + 320, 10);
    W = Round(depth + 420, 10);
    H = Round(face + 160, 10);
  } else {
    L = Round(finL + 300, 10);
    W = Round(2 * face + fanD + 200, 10);
    H = Round(depth + 250, 10);
  }
  d.Dimentions = Mm(L) + "x" + Mm(W) + "x" + Mm(H);

  // Masses: the model's coils and fans, then the casing (painted sheet, about 7 kg/m² over the
  // top and sides) and the drain pan.
  d.massadd1 = Round(d.massFanandCoil(), 0.1);
  const double Lm = L / 1000, Wm = W / 1000, Hm = H / 1000;
  const double casing = 7 * (Lm * Wm + 2 * Lm * Hm + 2 * Wm * Hm) + 4 * Lm * Wm;
  d.massadd2 = Round(d.massadd1 + casing, 0.1);
  d.AREA = Round(d.ExtArea(), 0.1);

  // Throw: the free jet of each fan's outlet velocity; the two-way units blow two short jets.
  if (given) {
    d.StreamLenght = 0;
  } else {
    const double v0 = airFlow / d.FanNumber / (kPi / 4 * std::pow(fanD / 1000, 2));
    d.StreamLenght = std::round(kJetConstant * fanD / 1000 * v0 / kJetEndVelocity *
                                (d.TypeDC == "V" ? 0.5 : 1.0));
  }
  // Electric defrost for the low-temperature designs; the others defrost off-cycle.
  if (g.FinStepX >= 0.006 - 1e-9) {
    d.DefrostPower = Round(kDefrostPerArea * d.AREA + kDefrostPanPerMetre * Lm, 0.1);
    d.DefrostPrice = Round(kDefrostBasePrice + kDefrostPricePerKW * d.DefrostPower, 10);
  }

  // List price, euros: material and labour by mass, the finned block by its surface (wavy fins
  // +4 %), the fans by size (EC motors dearer), and the heaters.
  if (model.contains("Price")) {
    d.Price = r.Number(model, "Price", 100, 1e6);
    if (!r.err.empty()) return r.err;
  } else {
    const double fanSet =
        given ? d.CoilPower * 700
              : d.FanNumber * (110 + 0.45 * d.FanProp.Diametr * (d.FanProp.Pole == 0 ? 1.8 : 1.0));
    const double fin = g.LamelTypex == 1 ? 1.04 : 1.0;
    d.Price = Round(600 + 7.5 * d.massadd2 + 4.5 * d.AREA * fin + fanSet + d.DefrostPrice, 10);
  }
  return {};
}

std::string WriteLiqcoolers(const std::string& source, const std::string& output) {
  // output = ROOT/LiqCoolers/LiqCoolers/Main.DCList; the fans are found from ROOT, "None.pdf" goes
  // to ROOT/LiqCoolers/Drawings.
  const fs::path out(output);
  FanArray fans;
  if (std::string e = LoadFans(out.parent_path().parent_path().parent_path(), fans); !e.empty()) return e;

  LiqCoolerList list;
  const auto checkSeries = [](const json& series, const std::string& where) -> std::string {
    if (!series.contains("series") || !series["series"].is_string() ||
        !kSeriesCodes.count(series["series"].get<std::string>()))
      return where + ": \"series\" должен быть \"PT\", \"ZKH\" или \"WTN\"";
    return {};
  };
  const std::string failed = ForEachModel(source, kKeys, checkSeries, [&](const json& series, const json& model, const std::string& where) -> std::string {
    LiqcoolerProperty d;
    if (std::string e = Design(model, series, series["series"].get<std::string>(), fans, where, d); !e.empty())
      return e;
    if (FindByName(list, d.Name) >= 0) return where + ": имя \"" + d.Name + "\" уже есть";
    list.push_back(std::move(d));
    return {};
  });
  if (!failed.empty()) return failed;
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  // The sheet the window shows for a design without a drawing of its own.
  if (std::string e = WritePlaceholderDrawing((out.parent_path().parent_path() / "Drawings").string()); !e.empty())
    return e;
  std::string err;
  if (!WriteLCListFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("liqcoolers", &WriteLiqcoolers);

}  // namespace
}  // namespace coolsel::datagen
