// coolsel-cli drycooler select: the dry-cooler window's "Подбор" over a dry-cooler list. Every
// condition and filter of the selection tab is an option with the field's initial value; the
// derived liquid quantity is first set from the energy balance and written back with two
// decimals, as the window keeps its field; then the window's checks, the run (on worker threads)
// and the result grid with its columns, formats and proposed row.
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {

// Decimal separator of the grid and the messages, as in a Russian window.
constexpr char kSep = ',';

struct SelectArgs {
  double tair = 30, rh = 0, alt = 0;
  std::string liquid;
  double conc = 0;
  std::optional<double> tliqIn, tliqOut, flow, duty;  // °C, °C, m³/h, kW
  std::string derive = "tout";
  double bandMin = 90, bandMax = 150;
  std::string range = "all", minPrice = "yes", delivery = "short";
  double maxDp = 100, noiseDistance = 10, maxNoise = 72;
  std::vector<std::string> fins{"0", "1", "2"}, types{"I", "V"}, poles{"4", "6", "8", "12", "EC"};
  std::vector<std::string> supply{"380В/3ф/50Гц", "220В/1ф/50ГЦ"};
  std::string list;
  int threads = 0;
  bool explain = false;
};

DCDerived DerivedOf(const std::string& s) {
  if (s == "tin") return DCDerived::TLiqIn;
  if (s == "flow") return DCDerived::Flow;
  if (s == "duty") return DCDerived::Duty;
  return DCDerived::TLiqOut;
}

// Ticks of a check list from the option's values; `items` are the list's texts in order, `alias`
// other accepted names of the same items.
template <std::size_t N>
std::array<bool, N> Ticks(const std::vector<std::string>& values, const char* option,
                          const std::array<const char*, N>& items,
                          const std::array<const char*, N>& alias) {
  std::array<bool, N> on{};
  for (const std::string& v : values) {
    if (v.empty()) continue;
    bool found = false;
    for (std::size_t i = 0; i < N; ++i)
      if (v == items[i] || v == alias[i]) on[i] = found = true;
    if (!found) {
      std::string known;
      for (const char* s : items) known += std::string(known.empty() ? "" : ", ") + s;
      throw InputError(std::string(option) + ": " + Quoted(v) + " — нет такого пункта (" + known + ")");
    }
  }
  return on;
}

DCFilters Filters(const SelectArgs& a, double dutykW) {
  DCFilters f;
  f.DP = a.maxDp;
  f.Distance = a.noiseDistance;
  f.NoiseMax = a.maxNoise;
  f.DutykW = dutykW;
  f.MinPercent = a.bandMin;
  f.MaxPercent = a.bandMax;
  const auto types = Ticks<2>(a.types, "--types", {"I", "V"}, {"Плоский", "V-образный"});
  f.Flat = types[0];
  f.VShaped = types[1];
  f.Lamel = Ticks<3>(a.fins, "--fins", {"0", "1", "2"}, {"плоская", "волнистая", "просечная"});
  f.Poles = Ticks<5>(a.poles, "--poles", {"4", "6", "8", "12", "EC"}, {"", "", "", "", "0"});
  f.Supplies.clear();
  for (const std::string& s : a.supply)
    if (!s.empty()) f.Supplies.push_back(s);
  f.ShortDelivery = a.delivery == "short";
  f.RangeOnly = a.range == "band";
  f.MinPrice = a.minPrice == "yes";
  return f;
}

// What the explanation adds to the filter's name: the value that failed it.
std::string Detail(const DrycoolerProperty& d, DCFilterStep step, const DCFilters& f) {
  const TechTableFormat fmt{kSep};
  switch (step) {
    case DCFilterStep::LiquidDrop:
    case DCFilterStep::RatedLiquidDrop: return fmt.Fixed(d.LPD / 1000, 2) + " кПа";
    case DCFilterStep::Type: return d.TypeDC;
    case DCFilterStep::Fin: return std::to_string(d.Geom.LamelTypex);
    case DCFilterStep::Poles:
      return d.AirMethod == kAirFlowFans ? std::to_string(d.FanProp.Pole) : std::string("расход задан");
    case DCFilterStep::Supply: return d.FanProp.Voltage;
    case DCFilterStep::Noise: return fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0) + " дБа";
    case DCFilterStep::Delivery: return "aktual " + std::to_string(d.aktual);
    case DCFilterStep::Band: return fmt.Fixed(d.Capacity / 1000, 1, 4) + " кВт";
    case DCFilterStep::Passed:
    case DCFilterStep::NoLiquid: break;
  }
  return "";
}

