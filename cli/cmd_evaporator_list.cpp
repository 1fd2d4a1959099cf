// coolsel-cli evaporator rate-list: every design of an evaporator list rated by the zone method,
// as the evaporator window rates its candidates, on worker threads (--threads; the numbers do
// not depend on it). One row per design in list order: its name and bundle, then the results
// under the model's field names and units. A design that cannot be rated keeps its row with the
// model's code and message (codemistake, messmistake).
#include <iostream>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/EvaporatorCommon.h"
#include "modules/STEvListRating.h"

namespace coolsel::cli {
namespace {

struct RateListArgs {
  std::string list;
  EvapConditions cond;
  int threads = 0;
};

void RateList(const RateListArgs& a, const Context& ctx) {
  const std::string path = a.list.empty() ? ctx.path(kSTEvListMain) : a.list;
  STEvList list;
  std::string error;
  switch (ReadSTEvListFile(path, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(path) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  const std::unique_ptr<EvapSetup> setup = PrepareEvapConditions(a.cond, ctx);

  // Designs the model cannot take are not rated; their rows say why.
  STEvList ratable;
  std::vector<std::string> why(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    why[i] = CheckSTEvDesign(list[i]);
    if (why[i].empty()) ratable.push_back(list[i]);
  }
  std::vector<STEvProperty> rated;
  RateSTEvList(ratable, setup->ref, setup->liquid, setup->in, rated, {a.threads});

  Json rows = Json::array();
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const MainProperty& d = list[i];
    Json row{{"Name", d.Name}, {"TypeSTEv", d.TypeSTEv}, {"NPassesX", d.NPassesX}, {"CircuitX", d.CircuitX}, {"Ntubex", d.Ntubex}, {"FinEnable", d.FinEnable}, {"aktual", d.aktual}};
    if (why[i].empty()) {
      PutResults(row, rated[next++], "zone");
    } else {
      STEvProperty none(d);
      PutResults(row, none, "zone");
      row["codemistake"] = 1;
      row["messmistake"] = why[i];
    }
    rows.push_back(std::move(row));
  }
  PrintRows(rows, ctx, std::cout);
}

const bool reg = RegisterCommands(81, {"evaporator"}, [](CLI::App& app, Context& ctx) {
  CLI::App& group = EvaporatorGroup(app);
  auto a = std::make_shared<RateListArgs>();
  CLI::App* cmd = group.add_subcommand(
      "rate-list",
      "Rate every design of an evaporator list by the zone method, as the evaporator window rates its "
      "candidates, on worker threads: one row per design in list order with its surface margin (Margin, %), "
      "pressure drops, velocities and the other results in the model's units (W, kg/s, Pa, m/s, C, m2, m3); "
      "the results do not depend on --threads");
  cmd->add_option("--list", a->list,
                  "Evaporator list file (.STEvList); the start list STEvaparators/STEvaparators/Main.STEvList "
                  "of the data root by default");
  AddEvapConditionOptions(*cmd, a->cond);
  cmd->add_option("--threads", a->threads, "Worker threads; 0 = one per core")
      ->check(CLI::Range(0, 256))
      ->capture_default_str();
  cmd->callback([&ctx, a] { RateList(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
