#include "cli/CoilRateCommon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

namespace coolsel::cli {

namespace {

// The refrigerant windows pick this entry of the refrigerant list when they open.
constexpr std::size_t kDefaultRefIndex = 6;

std::string Bracketed(double v) { return " [" + FormatGeneral(v, '.') + "]"; }

}  // namespace

// --- The design ---

bool DesignFileChosen(DesignSource& s, const Context& ctx) {
  const bool entry = s.index || !s.name.empty();
  if (s.design.empty() && s.list.empty() && entry && !s.startList.empty()) s.list = ctx.path(s.startList);
  if (s.design.empty() == s.list.empty())
    throw InputError("укажите проект: --design FILE или --index N или --name NAME (из --list FILE, иначе из " +
                     Quoted(s.startList) + ")");
  if (!s.design.empty()) {
    if (entry) throw InputError("--index и --name относятся к --list");
    return true;
  }
  if (s.index.has_value() == !s.name.empty())
    throw InputError("--list: укажите одно из --index N или --name NAME");
  return false;
}

FanArray LoadFans(const Context& ctx) {
  FanArray list;
  std::string error;
  if (ReadFanFile(ctx.path(kFanFileName), list, error) == ReadStatus::Failed) throw FileError(error);
  return list;
}

PropFan FanFromJson(const DesignFile& f) {
  const std::string where = "FanProp";
  const Json& o = f.object(where);
  PropFan fan;
  auto text = [&](const char* key, std::string& out, bool required) {
    if (!o.contains(key)) {
      if (required) throw f.error("нет поля " + Quoted(where + "." + key));
      return;
    }
    if (!o.at(key).is_string()) throw f.error("поле " + Quoted(where + "." + key) + " должно быть строкой");
    out = o.at(key).get<std::string>();
    if (FanNameKey(out).size() < Utf8ToCp1251(out).size())
      throw f.error("поле " + Quoted(where + "." + key) + " длиннее 100 знаков");
  };
  auto real = [&](const char* key) { return o.contains(key) ? f.number(o, where, key) : 0.0; };
  text("FanName", fan.FanName, true);
  text("funtype", fan.funtype, false);
  text("Voltage", fan.Voltage, false);
  fan.MaxPower = real("MaxPower");
  fan.MaxCurrent = real("MaxCurrent");
  fan.Diametr = real("Diametr");
  fan.NoiseLevel = real("NoiseLevel");
  fan.Mass = real("Mass");
  fan.Pole = o.contains("Pole") ? f.integer(o, where, "Pole") : 0;
  auto curve = [&](const char* key, mass& out) {
    const std::string name = Quoted(where + "." + key);
    if (!o.contains(key)) throw f.error("нет поля " + name);
    const Json& a = o.at(key);
    if (!a.is_array() || a.empty() || a.size() > std::size_t(kFanMaxPoints))
      throw f.error("поле " + name + " должно быть массивом из 1…101 чисел");
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_number()) throw f.error("поле " + name + ": элемент " + std::to_string(i) + " не число");
      out[i] = a[i].get<double>();
    }
    return int(a.size());
  };
  const int nv = curve("VFlow", fan.VFlow);
  const int np = curve("Dp", fan.Dp);
  if (nv != np) throw f.error("поля \"FanProp.VFlow\" и \"FanProp.Dp\" должны быть одной длины");
  fan.Count = nv;
  for (int i = 1; i < nv; ++i)
    if (!(fan.VFlow[std::size_t(i)] > fan.VFlow[std::size_t(i - 1)]))
      throw f.error("поле \"FanProp.VFlow\": расходы должны возрастать");
  return fan;
}

void ReadCoilDesign(const DesignFile& f, const Context& ctx, LiquidCoilProperty& d) {
  d.Name = f.has("Name") ? f.text("Name") : std::filesystem::path(f.path()).stem().string();
  d.Geom = f.geometry();
  d.CoilNumber = f.integer("CoilNumber");
  if (d.CoilNumber < 1) throw f.error("поле \"CoilNumber\" должно быть не меньше 1");
  d.DiamColl = f.number("DiamColl");
  d.DiamInOutlet = f.number("DiamInOutlet");
  d.InletNumber = f.integer("InletNumber");
  if (d.DiamColl < 0) throw f.error("поле \"DiamColl\" не может быть отрицательным");
  if (d.DiamInOutlet < 0) throw f.error("поле \"DiamInOutlet\" не может быть отрицательным");
  if (d.InletNumber < 0) throw f.error("поле \"InletNumber\" не может быть отрицательным");

  ReadFanCoilFields(f, ctx, d);
}