void Select(const SelectArgs& a, const Context& ctx) {
  const DCDerived derived = DerivedOf(a.derive);
  {
    const std::optional<double>* given[] = {&a.tliqIn, &a.tliqOut, &a.flow, &a.duty};
    const char* names[] = {"--tliq-in", "--tliq-out", "--flow", "--duty"};
    const int k = int(derived);
    if (given[k]->has_value())
      throw InputError("--derive " + a.derive + ": эта величина вычисляется, ее нельзя задавать (" + names[k] + ")");
  }
  if (a.threads < 0) throw InputError("--threads: число потоков не может быть отрицательным (0 — по числу ядер)");

  const std::string listPath = a.list.empty() ? ctx.path(kDCListMain) : a.list;
  DCListArray list;
  std::string error;
  switch (ReadDCListFile(listPath, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(listPath) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, a.liquid, ctx);
  if (a.conc < 0 || a.conc > 100) throw InputError("--conc: концентрация вне 0…100 %");

  RateMessages messages;
  DCInputs in;
  in.Liquid = TLiquid(chosen, messages.sink());
  in.TAir = a.tair;
  in.Humidity = a.rh / 100;
  in.Height = a.alt;
  in.Concentration = chosen.atribute == kLiqSolution ? a.conc : 0;
  in.TLiqIn = a.tliqIn.value_or(45);
  in.TLiqOut = a.tliqOut.value_or(40);
  in.VolFlow = a.flow.value_or(20) / 3600;
  in.DutykW = a.duty.value_or(100);
  in.Duty = in.DutykW * 1000;
  // The derived field as the window shows it: two decimals, read back.
  if (const auto v = DerivedLiquidValue(in, derived, in.Liquid)) {
    const double shown = Fixed2(*v);
    switch (derived) {
      case DCDerived::TLiqIn: in.TLiqIn = shown; break;
      case DCDerived::TLiqOut: in.TLiqOut = shown; break;
      case DCDerived::Flow: in.VolFlow = shown / 3600; break;
      case DCDerived::Duty:
        in.DutykW = shown;
        in.Duty = shown * 1000;
        break;
    }
  }

  const coolsel::InputChecks checks = CheckMainInputs(in, derived, in.Liquid, kSep);
  if (checks.Failed()) throw InputError(checks.Message());
  if (!checks.Message().empty()) std::cerr << checks.Message();

  const DCFilters f = Filters(a, in.DutykW);
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, kSep, {}, a.threads);
  for (const std::string& m : run.Messages) std::cerr << "coolsel-cli: " << m << "\n";

  const auto grid = DCGridRows(list, run, f, kSep);
  Json rows = Json::array();
  for (int r = 0; r < run.Rows(); ++r) {
    const DrycoolerProperty& d = list[std::size_t(run.Position(r))];
    Json row;
    row["row"] = r + 1;
    if (ctx.format == "json") {
      row["Name"] = d.Name;
      row["Capacity"] = d.Capacity;
      row["CoilPower"] = d.CoilPower;
      row["SecRes"] = d.SecRes;
      row["AirFlowx"] = d.AirFlowx;
      row["APD"] = d.APD;
      row["LPD"] = d.LPD;
      row["NoiselevelfromDistance10"] = d.NoiselevelfromDistance10(f.distance());
      row["Price"] = d.Price;
      row["codemistake"] = d.codemistake;
      row["messmistake"] = d.messmistake;
      row["default"] = r == run.DefaultRow;
    } else {
      for (std::size_t c = 0; c < 9; ++c) row[DCGridHeadings()[c]] = grid[std::size_t(r)][c];
      row["default"] = r == run.DefaultRow ? "*" : "";
    }
    rows.push_back(std::move(row));
  }
  if (!a.explain) {
    PrintRows(rows, ctx, std::cout);
    return;
  }

  Json dropped = Json::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DCFilterStep step = run.Dropped[i];
    if (step == DCFilterStep::Passed) continue;
    dropped.push_back(Json{{"position", i},
                           {"Name", list[i].Name},
                           {"filter", DCFilterStepText(step)},
                           {"value", Detail(list[i], step, f)}});
  }
  if (ctx.format == "json") {
    std::cout << Json{{"rows", rows}, {"dropped", dropped}}.dump(2) << "\n";
    return;
  }
  PrintRows(rows, ctx, std::cout);
  std::cout << "\n";
  if (!dropped.empty()) PrintRows(dropped, ctx, std::cout);
}

