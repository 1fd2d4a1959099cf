// coolsel-cli fan list | fan curve --name NAME [--flow M3H] [--dp PA]: the fan catalogue of the
// data root and the curve of one fan.
#include <iostream>

#include "cli/Cli.h"
#include "engines/FanCatalogue.h"

namespace coolsel::cli {
namespace {

FanArray LoadFans(const Context& ctx) {
  FanArray list;
  std::string error;
  if (ReadFanFile(ctx.path(kFanFileName), list, error) == ReadStatus::Failed) throw FileError(error);
  return list;
}

Json Record(const PropFan& f) {
  return Json{{"FanName", f.FanName}, {"funtype", f.funtype}, {"Voltage", f.Voltage}, {"MaxPower", f.MaxPower}, {"MaxCurrent", f.MaxCurrent}, {"Diametr", f.Diametr}, {"NoiseLevel", f.NoiseLevel}, {"Pole", f.Pole}, {"Mass", f.Mass}, {"Count", f.Count}};
}

struct CurveArgs {
  std::string name;
  std::optional<double> flow;
  std::optional<double> dp;
};

const bool reg = RegisterCommands(60, {"fan"}, [](CLI::App& app, Context& ctx) {
  CLI::App* fan = app.add_subcommand("fan", "The fan catalogue (Fans.dcdat of the data root)");
  fan->require_subcommand(1);

  CLI::App* list = fan->add_subcommand("list", "Every fan of the catalogue, in list order");
  list->callback([&ctx] {
    Json rows = Json::array();
    for (const PropFan& f : LoadFans(ctx)) rows.push_back(Record(f));
    PrintRows(rows, ctx, std::cout);
  });

  auto args = std::make_shared<CurveArgs>();
  CLI::App* curve = fan->add_subcommand("curve", "One fan: its record, its curve points, the curve at a flow or pressure");
  curve->add_option("--name", args->name, "Fan name (FanName)")->required();
  curve->add_option("--flow", args->flow, "Air flow through one fan, m3/h: static pressure there (DpfromVflow)");
  curve->add_option("--dp", args->dp, "Static pressure, Pa: air flow through one fan there (VFlowfromDP)");
  curve->callback([&ctx, args] {
    FanArray fans = LoadFans(ctx);
    int i = FindFan(fans, args->name);
    if (i < 0) throw InputError("вентилятор \"" + args->name + "\" не найден в \"" + ctx.path(kFanFileName) + "\"");
    TFan t{fans[std::size_t(i)]};
    const PropFan& f = t.Properties;
    Json out = Record(f);
    Json vf = Json::array(), dp = Json::array();
    for (int k = 0; k < f.Count; ++k) {
      vf.push_back(f.VFlow[std::size_t(k)]);
      dp.push_back(f.Dp[std::size_t(k)]);
    }
    out["VFlow"] = vf;
    out["Dp"] = dp;
    if (args->flow) {
      out["VF"] = *args->flow;
      out["DpfromVflow"] = t.DpfromVflow(*args->flow);
    }
    if (args->dp) {
      out["DrPr"] = *args->dp;
      out["VFlowfromDP"] = t.VFlowfromDP(*args->dp);
    }
    PrintObject(out, ctx, std::cout);
  });
});

}  // namespace
}  // namespace coolsel::cli
