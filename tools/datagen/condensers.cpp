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
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Datagen.h"
#include "SimplePdf.h"
#include "engines/FanCatalogue.h"
#include "modules/CNList.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Copper header pipes: outside diameter × wall, mm, and the nominal size.
struct Pipe {
  double od, wall;
  int dn;
};
constexpr Pipe kPipes[] = {{12, 1, 10},  {16, 1, 12},    {22, 1, 20},  {28, 1.5, 25},
                           {35, 1.5, 32}, {42, 1.5, 40}, {54, 2, 50},  {76, 2, 65}, {89, 2.5, 80}};

// Header cross-section per circuit it feeds, as a share of one circuit's tube section: the
// vapour header runs at about the tube velocity, the liquid header far slower.
constexpr double kGasHeaderShare = 0.9;
constexpr double kLiquidHeaderShare = 0.35;
// Inclination of the V coils from the vertical, degrees.
constexpr double kVAngle = 27;

double Round(double v, double step) {
  return step >= 1 ? std::round(v / step) * step : std::round(v / step) / std::round(1 / step);
}
std::string Mm(double v) { return std::to_string(long(std::lround(v))); }

struct Reader {
  const std::string& where;
  const json* series = nullptr;  // defaults of the model's series
  std::string err;

  const json* Find(const json& m, const char* key) const {
    if (m.contains(key)) return &m[key];
    if (series && series->contains(key)) return &(*series)[key];
    return nullptr;
  }
  bool Has(const json& m, const char* key) const { return Find(m, key) != nullptr; }
  double Number(const json& m, const char* key, double lo, double hi) {
    const json* v = Find(m, key);
    if (!v || !v->is_number()) {
      if (err.empty()) err = where + ": нет числа \"" + key + "\"";
      return 0;
    }
    const double x = v->get<double>();
    if (!(x >= lo && x <= hi) && err.empty())
      err = where + ": \"" + key + "\" = " + std::to_string(x) + " вне " + std::to_string(lo) + "…" +
            std::to_string(hi);
    return x;
  }
  int Integer(const json& m, const char* key, int lo, int hi) {
    const json* v = Find(m, key);
    if (!v || !v->is_number_integer()) {
      if (err.empty()) err = where + ": нет целого \"" + key + "\"";
      return 0;
    }
    const int x = v->get<int>();
    if ((x < lo || x > hi) && err.empty())
      err = where + ": \"" + key + "\" = " + std::to_string(x) + " вне " + std::to_string(lo) + "…" +
            std::to_string(hi);
    return x;
  }
  std::string Text(const json& m, const char* key) {
    const json* v = Find(m, key);
    if (!v || !v->is_string()) {
      if (err.empty()) err = where + ": нет текста \"" + key + "\"";
      return {};
    }
    std::string s = v->get<std::string>();
    const std::string stored = Utf8ToCp1251(s);
    if ((stored.size() > 100 || Cp1251ToUtf8(stored) != s) && err.empty())
      err = where + ": \"" + key + "\" длиннее 100 знаков или не записывается в Windows-1251";
    return s;
  }
};

const std::set<std::string> kSeriesKeys{"series", "comment", "TypeCN", "DnarX", "WallTickX", "Sfx", "Sdx",
                                        "Configurationx", "FinStepX", "TicknessLamX", "LamelTypex", "Ntubex",
                                        "fan", "fanRows", "FinningRecord", "models"};
const std::set<std::string> kModelKeys{"Name", "comment", "Nrowsx", "Ntubex", "InCountX", "FinLengthx",
                                       "FinStepX", "LamelTypex", "fan", "FanNumber", "fanRows", "FinningRecord",
                                       "aktual", "AirFlow_m3h", "CoilPower", "NoiseLevel", "fanDiameter",
                                       "Price"};

// The smallest pipe whose bore carries `share` of the tube section of each circuit it feeds.
Pipe HeaderPipe(const Geometry& g, double share) {
  const double di = g.InnerDiameter();
  const double need = share * g.Circuits() * di * di;
  for (const Pipe& p : kPipes) {
    const double d = (p.od - 2 * p.wall) / 1000;
    if (d * d >= need) return p;
  }
  return kPipes[std::size(kPipes) - 1];
}

