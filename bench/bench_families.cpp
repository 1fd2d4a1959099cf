// One rating and one selection over the demo list for each physical family, as the selection
// windows run them at their initial conditions: the dry cooler (water 45 °C, 20 m³/h, air 30 °C),
// the liquid cooler (water 7 °C, 5 m³/h, air 20 °C), the condenser (R404A condensing at 45 °C,
// air 30 °C) and the shell-and-tube evaporator (R134a at 2 °C, water 12/7 °C, 300 kW).
// BM_<Family>Rating rates the first design of the demo list the way the selection does (a fresh
// copy each time); BM_<Family>Selection runs the selection over the whole demo list with every
// filter open, on 1 and on 2 threads (argument). Counter "designs/s": designs rated per second.
// The catalogues come from the data root beside the program (bin/data) or from $COOLSEL_DATA.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modules/CondenserSelection.h"
#include "modules/DrycoolerSelection.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/STEvSelection.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

std::string DataRoot() {
  if (const char* env = std::getenv("COOLSEL_DATA"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "data").string();
}

std::string Path(const char* relative) { return DataRoot() + "/" + relative; }

TLiquid Water() {
  std::vector<liq> liquids;
  std::string error;
  LoadLiquidCatalogue(Path(kLiquidCatalogueFile), liquids, error);
  for (const liq& x : liquids)
    if (x.NameEng == "Water") return TLiquid(x);
  return TLiquid();
}

bool LoadRef(TRef& ref, const char* name) {
  std::string error;
  return ref.ReadFromFile(RefFilePath(Path(kRefdataFolder), name), error) == ReadStatus::Ok;
}

void Rated(benchmark::State& state, std::size_t designs) {
  state.counters["designs"] = double(designs);
  state.counters["designs/s"] =
      benchmark::Counter(double(designs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// --- Dry cooler ---

struct DC {
  DCListArray list;
  DCInputs in;
  DCFilters f;
  bool ok = false;
  DC() {
    std::string error;
    in.Liquid = Water();
    ok = ReadDCListFile(Path(kDCListMain), list, error) == ReadStatus::Ok && !list.empty() &&
         in.Liquid.Prop->TCount > 0 && DeriveAsShown(in, DCDerived::TLiqOut, in.Liquid);
    f.ShortDelivery = false;
    f.DP = 1000;
    f.NoiseMax = 200;
  }
};
const DC& Dc() {
  static const DC s;
  return s;
}

void BM_DrycoolerSelectRating(benchmark::State& state) {
  if (!Dc().ok) return state.SkipWithError("no demo dry-cooler list or water in the data root");
  TLiquid liquid = Dc().in.Liquid;
  for (auto _ : state) {
    DrycoolerProperty d = Dc().list.front();
    benchmark::DoNotOptimize(RateForSelection(d, Dc().in, liquid, ','));
    benchmark::DoNotOptimize(d.Capacity);
  }
  Rated(state, 1);
}
BENCHMARK(BM_DrycoolerSelectRating)->Unit(benchmark::kMillisecond);

void BM_DrycoolerSelection(benchmark::State& state) {
  if (!Dc().ok) return state.SkipWithError("no demo dry-cooler list or water in the data root");
  TLiquid liquid = Dc().in.Liquid;
  std::size_t rated = 0;
  for (auto _ : state) {
    DCListArray list = Dc().list;
    const DCSelectionRun run = RunSelection(list, Dc().in, liquid, Dc().f, ',', {}, int(state.range(0)));
    rated = run.PreSuitable.size();
    benchmark::DoNotOptimize(run.DefaultRow);
  }
  Rated(state, rated);
}
BENCHMARK(BM_DrycoolerSelection)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Liquid cooler ---

struct LC {
  LiqCoolerList list;
  LCInputs in;
  LCFilters f;
  bool ok = false;
  LC() {
    std::string error;
    in.Liquid = Water();
    ok = ReadLCListFile(Path(kLCListMain), list, error) == ReadStatus::Ok && !list.empty() &&
         in.Liquid.Prop->TCount > 0 && LCDeriveAsShown(in, LCDerived::TLiqOut, in.Liquid);
    f.Delivery = LCDelivery::Old;
    f.DP = 1000;
    f.NoiseMax = 200;
    f.MinStep = 0;
    f.MaxStep = 100;
  }
};
const LC& Lc() {
  static const LC s;
  return s;
}

void BM_LiqcoolerSelectRating(benchmark::State& state) {
  if (!Lc().ok) return state.SkipWithError("no demo liquid-cooler list or water in the data root");
  TLiquid liquid = Lc().in.Liquid;
  for (auto _ : state) {
    LiqcoolerProperty d = Lc().list.front();
    benchmark::DoNotOptimize(LCRateForSelection(d, Lc().in, liquid, ','));
    benchmark::DoNotOptimize(d.Capacity);
  }
  Rated(state, 1);
}
BENCHMARK(BM_LiqcoolerSelectRating)->Unit(benchmark::kMillisecond);

void BM_LiqcoolerSelection(benchmark::State& state) {
  if (!Lc().ok) return state.SkipWithError("no demo liquid-cooler list or water in the data root");
  TLiquid liquid = Lc().in.Liquid;
  std::size_t rated = 0;
  for (auto _ : state) {
    LiqCoolerList list = Lc().list;
    const LCSelectionRun run = LCRunSelection(list, Lc().in, liquid, Lc().f, ',', {}, int(state.range(0)));
    rated = run.PreSuitable.size();
    benchmark::DoNotOptimize(run.DefaultRow);
  }
  Rated(state, rated);
}
BENCHMARK(BM_LiqcoolerSelection)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Condenser ---

struct CN {
  CondenserList list;
  TRef ref;
  CNInputs in;
  CNFilters f;
  bool ok = false;
  CN() {
    std::string error;
    ok = ReadCNListFile(Path(kCNListMain), list, error) == ReadStatus::Ok && !list.empty() && LoadRef(ref, "R404A") &&
         CNDeriveAsShown(in, CNDerived::MassFlow, ref);
    f.ShortDelivery = false;
    f.DP = 1000;
    f.NoiseMax = 200;
  }
};
const CN& Cn() {
  static const CN s;
  return s;
}

void BM_CondenserSelectRating(benchmark::State& state) {
  if (!Cn().ok) return state.SkipWithError("no demo condenser list or R404A in the data root");
  for (auto _ : state) {
    CondProperty d = Cn().list.front();
    benchmark::DoNotOptimize(CNRateForSelection(d, Cn().in, Cn().ref));
    benchmark::DoNotOptimize(d.Capacity);
  }
  Rated(state, 1);
}
BENCHMARK(BM_CondenserSelectRating)->Unit(benchmark::kMillisecond);

void BM_CondenserSelection(benchmark::State& state) {
  if (!Cn().ok) return state.SkipWithError("no demo condenser list or R404A in the data root");
  std::size_t rated = 0;
  for (auto _ : state) {
    CondenserList list = Cn().list;
    const CNSelectionRun run = CNRunSelection(list, Cn().in, Cn().ref, Cn().f, {}, int(state.range(0)));
    rated = run.PreSuitable.size();
    benchmark::DoNotOptimize(run.DefaultRow);
  }
  Rated(state, rated);
}
BENCHMARK(BM_CondenserSelection)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Shell-and-tube evaporator ---

struct STEv {
  STEvList records;
  TRef ref;
  TLiquid water;
  STEvInputs in;
  STEvFilters f;
  bool ok = false;
  STEv() {
    std::string error;
    water = Water();
    in.Duty = 300e3;
    ok = ReadSTEvListFile(Path(kSTEvListMain), records, error) == ReadStatus::Ok && !records.empty() &&
         LoadRef(ref, "R134a") && water.Prop->TCount > 0 && STEvDeriveAsShown(in, STEvDerived::Flow, water);
    if (ok) STEvSetMassFlow(in, ref);
    f.OnlyActual = false;
    f.LiqDP = 1000;
    f.RefDP = 1000;
  }
};
const STEv& Ev() {
  static const STEv s;
  return s;
}

void BM_EvaporatorSelectRating(benchmark::State& state) {
  if (!Ev().ok) return state.SkipWithError("no demo evaporator list, R134a or water in the data root");
  for (auto _ : state) {
    STEvProperty d(Ev().records.front());
    STEvRateZone(d, Ev().ref, Ev().in, Ev().water);
    benchmark::DoNotOptimize(d.Margin);
  }
  Rated(state, 1);
}
BENCHMARK(BM_EvaporatorSelectRating)->Unit(benchmark::kMillisecond);

void BM_EvaporatorSelection(benchmark::State& state) {
  if (!Ev().ok) return state.SkipWithError("no demo evaporator list, R134a or water in the data root");
  TLiquid water = Ev().water;
  std::size_t rated = 0;
  for (auto _ : state) {
    STEvModels list = STEvModelsOf(Ev().records);
    const STEvSelectionRun run =
        STEvRunSelection(list, Ev().ref, Ev().in, water, Ev().f, {}, int(state.range(0)));
    rated = run.PreSuitable.size();
    benchmark::DoNotOptimize(run.DefaultRow);
  }
  Rated(state, rated);
}
BENCHMARK(BM_EvaporatorSelection)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
