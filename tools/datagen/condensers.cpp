// coolsel-datagen condensers SOURCE.json OUTPUT: the demo condenser list
// "CNdensers/Condensers/Main.CNList" from its readable source (data-src/condensers), and beside
// it "CNdensers/Drawings/None.pdf", the sheet every design of the demo points to.
//
// The source gives each series' coil block, fan, layout and tube grooving and each model's rows,
// tubes, length, circuits, fans and availability; what follows from those (headers and
// connections, sizes, masses, power, sound level, price) is worked out here by one rule for
// every design, so the catalogue stays consistent with the model's own mass, area and fan
// operating point. The fan records come from "Fans.dcdat" of the same data root. The source is
// checked strictly: a typo, tubes that do not divide into the circuits, fans that do not fit or
// cannot move air through their coils, or a grooving text the model cannot read stop the build.
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "Datagen.h"
#include "DesignSource.h"
#include "Drawing.h"
#include "engines/FanCatalogue.h"
#include "modules/CNList.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Copper header pipes (12 × 1 … 89 × 2.5 mm).
constexpr Pipe kPipes[] = {{12, 1, 10}, {16, 1, 12}, {22, 1, 20}, {28, 1.5, 25}, {35, 1.5, 32}, {42, 1.5, 40}, {54, 2, 50}, {76, 2, 65}, {89, 2.5, 80}};

// Header cross-section per circuit it feeds, as a share of one circuit's tube section: the
// vapour header runs at about the tube velocity, the liquid header far slower.
constexpr double kGasHeaderShare = 0.9;
constexpr double kLiquidHeaderShare = 0.35;
// Inclination of the V coils from the vertical, degrees.
constexpr double kVAngle = 27;

const SourceKeys kKeys{{"series", "comment", "TypeCN", "DnarX", "WallTickX", "Sfx", "Sdx", "Configurationx",
                        "FinStepX", "TicknessLamX", "LamelTypex", "Ntubex", "fan", "fanRows", "FinningRecord",
                        "models"},
                       {"Name", "comment", "Nrowsx", "Ntubex", "InCountX", "FinLengthx", "FinStepX", "LamelTypex",
                        "fan", "FanNumber", "fanRows", "FinningRecord", "aktual", "AirFlow_m3h", "CoilPower",
                        "NoiseLevel", "fanDiameter", "Price"}};

// The smallest pipe whose bore carries `share` of the tube section of each circuit it feeds.
Pipe HeaderPipe(const Geometry& g, double share) {
  const double di = g.InnerDiameter();
  const double need = share * g.Circuits() * di * di;
  for (const Pipe& p : kPipes) {
    const double d = p.Inner() / 1000;
    if (d * d >= need) return p;
  }
  return kPipes[std::size(kPipes) - 1];
}

// The limits of the condenser sources.
constexpr CoilLimits kCoil{1.6, 4, 0.3, 200, 8, 400, 12000};
constexpr AirLimits kAir{24, 24, 1e6, 0.1, 200, 120, 2000, &Round};