void ReadFanCoilFields(const DesignFile& f, const Context& ctx, FanCoilProperty& d) {
  const bool fanGiven = f.has("FanProp") || f.has("FanName");
  d.AirMethod = f.integer("AirMethod", fanGiven ? kAirFlowFans : kAirFlowGiven);
  if (d.AirMethod == kAirFlowFans) {
    if (f.has("FanProp") == f.has("FanName"))
      throw f.error("вентилятор задается одним из полей \"FanProp\" (запись) или \"FanName\" (имя из " +
                    std::string(kFanFileName) + ")");
    PropFan fan;
    if (f.has("FanProp")) {
      fan = FanFromJson(f);
    } else {
      const FanArray fans = LoadFans(ctx);
      const std::string name = f.text("FanName");
      const int i = FindFan(fans, name);
      if (i < 0)
        throw f.error("вентилятор " + Quoted(name) + " не найден в " + Quoted(ctx.path(kFanFileName)));
      fan = fans[std::size_t(i)];
    }
    const int count = f.integer("FanNumber");
    if (count < 1) throw f.error("поле \"FanNumber\" должно быть не меньше 1");
    d.SetFans(fan, count);
  } else if (d.AirMethod == kAirFlowGiven) {
    d.AirFlowx = f.number("AirFlowx");
    if (!(d.AirFlowx > 0)) throw f.error("поле \"AirFlowx\" (расход воздуха, м³/с) должно быть больше 0");
    d.FanNumber = f.integer("FanNumber", 0);
  } else {
    throw f.error("поле \"AirMethod\" должно быть 0 (расход воздуха задан) или 1 (вентиляторы)");
  }
  d.CoilPower = f.number("CoilPower", 0);
  d.Price = f.number("Price", 0);
  d.massadd1 = f.number("massadd1", 0);
  d.massadd2 = f.number("massadd2", 0);
  d.AREA = f.number("AREA", 0);
  if (f.has("NoiseLevel"))
    d.NoiseLevel = f.number("NoiseLevel");
  else if (d.AirMethod == kAirFlowFans)
    // The level the window shows for a fan design: the fans' levels added up.
    d.NoiseLevel = std::nearbyint(10 * std::log10(double(d.FanNumber)) + d.FanProp.NoiseLevel);
  if (f.has("Dimentions")) d.Dimentions = f.text("Dimentions");
  if (f.has("InOutDimentions")) d.InOutDimentions = f.text("InOutDimentions");
}

// --- The conditions ---

CLI::App& AddRateCommand(CLI::App& app, const std::string& group, const std::string& groupHelp,
                         const std::string& rateHelp) {
  CLI::App* g = app.add_subcommand(group, groupHelp);
  g->require_subcommand(1);
  return *g->add_subcommand("rate", rateHelp);
}

void AddDesignOptions(CLI::App& cmd, DesignSource& s, const std::string& designHelp,
                      const std::string& listHelp, const std::string& startList) {
  s.startList = startList;
  cmd.add_option("--design", s.design, designHelp);
  cmd.add_option("--list", s.list, listHelp + "; with --index or --name alone, " + startList + " of the data root");
  cmd.add_option("--index", s.index, "Position in the list, from 0");
  cmd.add_option("--name", s.name, "Name in the list");
}

