// coolsel-cli liquid list | liquid props --liquid NAME|INDEX [--conc PERCENT] --t CELSIUS
// [--t2 CELSIUS]: the liquid catalogue of the data root and the properties of one liquid.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/Cli.h"
#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::cli {
namespace {

std::vector<liq> LoadLiquids(const Context& ctx) {
  std::vector<liq> list;
  std::string error;
  if (LoadLiquidCatalogue(ctx.path(kLiquidCatalogueFile), list, error) == ReadStatus::Failed)
    throw FileError(error);
  return list;
}

const char* KindName(int32_t kind) {
  switch (kind) {
    case kLiqSolution: return "Раствор";
    case kLiqOverTemp: return "Жидкость (рекомендуется)";
    default: return "Жидкость в одной точке";
  }
}

// Russian or English name exactly, else a position in the list (from 0, as `liquid list` shows).
std::size_t FindLiquid(const std::vector<liq>& list, const std::string& key, const Context& ctx) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == key || list[i].NameEng == key) return i;
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 9) {
    const std::size_t i = std::stoul(key);
    if (i < list.size()) return i;
  }
  throw InputError("жидкость \"" + key + "\" не найдена в \"" + ctx.path(kLiquidCatalogueFile) +
                   "\" (имя или номер из \"liquid list\")");
}

double Number(const std::string& text, const char* what) {
  double v = 0;
  if (!ParseNumber(text, '.', v)) throw InputError(std::string(what) + ": \"" + text + "\" — не число");
  return v;
}

struct PropsArgs {
  std::string liquid;
  std::string conc, t, t2;
};

const bool reg = RegisterCommands(20, {"liquid"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cmd = app.add_subcommand("liquid", "The liquid catalogue (LiqsProperty.dcdat of the data root)");
  cmd->require_subcommand(1);

  CLI::App* list = cmd->add_subcommand("list", "Every liquid of the catalogue, in file order");
  list->callback([&ctx] {
    Json rows = Json::array();
    const std::vector<liq> liquids = LoadLiquids(ctx);
    for (std::size_t i = 0; i < liquids.size(); ++i) {
      const liq& x = liquids[i];
      const int nt = std::clamp(x.TCount, 1, 101), np = std::clamp(x.PCount, 1, 101);
      rows.push_back(Json{{"index", i},
                          {"id", x.id},
                          {"Name", x.Name},
                          {"NameEng", x.NameEng},
                          {"atribute", x.atribute},
                          {"kind", KindName(x.atribute)},
                          {"PCount", x.PCount},
                          {"TCount", x.TCount},
                          {"Pmin", x.Percentage[0]},
                          {"Pmax", x.Percentage[std::size_t(np - 1)]},
                          {"Tmin", x.Temperature[0]},
                          {"Tmax", x.Temperature[std::size_t(nt - 1)]}});
    }
    PrintRows(rows, ctx, std::cout);
  });

  auto args = std::make_shared<PropsArgs>();
  CLI::App* props = cmd->add_subcommand(
      "props",
      "Properties of one liquid at t (and their means over [t, t2]): Density kg/m3, HeatCapacity J/(kg K), "
      "DinVisc Pa s, CinVisc m2/s, ThermoCond W/(m K), FrozenPoint and VapPoint C");
  props->add_option("--liquid", args->liquid, "Name (Russian or English) or index from 'liquid list'")->required();
  props->add_option("--conc", args->conc, "Concentration, % by mass (solutions only)");
  props->add_option("--t", args->t, "Temperature, C")->required();
  props->add_option("--t2", args->t2, "Second temperature, C: mean values over [t, t2]");
  props->callback([&ctx, args] {
    const double t = Number(args->t, "--t");
    const bool range = !args->t2.empty();
    const double t2 = range ? Number(args->t2, "--t2") : t;
    double p = 0;
    if (!args->conc.empty()) {
      p = Number(args->conc, "--conc");
      if (p < 0 || p > 100) throw InputError("--conc: концентрация " + args->conc + " % вне 0…100 %");
    }
    const std::vector<liq> liquids = LoadLiquids(ctx);
    const liq& x = liquids[FindLiquid(liquids, args->liquid, ctx)];
    if (x.atribute == kLiqSolution && args->conc.empty())
      throw InputError("\"" + x.Name + "\" — раствор: укажите концентрацию --conc");

    TLiquid L(x, [&ctx](const std::string& m) { PrintNote(m, ctx.tr); });
    Json out{{"Name", x.Name}, {"NameEng", x.NameEng}};
    if (x.atribute == kLiqSolution) out["Concentration"] = p;
    out["t"] = t;
    out["Density"] = L.Density(t, p);
    out["HeatCapacity"] = L.HeatCapacity(t, p);
    out["DinVisc"] = L.DinVisc(t, p);
    out["CinVisc"] = L.CinVisc(t, p);
    out["ThermoCond"] = L.ThermoCond(t, p);
    out["FrozenPoint"] = L.FrozenPoint(p);
    out["VapPoint"] = L.VapPoint(p);
    if (range) {
      out["t2"] = t2;
      out["MiddleDensity"] = L.MiddleDensity(t, t2, p);
      out["MiddleHeatCapacity"] = L.MiddleHeatCapacity(t, t2, p);
      out["MiddleDinVisc"] = L.MiddleDinVisc(t, t2, p);
      out["MiddleCinVisc"] = L.MiddleCinVisc(t, t2, p);
      out["MiddleThermoCond"] = L.MiddleThermoCond(t, t2, p);
    }
    // The tables hold no values below freezing: the engine answers from the nearest valid
    // cells there, which is worth a word.
    if (x.atribute != kLiqSinglePoint && std::min(t, t2) < out["FrozenPoint"].get<double>())
      PrintWarning("температура ниже точки замерзания (" + FormatGeneral(out["FrozenPoint"].get<double>(), '.') +
                       " °C)",
                   ctx.tr);
    PrintObject(out, ctx, std::cout);
  });
});

}  // namespace
}  // namespace coolsel::cli
