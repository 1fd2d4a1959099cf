// coolsel-cli drycooler energy and condenser energy: what a design costs to run over a year's
// climate. The design and its design point are taken exactly as the family's rate command takes
// them; each bin of the climate is then rated with the fans at the slowest setting that does the
// bin's duty (modules/Energy.h), and the year summed up: energy, cost and CO2.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DrycoolerCommon.h"
#include "cli/CondenserCommon.h"
#include "cli/DesignFile.h"
#include "engines/Condenser.h"
#include "engines/Drycooler.h"
#include "modules/Climate.h"
#include "modules/DCInputs.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "modules/Energy.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {


// --- The year's options ---

struct EnergyOptions {
  std::string climate;
  std::string control = "ec";
  double minSpeed = 10;  // %
  std::string load;      // "PCT@T"
  double price = 0, co2 = 0;
};

void AddEnergyOptions(CLI::App& cmd, EnergyOptions& e) {
  cmd.add_option("--climate", e.climate,
                 "The year: a demo climate by name (climates/NAME.csv of the data root) or a CSV "
                 "file with columns t (C), hours and optionally rh (%)")
      ->required();
  cmd.add_option("--control", e.control, "Fan control: ec (speed) or steps (fans on and off)")
      ->check(CLI::IsMember({"ec", "steps"}))
      ->capture_default_str();
  cmd.add_option("--min-speed", e.minSpeed, "EC: the slowest fan speed, % of full")
      ->check(CLI::Range(1.0, 100.0))
      ->capture_default_str();
  cmd.add_option("--load", e.load,
                 "Part-load line PCT@T: full duty at and above the design air temperature, falling "
                 "linearly to PCT % of it at T (C) and held there below; constant duty without it");
  cmd.add_option("--price", e.price, "Electricity price per kWh")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--co2", e.co2, "CO2 per kWh, kg")->check(CLI::NonNegativeNumber)->capture_default_str();
}

// A demo climate by its name, or a file. Names are plain words: nothing the user types can make a
// name reach outside the climates folder.
bool IsPlainName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string Trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t");
  return from == std::string::npos ? std::string() : s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

