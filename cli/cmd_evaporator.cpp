// coolsel-cli evaporator rate: one shell-and-tube evaporator rated the way the evaporator
// window does it, by the zone rating ("Расчет", the catalogue search) or by the element rating
// (the detailed check). The design comes from a design file (JSON, the MainProperty fields) or
// from an evaporator list file (the start list when only --index or --name is given); the conditions are the window's fields with its initial values as
// defaults and its checks. Results are printed under the model's field names in the model's
// units (W, kg/s, Pa, m/s, °C, W/(m²·K), m², m³, kg); --report adds the technical sheet.
#include <iostream>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/EvaporatorCommon.h"
#include "modules/STEvList.h"

namespace coolsel::cli {
namespace {

struct RateArgs {
  DesignSource source;
  EvapConditions cond;
  std::string method = "zone";
  std::string report;    // "", "short" or "full"
  std::string language;  // of the sheet; empty: the program's
  bool elements = false;
};

Json ElementRows(const STEvProperty& e) {
  Json rows = Json::array();
  for (std::size_t k = 0; k < e.M.size(); ++k)
    for (std::size_t j = 0; j < e.M[k].size(); ++j) {
      const TElement& x = e.M[k][j];
      rows.push_back(Json{{"pass", k}, {"compartment", j}, {"q", x.q}, {"Margin", x.Margin}, {"Sout", x.Sout}, {"Fout", x.Fout}, {"hin", x.hin}, {"hout", x.hout}, {"Pin", x.Pin}, {"Pout", x.Pout}, {"tRefm", x.tRefm}, {"tLiqIn", x.tLiqIn}, {"tliqout", x.tliqout}, {"DTML", x.DTML}, {"Twall", x.Twall}, {"regim", x.regim}});
    }
  return rows;
}

void Rate(const RateArgs& a, const Context& ctx) {
  const MainProperty design = LoadSTEvDesign(a.source, ctx);
  const std::unique_ptr<EvapSetup> setup = PrepareEvapConditions(a.cond, ctx);

  STEvProperty e = RateSTEvDesign(design, *setup, a.method);

  Json out{{"Name", e.Main.Name}, {"TypeSTEv", e.Main.TypeSTEv}, {"NPassesX", e.Main.NPassesX}, {"NBaffles", e.Main.NBaffles}, {"Ntubex", e.Main.Ntubex}, {"BaffleDistance", e.Main.BaffleDistance}};
  PutInputs(out, *setup);
  PutResults(out, e, a.method);
  if (!setup->warnings.empty()) out["warnings"] = setup->warnings;
  if (e.codemistake != 0) PrintWarning(e.messmistake, ctx.tr);

  Json sheet = Json::array();
  if (!a.report.empty()) {
    const int lang = (a.language.empty() ? ctx.langCode() : a.language) == "en" ? 1 : 0;
    const char sep = lang == 1 ? '.' : ',';
    const TTechar t = a.report == "full" ? e.fullReport(lang, sep) : e.shortReport(lang, sep);
    for (const TecharString& line : t.getList())
      sheet.push_back(Json{{"parameter", line.parameter}, {"value", line.value}});
  }
  if (ctx.format == "json") {
    if (a.elements) out["elements"] = ElementRows(e);
    if (!a.report.empty()) out[a.report == "full" ? "fullReport" : "shortReport"] = sheet;
    PrintObject(out, ctx, std::cout);
    return;
  }
  PrintObject(out, ctx, std::cout);
  if (a.elements) {
    std::cout << "\n";
    PrintRows(ElementRows(e), ctx, std::cout);
  }
  if (!a.report.empty()) {
    std::cout << "\n";
    PrintRows(sheet, ctx, std::cout);
  }
}

const bool reg = RegisterCommands(80, {"evaporator"}, [](CLI::App& app, Context& ctx) {
  CLI::App& group = EvaporatorGroup(app);
  auto a = std::make_shared<RateArgs>();
  CLI::App* rate = group.add_subcommand(
      "rate",
      "Rate one shell-and-tube evaporator as the evaporator window does: surface margin (Margin, %), "
      "refrigerant and liquid mass flows, mean evaporating temperature, refrigerant tube (RefPD), "
      "inlet distribution (HPD) and liquid (LPD) pressure drops, velocities, coefficients. "
      "--method zone (the catalogue rating, default) or element (the grid of passes x baffle "
      "compartments; 1, 2 or 4 passes). Output in the model's units: W, kg/s, Pa, m/s, C, W/(m2K), m2, m3, kg");
  AddDesignOptions(*rate, a->source,
                   "Design file (JSON): the MainProperty fields in SI units (Ntubex, NRowsx, NPassesX, "
                   "CircuitX, TubeLength, DnarX, WallTickX, Sdx, Sfx, NBaffles, FirstBaffleDistance, ...); "
                   "absent fields keep the configuration tab's initial values",
                   "Evaporator list file (.STEvList)", kSTEvListMain);
  AddEvapConditionOptions(*rate, a->cond);
  rate->add_option("--method", a->method, "Rating: zone or element")
      ->check(CLI::IsMember({"zone", "element"}))
      ->capture_default_str();
  rate->add_option("--report", a->report, "Add the technical sheet: short or full")
      ->check(CLI::IsMember({"short", "full"}));
  rate->add_option("--lang", a->language, "Language of the sheet: ru or en [the program's, see the global --lang]")
      ->check(CLI::IsMember({"ru", "en"}));
  rate->add_flag("--elements", a->elements, "With --method element: add the element grid");
  rate->callback([&ctx, a] { Rate(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
