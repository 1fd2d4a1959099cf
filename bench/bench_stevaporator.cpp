// One rating of a shell-and-tube evaporator, as the evaporator window runs it: a U-tube bundle
// of 360 copper tubes 9.525 × 0.5 mm, 2.5 m long, in 4 refrigerant passes and 8 baffles
// (9 compartments), R134a evaporating at 2 °C, 300 kW into water 12 → 7 °C. Argument 0 is the
// zone rating (the catalogue search), 1 the element rating (36 elements, redistributed until
// their margins agree). Reported per rating: the time and the rounds the rating took.
// The refrigerant and liquid come from the data root beside the program (bin/data).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engines/STEvaporator.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

std::string DataRoot() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "data").string();
}

struct Setup {
  TRef ref;
  TLiquid water;
  STEvInputs in;
  MainProperty design;
  bool ok = false;

  Setup() {
    std::vector<liq> liquids;
    std::string error;
    LoadLiquidCatalogue(DataRoot() + "/" + kLiquidCatalogueFile, liquids, error);
    if (liquids.empty() || ref.ReadFromFile(RefFilePath(DataRoot() + "/Refdata", "R134a"), error) != ReadStatus::Ok)
      return;
    water = TLiquid(liquids[0]);
    in.Duty = 300e3;
    in.VolFlowLiqIn = in.Duty / (4195.0 * 999.6 * 5);
    design.Name = "U4-360-8";
    design.Ntubex = 360;
    design.NRowsx = 20;
    design.NPassesX = 4;
    design.CircuitX = 1;
    design.TubeLength = 2.5;
    design.NBaffles = 8;
    design.FirstBaffleDistance = design.LastBaffleDistance = 0.3;
    design.BaffleDistance = (2.5 - 0.6) / 7;
    design.ShellDiameter = 0.325;
    design.ShellWallThickness = 0.008;
    design.ShellLength = 2.7;
    ok = true;
  }
};

void BM_STEvaporatorRating(benchmark::State& state) {
  Setup s;
  if (!s.ok) {
    state.SkipWithError("no LiqsProperty.dcdat or Refdata/massR134a.ref in bin/data");
    return;
  }
  const bool element = state.range(0) == 1;
  int code = 0, rounds = 0;
  for (auto _ : state) {
    STEvProperty e(s.design, s.ref, s.water, s.in);
    if (element)
      e.MSolve();
    else
      e.MainSolve();
    code = e.codemistake;
    rounds = e.NumIteration;
    benchmark::DoNotOptimize(e.Margin + e.RefPD + e.LPD + e.HPD);
  }
  if (code == 1 || code == 2) state.SkipWithError("the rating did not succeed");
  state.counters["rounds"] = double(rounds);
}
BENCHMARK(BM_STEvaporatorRating)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