// One design from its model entry and its series; an empty string or what is wrong.
std::string Design(const json& model, const json& series, const FanArray& fans, const std::string& where,
                   CondProperty& d) {
  if (!model.is_object()) return where + ": ожидается объект";
  for (auto& [k, v] : model.items())
    if (!kModelKeys.count(k)) return where + ": неизвестное поле \"" + k + "\"";
  Reader r{where, &series, {}};
  d.Name = r.Text(model, "Name");
  d.TypeCN = r.Text(series, "TypeCN");
  if (r.err.empty() && d.TypeCN != "I" && d.TypeCN != "V")
    return where + ": \"TypeCN\" должен быть \"I\" или \"V\"";
  d.CoilNumber = d.TypeCN == "V" ? 2 : 1;

  Geometry& g = d.Geom;
  g.DnarX = r.Number(model, "DnarX", 6, 20) / 1000;
  g.WallTickX = r.Number(model, "WallTickX", 0.2, 1.5) / 1000;
  g.Sfx = r.Number(model, "Sfx", 15, 60) / 1000;
  g.Sdx = r.Number(model, "Sdx", 12, 60) / 1000;
  g.Configurationx = r.Integer(model, "Configurationx", 0, 1);
  g.FinStepX = r.Number(model, "FinStepX", 1.6, 4) / 1000;
  g.TicknessLamX = r.Number(model, "TicknessLamX", 0.08, 0.3) / 1000;
  g.LamelTypex = r.Integer(model, "LamelTypex", 0, 2);
  g.Ntubex = r.Integer(model, "Ntubex", 4, 200);
  g.Nrowsx = r.Integer(model, "Nrowsx", 1, 8);
  g.InCountX = r.Integer(model, "InCountX", 1, 400);
  g.FinLengthx = r.Number(model, "FinLengthx", 300, 12000) / 1000;
  g.ThermocondTr = 385, g.DensityTr = 8900;   // copper tubes
  g.ThermocondLam = 230, g.DensityLam = 2710;  // aluminium fins
  g.SetFactors();
  d.aktual = r.Integer(model, "aktual", 0, 9);
  const int fanRows = r.Has(model, "fanRows") ? r.Integer(model, "fanRows", 1, 2) : 1;
  d.FinningRecord = r.Has(model, "FinningRecord") ? r.Text(model, "FinningRecord") : std::string();
  if (!r.err.empty()) return r.err;
  if (g.TubesPerCoil() % g.InCountX != 0)
    return where + ": трубки (" + std::to_string(g.TubesPerCoil()) + ") не делятся поровну на " +
           std::to_string(g.InCountX) + " заходов";
  std::string finError;
  if (!d.Finning.Create(g.InnerDiameter(), d.FinningRecord, finError)) return where + ": " + finError;

  const bool given = model.contains("AirFlow_m3h");
  double fanD = 0;
  if (given) {
    d.AirMethod = kAirFlowGiven;
    d.AirFlowx = r.Number(model, "AirFlow_m3h", 1000, 1e6) / 3600;
    d.FanNumber = r.Integer(model, "FanNumber", 1, 24);
    d.CoilPower = r.Number(model, "CoilPower", 0.1, 200);
    d.NoiseLevel = r.Number(model, "NoiseLevel", 20, 120);
    fanD = r.Number(model, "fanDiameter", 300, 2000);
    if (!r.err.empty()) return r.err;
  } else {
    const std::string fanName = r.Text(model, "fan");
    const int count = r.Integer(model, "FanNumber", 1, 24);
    if (!r.err.empty()) return r.err;
    const int k = FindFan(fans, fanName);
    if (k < 0) return where + ": вентилятора \"" + fanName + "\" нет в " + kFanFileName;
    d.SetFans(fans[std::size_t(k)], count);
    d.CoilPower = Round(count * d.FanProp.MaxPower, 0.01);
    d.NoiseLevel = std::nearbyint(10 * std::log10(double(count)) + d.FanProp.NoiseLevel);
    fanD = d.FanProp.Diametr;
  }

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
    const double fin = (g.LamelTypex == 0 ? 1.0 : g.LamelTypex == 1 ? 1.04 : 1.07) * (d.Finning.Enable ? 1.05 : 1.0);
    d.Price = Round(800 + 7 * d.massadd2 + 4.5 * d.AREA * fin + fanSet, 10);
  }
  d.DrawingLink = "Drawings/None.pdf";
  return {};
}

SimplePdf NoDrawing() {
  SimplePdf pdf;
  pdf.SetLineWidth(1.2);
  pdf.Rect(20, 20, pdf.Width() - 40, pdf.Height() - 40);
  pdf.SetGray(0.4);
  pdf.Text(pdf.Width() / 2, pdf.Height() / 2, 20, "No drawing for this design", SimplePdf::Font::Bold,
           SimplePdf::Align::Center);
  return pdf;
}

std::string WriteCondensers(const std::string& source, const std::string& output) {
  std::ifstream in(source);
  if (!in) return "не удается открыть \"" + source + "\"";
  const json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return "\"" + source + "\": ошибка синтаксиса JSON";
  if (!doc.is_object() || !doc.contains("series") || !doc["series"].is_array())
    return "\"" + source + "\": ожидается объект с массивом \"series\"";

  // output = ROOT/CNdensers/Condensers/Main.CNList; the fans and the drawing are found from ROOT.
  const fs::path out(output);
  const fs::path family = out.parent_path().parent_path();
  const fs::path root = family.parent_path();
  FanArray fans;
  std::string err;
  const std::string fanFile = (root / kFanFileName).string();
  if (ReadFanFile(fanFile, fans, err) != ReadStatus::Ok)
    return err.empty() ? "нет каталога вентиляторов \"" + fanFile + "\"" : err;

  CondenserList list;
  for (std::size_t si = 0; si < doc["series"].size(); ++si) {
    const json& series = doc["series"][si];
    const std::string sw = "\"" + source + "\", серия " + std::to_string(si);
    if (!series.is_object()) return sw + ": ожидается объект";
    for (auto& [k, v] : series.items())
      if (!kSeriesKeys.count(k)) return sw + ": неизвестное поле \"" + k + "\"";
    if (!series.contains("models") || !series["models"].is_array() || series["models"].empty())
      return sw + ": нет массива \"models\"";
    for (std::size_t mi = 0; mi < series["models"].size(); ++mi) {
      const std::string where = sw + ", модель " + std::to_string(mi);
      CondProperty d;
      if (std::string e = Design(series["models"][mi], series, fans, where, d); !e.empty()) return e;
      if (FindCondenser(list, d.Name) >= 0) return where + ": имя \"" + d.Name + "\" уже есть";
      list.push_back(std::move(d));
    }
  }
  std::error_code ec;
  const fs::path drawingDir = family / "Drawings";
  fs::create_directories(out.parent_path(), ec);
  fs::create_directories(drawingDir, ec);
  if (!AtomicWriteFile((drawingDir / "None.pdf").string(), NoDrawing().Bytes(), err)) return err;
  if (!WriteCNListFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("condensers", &WriteCondensers);

}  // namespace
}  // namespace coolsel::datagen