const bool reg = RegisterCommands(71, [](CLI::App& app, Context& ctx) {
  CLI::App* dc = app.get_subcommand("drycooler");
  dc->description("Dry coolers: rating of one design, selection from a list");
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = dc->add_subcommand(
      "select",
      "Select dry coolers from a list as the dry-cooler window's \"Подбор\" does: the window's "
      "checks, the pre-filter, one rating per remaining design, the acceptance, the grid sorted by "
      "capacity and the proposed row. Table and CSV show the grid's columns as the window formats "
      "them, the proposed row marked in \"default\"; JSON gives the designs' fields in the model's "
      "units (W, m3/s, Pa) with \"row\" and \"default\". --explain adds every design that is not "
      "listed with the filter that dropped it (JSON: {\"rows\", \"dropped\"})");
  auto bracket = [](double v) { return " [" + FormatGeneral(v, '.') + "]"; };
  sel->add_option("--tair", a->tair, "Air temperature, C")->capture_default_str();
  sel->add_option("--rh", a->rh, "Relative humidity, %")->capture_default_str();
  sel->add_option("--alt", a->alt, "Site altitude, km")->capture_default_str();
  sel->add_option("--liquid", a->liquid,
                  "Liquid: name (Russian or English) or index from 'liquid list'; the first one by default");
  sel->add_option("--conc", a->conc, "Concentration, % (solutions)")->capture_default_str();
  sel->add_option("--tliq-in", a->tliqIn, "Liquid inlet temperature, C" + bracket(45));
  sel->add_option("--tliq-out", a->tliqOut, "Liquid outlet temperature, C" + bracket(40));
  sel->add_option("--flow", a->flow, "Liquid flow, m3/h" + bracket(20));
  sel->add_option("--duty", a->duty, "Required duty, kW" + bracket(100));
  sel->add_option("--derive", a->derive, "The liquid quantity found from the other three by the energy balance")
      ->check(CLI::IsMember({"tout", "flow", "tin", "duty"}))
      ->capture_default_str();
  sel->add_option("--band-min", a->bandMin, "Capacity band from, % of the duty")->capture_default_str();
  sel->add_option("--band-max", a->bandMax, "Capacity band to, % of the duty")->capture_default_str();
  sel->add_option("--range", a->range, "List all accepted designs or only those in the band")
      ->check(CLI::IsMember({"all", "band"}))
      ->capture_default_str();
  sel->add_option("--min-price", a->minPrice, "Propose the cheapest design within the band")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  sel->add_option("--delivery", a->delivery, "short: skip designs not available at short notice")
      ->check(CLI::IsMember({"short", "any"}))
      ->capture_default_str();
  sel->add_option("--max-dp", a->maxDp, "Highest liquid pressure drop, kPa")->capture_default_str();
  sel->add_option("--noise-distance", a->noiseDistance, "Distance of the sound level, m")->capture_default_str();
  sel->add_option("--max-noise", a->maxNoise, "Highest sound level at that distance, dB(A)")->capture_default_str();
  sel->add_option("--fins", a->fins, "Fin types ticked: 0 plain, 1 wavy, 2 louvered [all]")->delimiter(',');
  sel->add_option("--types", a->types, "Types ticked: I flat, V V-shaped [all]")->delimiter(',');
  sel->add_option("--poles", a->poles, "Pole counts ticked: 4, 6, 8, 12, EC [all]")->delimiter(',');
  sel->add_option("--supply", a->supply, "Fan supplies ticked, as the fan records spell them [both of the window]")
      ->delimiter(',');
  sel->add_option("--list", a->list, "Dry-cooler list file [the data root's " + std::string(kDCListMain) + "]");
  sel->add_option("--threads", a->threads, "Worker threads of the ratings, 0: one per core")->capture_default_str();
  sel->add_flag("--explain", a->explain, "Also list every design that is not selected with the filter that dropped it");
  sel->callback([&ctx, a] { Select(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