// One design from its model entry and its series; an empty string or what is wrong.
std::string Design(const json& model, const json& series, const FanArray& fans, const std::string& where,
                   CondProperty& d) {
  FieldReader r{where, &series};
  if (std::string e = ReadNameAndType(r, model, series, "TypeCN", d, d.TypeCN); !e.empty()) return e;

  Geometry& g = d.Geom;
  if (std::string e = ReadCoil(r, model, kCoil, g); !e.empty()) return e;
  d.aktual = r.Integer(model, "aktual", 0, 9);
  const int fanRows = r.Has(model, "fanRows") ? r.Integer(model, "fanRows", 1, 2) : 1;
  d.FinningRecord = r.Has(model, "FinningRecord") ? r.Text(model, "FinningRecord") : std::string();
  if (!r.err.empty()) return r.err;
  std::string finError;
  if (!d.Finning.Create(g.InnerDiameter(), d.FinningRecord, finError)) return where + ": " + finError;

  const bool given = model.contains("AirFlow_m3h");
  double fanD = 0;
  if (std::string e = ReadAirSide(r, model, fans, kAir, d, fanD); !e.empty()) return e;

  // Outline, mm. Flat units lie with the coil horizontal under one row of fans; V units stand
  // their two coils at 27° from the vertical under one or two rows of fans.
  const double face = g.Ntubex * g.Sfx * 1000, depth = g.Nrowsx * g.Sdx * 1000;
  const double finL = g.FinLengthx * 1000;
  if (d.FanNumber % fanRows != 0) return where + ": число вентиляторов не делится на число рядов";
  const double pitch = finL / (d.FanNumber / fanRows);
  double L = 0, W = 0, H = 0, legs = 0;
  if (d.TypeCN == "I") {
    if (fanRows != 1) return where + ": у плоского блока вентиляторы стоят в один ряд";
    L = Round(finL + 300, 10);
    W = Round(face + 120, 10);
    H = Round(450 + depth + 300 + 60, 10);
    legs = 450;
    if (fanD > face + 40) return where + ": вентилятор шире плоского теплообменника";
  } else {
    const double a = kVAngle * kPi / 180;
    const double spread = face * std::sin(a) + depth * std::cos(a);
    const double rise = face * std::cos(a) + depth * std::sin(a);
    L = Round(finL + 400, 10);
    W = Round(200 + 2 * spread + 120, 10);
    H = Round(600 + rise + 250 + 60, 10);
    legs = 600;
    if (fanD > W / fanRows - 60) return where + ": вентиляторы не помещаются по ширине блока";
  }
  if (fanD > pitch - 30) return where + ": вентиляторы не помещаются по длине блока";
  d.Dimentions = Mm(L) + "x" + Mm(W) + "x" + Mm(H);

  // The fans' operating point with air at 30 °C and clean fins.
  d.ipts.tAirIn = 30;
  d.AirFlow();
  if (!d.enable) return where + ": вентиляторы не проходят сопротивление теплообменника";
  d.ipts = TCondInputs{};
  d.MassAirflow = 0;
  d.enable = false;
  if (!given) d.AirFlowx = 0;

  // Headers and connections, one of each per coil.
  const Pipe in = HeaderPipe(g, kGasHeaderShare), out = HeaderPipe(g, kLiquidHeaderShare);
  d.DiamInColl = d.DiamInlet = (in.od - 2 * in.wall) / 1000;
  d.DiamOutColl = d.DiamOutlet = (out.od - 2 * out.wall) / 1000;
  d.InletNumber = d.OutletNumber = 1;
  d.InOutDimentions = "вход " + std::to_string(d.CoilNumber) + " x " + Mm(in.od) + " мм, выход " +
                      std::to_string(d.CoilNumber) + " x " + Mm(out.od) + " мм";

  // Masses: the model's coils and fans; the unit adds the casing (galvanised sheet, about
  // 6 kg/m² of outer face), the legs and the headers.
  d.massadd1 = Round(d.massFanandCoil(), 0.1);
  const double Lm = L / 1000, Wm = W / 1000, Hm = (H - legs) / 1000;
  const double casing = 6 * (2 * Lm * Hm + 2 * Wm * Hm + Lm * Wm);
  const double legMass = (Lm > 4 ? 6 : 4) * (d.TypeCN == "V" ? 14 : 8);
  auto kgPerM = [](const Pipe& p) { return kPi * (p.od - p.wall) / 1000 * p.wall / 1000 * 8900; };
  const double headers = d.CoilNumber * (face / 1000 + 0.2) * (kgPerM(in) + kgPerM(out));
  d.massadd2 = Round(d.massadd1 + casing + legMass + headers, 0.1);
  d.AREA = Round(d.ExtArea(), 0.1);

  // List price, euros: material and labour by mass, the finned block by its surface (wavy fins
  // +4 %, slit +7 %, grooved tubes +5 % of it), the fans by size (EC motors dearer), or the
  // maker's own fan set by its power.
  if (model.contains("Price")) {
    d.Price = r.Number(model, "Price", 100, 1e6);
    if (!r.err.empty()) return r.err;
  } else {
    const double fanSet = given ? d.CoilPower * 650
                                : d.FanNumber * (120 + 0.5 * d.FanProp.Diametr * (d.FanProp.Pole == 0 ? 1.8 : 1.0));
    const double fin = (g.LamelTypex == 0 ? 1.0 : g.LamelTypex == 1 ? 1.04
                                                                    : 1.07) *
                       (d.Finning.Enable ? 1.05 : 1.0);
    d.Price = Round(800 + 7 * d.massadd2 + 4.5 * d.AREA * fin + fanSet, 10);
  }
  d.DrawingLink = "Drawings/None.pdf";
  return {};
}

std::string WriteCondensers(const std::string& source, const std::string& output) {
  // output = ROOT/CNdensers/Condensers/Main.CNList; the fans and the drawing are found from ROOT.
  const fs::path out(output);
  const fs::path family = out.parent_path().parent_path();
  FanArray fans;
  if (std::string e = LoadFans(family.parent_path(), fans); !e.empty()) return e;

  CondenserList list;
  const std::string failed = ForEachModel(source, kKeys, nullptr, [&](const json& series, const json& model, const std::string& where) -> std::string {
    CondProperty d;
    if (std::string e = Design(model, series, fans, where, d); !e.empty()) return e;
    if (FindByName(list, d.Name) >= 0) return where + ": имя \"" + d.Name + "\" уже есть";
    list.push_back(std::move(d));
    return {};
  });
  if (!failed.empty()) return failed;
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (std::string e = WritePlaceholderDrawing((family / "Drawings").string()); !e.empty()) return e;
  std::string err;
  if (!WriteCNListFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("condensers", &WriteCondensers);

}  // namespace
}  // namespace coolsel::datagen