Climate LoadClimate(const std::string& key, const Context& ctx) {
  const bool byName = IsPlainName(key);
  const std::string path = byName ? ctx.path("climates/" + key + ".csv") : key;
  Climate c;
  std::string error;
  switch (ReadClimateFile(path, c, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: {
      if (!byName) throw FileError("климат " + Quoted(key) + " не найден");
      std::string known;
      std::error_code ec;
      for (const auto& f : std::filesystem::directory_iterator(ctx.path("climates"), ec))
        if (f.path().extension() == ".csv") known += (known.empty() ? "" : ", ") + f.path().stem().string();
      throw InputError("--climate: нет климата " + Quoted(key) + (known.empty() ? "" : " (есть: " + known + ")"));
    }
    case ReadStatus::Failed: throw FileError(error);
  }
  if (byName) c.name = key;
  return c;
}

EnergySettings SettingsOf(const EnergyOptions& e, double designT) {
  EnergySettings s;
  s.control = e.control == "steps" ? FanControl::Steps : FanControl::Ec;
  s.MinSpeed = e.minSpeed / 100;
  s.price = e.price;
  s.co2 = e.co2;
  if (!e.load.empty()) {
    const std::size_t at = e.load.find('@');
    double pct = 0, t = 0;
    if (at == std::string::npos || !ParseNumber(Trimmed(e.load.substr(0, at)), '.', pct) ||
        !ParseNumber(Trimmed(e.load.substr(at + 1)), '.', t))
      throw InputError("--load: ожидается ПРОЦЕНТ@ТЕМПЕРАТУРА, например 40@0, а не " + Quoted(e.load));
    if (pct < 0 || pct > 100) throw InputError("--load: доля нагрузки вне 0…100 %");
    if (!(t < designT))
      throw InputError("--load: температура частичной нагрузки должна быть ниже расчетной температуры воздуха");
    s.load.constant = false;
    s.load.partFraction = pct / 100;
    s.load.partT = t;
  }
  return s;
}

// --- The output ---

void PrintYear(Json head, const EnergyYear& y, const EnergySettings& s, const Context& ctx) {
  const bool ec = s.control == FanControl::Ec;
  Json bins = Json::array();
  for (const EnergyBin& b : y.bins) {
    Json row{{"t", b.t}, {"hours", b.hours}, {"rh", b.rh * 100}, {"duty_kW", b.duty / 1000}};
    if (ec)
      row["speed"] = b.speed * 100;
    else
      row["fans_on"] = b.fansOn;
    row["capacity_kW"] = b.capacity / 1000;
    row["fan_kW"] = b.fanKW;
    row["kWh"] = b.kWh;
    row["held"] = b.held;
    if (head.contains("tCondDew")) row["tcond"] = b.tCond ? Json(*b.tCond) : Json();
    row["note"] = b.note;
    bins.push_back(std::move(row));
  }
  head["full_fan_kW"] = y.fullKW;
  head["hours"] = y.hours;
  head["kWh"] = y.kWh;
  head["cost"] = y.cost;
  head["co2_kg"] = y.co2kg;
  head["unheld_hours"] = y.unheldHours;
  if (y.unheldHours > 0)
    PrintWarning("уставка не держится " + FormatGeneral(y.unheldHours, ctx.sep()) + " ч в году: вентиляторы на полной скорости", ctx.tr);
  if (ctx.format == "json") {
    head["bins"] = bins;
    PrintObject(head, ctx, std::cout);
    return;
  }
  PrintRows(bins, ctx, std::cout);
  std::cout << "\n";
  PrintObject(head, ctx, std::cout);
}

Json SettingsJson(const std::string& name, const Climate& climate, const EnergyOptions& e) {
  Json head{{"Name", name}, {"climate", climate.name}, {"control", e.control}};
  if (e.control == "ec") head["min_speed"] = e.minSpeed;
  head["load"] = e.load.empty() ? "constant" : e.load;
  head["price"] = e.price;
  head["co2"] = e.co2;
  return head;
}

// --- Dry cooler ---


void DrycoolerYear(const DesignSource& source, const RateConditions& c, const EnergyOptions& e,
                   const Context& ctx) {
  DrycoolerProperty d = LoadDesign(source, ctx, DrycoolerFromFile, ReadDCListFile, "драйкулер");
  const Climate climate = LoadClimate(e.climate, ctx);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, c.liquid, ctx);

  RateMessages messages;
  const MessageSink sink = messages.sink(ctx.tr);
  DCInputs in;
  SetConditions(in, &DCInputs::VolFlow, chosen, sink, ValuesOf(c, kDrycoolerDefaults));
  RefuseGivenDerived(c);
  const DCDerived derived = DerivedOf(c.derive);
  bool converged = true;
  DeriveAsShown(in, derived, in.Liquid, &converged);
  WarnUnsettled(converged, ctx);
  FinishChecks(CheckMainInputs(in, derived, in.Liquid, ctx.sep()), ctx);
  const EnergySettings s = SettingsOf(e, in.TAir);
  if (s.control == FanControl::Steps && d.FanNumber < 1)
    throw InputError("--control steps: у драйкулера " + Quoted(d.Name) + " нет вентиляторов");

  // The design point as `rate` rates it: its air flow and the fans' full input.
  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = ctx.sep();
  const SingleCapacity r = RateConfigured(d, in, in.Liquid, derived, d.CoilPower, ctx.sep());
  for (const std::string& m : r.Messages) Report(sink, m);
  if (!r.Rated) throw InputError("драйкулер " + Quoted(d.Name) + " не рассчитывается в расчетной точке");

  const EnergyYear y = DrycoolerEnergy(d, in, in.Liquid, d.CoilPower, climate, s);
  Json head = SettingsJson(d.Name, climate, e);
  head["TAir"] = in.TAir;
  head["TLiqIn"] = in.TLiqIn;
  head["TLiqOut"] = in.TLiqOut;
  head["VolFlow"] = in.VolFlow;
  head["Duty"] = in.Duty;
  head["Capacity"] = r.Capacity;
  PrintYear(std::move(head), y, s, ctx);
}