namespace {

// --tair … --flow, the air and the liquid of a window's conditions.
void AddAirAndLiquidOptions(CLI::App& cmd, double& tair, double& rh, double& alt, std::string& liquid,
                            double& conc, std::optional<double>& tliqIn, std::optional<double>& tliqOut,
                            std::optional<double>& flow, const ConditionDefaults& d) {
  cmd.add_option("--tair", tair, "Air temperature, C")->capture_default_str();
  cmd.add_option("--rh", rh, "Relative humidity, %")->capture_default_str();
  cmd.add_option("--alt", alt, "Site altitude, km")->capture_default_str();
  cmd.add_option("--liquid", liquid,
                 "Liquid: name (Russian or English) or index from 'liquid list'; the first one by default");
  cmd.add_option("--conc", conc, "Concentration, % (solutions)")->capture_default_str();
  cmd.add_option("--tliq-in", tliqIn, "Liquid inlet temperature, C" + Bracketed(d.tliqIn));
  cmd.add_option("--tliq-out", tliqOut, "Liquid outlet temperature, C" + Bracketed(d.tliqOut));
  cmd.add_option("--flow", flow, "Liquid flow, m3/h" + Bracketed(d.flow));
}

}  // namespace

void AddConditionOptions(CLI::App& cmd, RateConditions& c, const ConditionDefaults& d) {
  c.tair = d.tair;
  c.rh = d.rh;
  c.duty = d.duty;
  AddAirAndLiquidOptions(cmd, c.tair, c.rh, c.alt, c.liquid, c.conc, c.tliqIn, c.tliqOut, c.flow, d);
  cmd.add_option("--duty", c.duty, "Required duty, kW (sets the derived quantity first)")
      ->capture_default_str();
  cmd.add_option("--derive", c.derive, "The liquid quantity the rating finds")
      ->check(CLI::IsMember({"tout", "flow", "tin"}))
      ->capture_default_str();
  cmd.add_option("--distance", c.distance, "Distance for the sound level, m")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
}

ConditionValues ValuesOf(const RateConditions& c, const ConditionDefaults& d) {
  return {c.tair, c.rh, c.alt, c.conc, c.tliqIn.value_or(d.tliqIn), c.tliqOut.value_or(d.tliqOut),
          c.flow.value_or(d.flow), c.duty};
}

void ConditionsJson(Json& out, const std::string& liquid, const LiquidCoilConditions& in,
                    double tliqOut, double flow, double duty, const std::string& derive) {
  out["Liquid"] = liquid;
  out["Concentration"] = in.Concentration;
  out["TAir"] = in.TAir;
  out["Humidity"] = in.Humidity;
  out["Height"] = in.Height;
  out["TLiqIn"] = in.TLiqIn;
  out["TLiqOut"] = tliqOut;
  out["VolFlow"] = flow;
  out["Duty"] = duty;
  out["derive"] = derive;
}

bool AirFlowJson(Json& out, const LiquidCoilProperty& d, const SingleCapacity& r,
                 const RateMessages& messages) {
  out["AirFlowx"] = d.AirFlowx;
  out["MassAirflow"] = d.MassAirflow;
  out["enable"] = d.enable;
  if (r.Rated) return true;
  out["codemistake"] = d.codemistake;
  out["messmistake"] = d.messmistake;
  if (!messages.list.empty()) out["messages"] = messages.list;
  return false;
}

void KeepRated(LiquidCoilProperty& d, const SingleCapacity& r, const LiquidCoilConditions& in, double dfrost) {
  d.codemistake = r.Code;
  d.messmistake = r.Message;
  d.LiqPressuredrop(d.LiqVolFlow, (d.tliqinlet + d.tliqoutlet) / 2);
  d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.TAir, in.Humidity, in.Height, dfrost);
}

void RatedJson(Json& out, const LiquidCoilProperty& d, double distance) {
  out["tliqinlet"] = d.tliqinlet;
  out["tliqoutlet"] = d.tliqoutlet;
  out["tairoutlet"] = d.tairoutlet;
  out["LiqVolFlow"] = d.LiqVolFlow;
  out["APD"] = d.APD;
  out["LPD"] = d.LPD;
  out["HPD"] = d.HPD;
  PutUnitResults(out, d, d.InletVolume(), distance);
}

void RefuseGivenDerived(const RateConditions& c) {
  const bool tout = c.derive == "tout", tin = c.derive == "tin";
  const std::optional<double>& derived = tout ? c.tliqOut : tin ? c.tliqIn
                                                                : c.flow;
  if (derived)
    throw InputError("--derive " + c.derive + ": эта величина вычисляется, ее нельзя задавать (" +
                     (tout ? "--tliq-out" : tin ? "--tliq-in"
                                                : "--flow") +
                     ")");
}

std::vector<liq> LoadLiquids(const Context& ctx) {
  std::vector<liq> list;
  std::string error;
  if (LoadLiquidCatalogue(ctx.path(kLiquidCatalogueFile), list, error) == ReadStatus::Failed)
    throw FileError(error);
  if (list.empty()) throw FileError("нет жидкостей: " + Quoted(ctx.path(kLiquidCatalogueFile)) + " не найден или пуст");
  return list;
}

const liq& ChooseLiquid(const std::vector<liq>& list, const std::string& key, const Context& ctx) {
  if (key.empty()) return list.front();
  for (const liq& x : list)
    if (x.Name == key || x.NameEng == key) return x;
  if (key.find_first_not_of("0123456789") == std::string::npos && key.size() < 9) {
    const std::size_t i = std::stoul(key);
    if (i < list.size()) return list[i];
  }
  throw InputError("жидкость " + Quoted(key) + " не найдена в " + Quoted(ctx.path(kLiquidCatalogueFile)) +
                   " (имя или номер из \"liquid list\")");
}

double Fixed2(double v) { return ShownWith2Decimals(v); }

void InputChecks::fail(bool bad, const std::string& text) {
  if (bad) failures += text + "\n";
}

void InputChecks::warn(bool bad, const std::string& text) {
  if (bad) warnings += text + "\n";
}

void InputChecks::finish(const Catalog& tr) {
  if (!failures.empty()) {
    failures.pop_back();
    throw InputError(failures);
  }
  if (!warnings.empty()) PrintWarning(warnings, tr);
}

void FinishChecks(const coolsel::InputChecks& checks, const Context& ctx) {
  if (checks.Failed()) throw InputError(checks.Message());
  if (!checks.Message().empty()) PrintWarning(checks.Message(), ctx.tr);
}

LiquidDerived DerivedOf(const std::string& derive) {
  if (derive == "tin") return LiquidDerived::TLiqIn;
  if (derive == "flow") return LiquidDerived::Flow;
  if (derive == "duty") return LiquidDerived::Duty;
  return LiquidDerived::TLiqOut;
}

void WarnUnsettled(bool converged, const Context& ctx) {
  if (!converged)
    PrintWarning(
        "температура по балансу с требуемой производительностью не установилась, взято "
        "последнее приближение",
        ctx.tr);
}

// --- Selection from a list ---

void AddSelectOptions(CLI::App& sel, SelectOptions& a, const SelectDefaults& d) {
  a.tair = d.tair;
  a.rh = d.rh;
  a.maxNoise = d.maxNoise;
  a.poles = d.poles;
  AddAirAndLiquidOptions(sel, a.tair, a.rh, a.alt, a.liquid, a.conc, a.tliqIn, a.tliqOut, a.flow,
                         ConditionDefaults{d.tair, d.rh, d.tliqIn, d.tliqOut, d.flow, d.duty});
  sel.add_option("--duty", a.duty, "Required duty, kW" + Bracketed(d.duty));
  sel.add_option("--derive", a.derive, "The liquid quantity found from the other three by the energy balance")
      ->check(CLI::IsMember({"tout", "flow", "tin", "duty"}))
      ->capture_default_str();
  AddSelectFilterOptions(sel, a);
}

void AddSelectFilterOptions(CLI::App& sel, SelectOptions& a) {
  sel.add_option("--band-min", a.bandMin, "Capacity band from, % of the duty")->capture_default_str();
  sel.add_option("--band-max", a.bandMax, "Capacity band to, % of the duty")->capture_default_str();
  sel.add_option("--range", a.range, "List all accepted designs or only those in the band")
      ->check(CLI::IsMember({"all", "band"}))
      ->capture_default_str();
  sel.add_option("--min-price", a.minPrice, "Propose the cheapest design within the band")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  sel.add_option("--max-dp", a.maxDp, "Highest liquid pressure drop, kPa")->capture_default_str();
  sel.add_option("--noise-distance", a.noiseDistance, "Distance of the sound level, m")->capture_default_str();
  sel.add_option("--max-noise", a.maxNoise, "Highest sound level at that distance, dB(A)")->capture_default_str();
}