const bool regDC = RegisterCommands(72, {"drycooler"}, [](CLI::App& app, Context& ctx) {
  CLI::App* dc = app.get_subcommand("drycooler");
  auto a = std::make_shared<RateCommandArgs<RateConditions>>();
  auto e = std::make_shared<EnergyOptions>();
  CLI::App* cmd = dc->add_subcommand(
      "energy",
      "A dry cooler's fan energy over a year: the design and its design point as `drycooler rate` "
      "takes them; in every bin of the climate the fans hold the design's liquid outlet at the "
      "design flow and the bin's duty (EC: the lowest speed, power by the fan laws n^3; steps: the "
      "fewest fans). Rows per bin (t, hours, speed % or fans_on, fan_kW, kWh, ...), then the "
      "year: hours, kWh, cost, co2_kg");
  AddDesignOptions(*cmd, a->source,
                   "Design file (JSON), as for drycooler rate", "Dry-cooler list file (.DCList)", kDCListMain);
  AddConditionOptions(*cmd, a->cond, kDrycoolerDefaults);
  AddEnergyOptions(*cmd, *e);
  cmd->callback([&ctx, a, e] { DrycoolerYear(a->source, a->cond, *e, ctx); });
});

// --- Condenser ---

struct CondenserYearOptions : EnergyOptions {
  std::optional<double> tcondMin;
};

void CondenserYear(const DesignSource& source, const CondenserRateConditions& cond,
                   const CondenserYearOptions& e, const Context& ctx) {
  CondenserRateConditions c = cond;
  CondProperty d = LoadCondenser(source, ctx);
  const Climate climate = LoadClimate(e.climate, ctx);
  const TRef ref = LoadRefrigerant(ctx, c.ref);
  const TCondInputs in = CondenserRateInputs(c, ref, ctx);
  EnergySettings s = SettingsOf(e, in.tAirIn);
  if (e.tcondMin) {
    if (!(*e.tcondMin < in.tCondDew))
      throw InputError("--tcond-min: минимальная температура конденсации должна быть ниже --tcond");
    if (!(*e.tcondMin > in.tAirIn - 100)) throw InputError("--tcond-min: нет такой температуры конденсации");
    s.TCondMin = e.tcondMin;
  }
  if (s.control == FanControl::Steps && d.FanNumber < 1)
    throw InputError("--control steps: у конденсатора " + Quoted(d.Name) + " нет вентиляторов");

  // The design point as `condenser rate` rates it: the fans' full input.
  d.Ref = &ref;
  d.ipts = in;
  RateMessages messages;
  d.Messages = messages.sink(ctx.tr);
  d.MainSolveM();
  if (!d.enable) throw InputError("конденсатор " + Quoted(d.Name) + " не рассчитывается в расчетной точке");
  if (d.AirMethod == kAirFlowFans) d.CoilPower = d.FanNumber * d.FanProp.MaxPower;

  const EnergyYear y = CondenserEnergy(d, in, ref, in.duty, d.CoilPower, climate, s);
  Json head = SettingsJson(d.Name, climate, e);
  head["ref"] = c.ref;
  head["tAirIn"] = in.tAirIn;
  head["tCondDew"] = in.tCondDew;
  if (s.TCondMin) head["tcond_min"] = *s.TCondMin;
  head["duty"] = in.duty;
  head["Capacity"] = d.Capacity;
  PrintYear(std::move(head), y, s, ctx);
}

const bool regCN = RegisterCommands(77, {"condenser"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cn = app.get_subcommand("condenser");
  auto a = std::make_shared<RateCommandArgs<CondenserRateConditions>>();
  auto e = std::make_shared<CondenserYearOptions>();
  CLI::App* cmd = cn->add_subcommand(
      "energy",
      "An air-cooled condenser's fan energy over a year: the design and its design point as "
      "`condenser rate` takes them, --duty the design duty; in every bin of the climate the fans "
      "hold the condensing temperature (or, with --tcond-min, float it down to that minimum) at "
      "the bin's duty (EC: the lowest speed, power by the fan laws n^3; steps: the fewest fans). "
      "Rows per bin, then the year: hours, kWh, cost, co2_kg");
  AddDesignOptions(*cmd, a->source, "Design file (JSON), as for condenser rate", "Condenser list file (.CNList)",
                   kCNListMain);
  AddCondenserRateOptions(*cmd, a->cond);
  AddEnergyOptions(*cmd, *e);
  cmd->add_option("--tcond-min", e->tcondMin,
                  "Floating condensing: fans at full speed while the condensing temperature is above "
                  "this minimum (C), slowed to hold it below");
  cmd->callback([&ctx, a, e] { CondenserYear(a->source, a->cond, *e, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