void AddSelectRunOptions(CLI::App& sel, SelectOptions& a, const std::string& listHelp) {
  sel.add_option("--supply", a.supply, "Fan supplies ticked, as the fan records spell them [both of the window]")
      ->delimiter(',');
  sel.add_option("--list", a.list, listHelp);
  sel.add_option("--threads", a.threads, "Worker threads of the ratings, 0: one per core")->capture_default_str();
  sel.add_flag("--explain", a.explain, "Also list every design that is not selected with the filter that dropped it");
}

void RefuseSelectConflicts(const SelectOptions& a) {
  const std::optional<double>* given[] = {&a.tliqIn, &a.tliqOut, &a.flow, &a.duty};
  const char* names[] = {"--tliq-in", "--tliq-out", "--flow", "--duty"};
  const int k = int(DerivedOf(a.derive));
  if (given[k]->has_value())
    throw InputError("--derive " + a.derive + ": эта величина вычисляется, ее нельзя задавать (" + names[k] + ")");
  if (a.threads < 0) throw InputError("--threads: число потоков не может быть отрицательным (0 — по числу ядер)");
}

void FillSelectionFilters(SelectionFilters& f, const SelectOptions& a, double dutykW) {
  f.DP = a.maxDp;
  f.Distance = a.noiseDistance;
  f.NoiseMax = a.maxNoise;
  f.DutykW = dutykW;
  f.MinPercent = a.bandMin;
  f.MaxPercent = a.bandMax;
  f.Supplies.clear();
  for (const std::string& s : a.supply)
    if (!s.empty()) f.Supplies.push_back(s);
  f.RangeOnly = a.range == "band";
  f.MinPrice = a.minPrice == "yes";
}

void PrintSelection(const Json& rows, const Json& dropped, bool explain, const Context& ctx) {
  if (!explain) {
    PrintRows(rows, ctx, std::cout);
    return;
  }
  if (ctx.format == "json") {
    std::cout << Json{{"rows", rows}, {"dropped", dropped}}.dump(2) << "\n";
    return;
  }
  PrintRows(rows, ctx, std::cout);
  std::cout << "\n";
  if (!dropped.empty()) PrintRows(dropped, ctx, std::cout);
}

void PutUnitResults(Json& out, const FanCoilProperty& d, double inletVolume, double distance) {
  out["codemistake"] = d.codemistake;
  out["messmistake"] = d.messmistake;
  out["CoilPower"] = d.CoilPower;
  out["InletVolume"] = inletVolume;
  out["ExtArea"] = d.ExtArea();
  out["massFanandCoil"] = d.massFanandCoil();
  out["NoiseLevel"] = d.NoiseLevel;
  out["r"] = distance;
  out["NoiselevelfromDistance10"] = d.NoiselevelfromDistance10(distance);
}

MessageSink RateMessages::sink(const Catalog& tr) {
  return [this, &tr](const std::string& m) {
    list.push_back(m);
    PrintNote(m, tr);
  };
}

// --- The refrigerant ---

TRef LoadRefrigerant(const Context& ctx, std::string& name) {
  const std::string folder = ctx.path(kRefdataFolder);
  const std::vector<std::string> names = ListRefrigerants(folder);
  if (name.empty()) {
    if (names.empty()) throw FileError("нет хладагентов в " + Quoted(folder));
    name = names[std::min(kDefaultRefIndex, names.size() - 1)];
  }
  std::string error;
  if (!CheckRefName(name, error)) throw InputError("--ref: " + error);
  if (std::find(names.begin(), names.end(), name) == names.end())
    throw InputError("хладагент " + Quoted(name) + " не найден в " + Quoted(folder));
  TRef ref;
  const std::string path = RefFilePath(folder, name);
  if (ref.ReadFromFile(path, error) != ReadStatus::Ok)
    throw FileError(error.empty() ? "нет файла " + Quoted(path) : error);
  return ref;
}

}  // namespace coolsel::cli
