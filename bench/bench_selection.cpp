// The dry-cooler window's selection run over the demo list and over a list of 2 000 designs made
// by varying the demo designs (finned length, fan count, price), on one thread and on one worker
// per core. The conditions are the window's defaults; the filters let nearly every design through
// (any delivery, 1 000 kPa, 200 dB(A)) so that the run is mostly ratings. Reported: designs rated
// per second of wall time. BM_SelectionSpeedup times both thread counts on the same list in each
// iteration, checks that the results are identical and reports the speed-up, and the CPU time of
// the whole process for the all-core run over that of the one-thread run (near 1: the workers add
// no work of their own), the share of the one-thread run that stays serial (copies, pre-filter)
// and from these the speed-up an otherwise idle machine would give: on a machine shared with
// other work the measured speed-up says more about the neighbours than about the program.
// The catalogues come from the data root beside the program (bin/data) or from $COOLSEL_DATA.
#include <benchmark/benchmark.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DCVariants.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "numerics/ParallelFor.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;

namespace {

std::string DataRoot() {
  if (const char* env = std::getenv("COOLSEL_DATA"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "data").string();
}

struct Setup {
  DCListArray demo, synthetic;
  DCInputs in;
  DCFilters f;
  bool ok = false;

  Setup() {
    std::vector<liq> liquids;
    std::string error;
    LoadLiquidCatalogue(DataRoot() + "/" + kLiquidCatalogueFile, liquids, error);
    if (ReadDCListFile(DataRoot() + "/" + kDCListMain, demo, error) != ReadStatus::Ok || demo.empty() ||
        liquids.empty())
      return;
    in.Liquid = TLiquid(liquids[0]);
    if (const auto t = DerivedLiquidValue(in, DCDerived::TLiqOut, in.Liquid)) in.TLiqOut = *t;
    f.ShortDelivery = false;
    f.DP = 1000;
    f.NoiseMax = 200;
    synthetic = bench::DCVariants(demo, 2000);
    ok = true;
  }
};

Setup& S() {
  static Setup s;
  return s;
}

DCListArray& ListOf(int which) { return which == 0 ? S().demo : S().synthetic; }

// Arguments: the list (0 demo, 1 the 2 000 designs), the threads (0: one per core).
void BM_Selection(benchmark::State& state) {
  if (!S().ok) {
    state.SkipWithError("no Main.DCList or LiqsProperty.dcdat in the data root");
    return;
  }
  DCListArray& list = ListOf(int(state.range(0)));
  const int threads = int(state.range(1));
  long long rated = 0;
  for (auto _ : state) {
    const DCSelectionRun run = RunSelection(list, S().in, S().in.Liquid, S().f, ',', {}, threads);
    rated += long(run.PreSuitable.size());
    benchmark::DoNotOptimize(run.DefaultRow);
  }
  using C = benchmark::Counter;
  state.counters["designs/s"] = C(double(rated), C::kIsRate);
  state.counters["designs"] = C(double(rated), C::kAvgIterations);
  state.counters["workers"] = ParallelWorkers(int(list.size()), threads);
}
BENCHMARK(BM_Selection)
    ->ArgNames({"list", "threads"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

std::vector<std::uint64_t> Bits(const DCListArray& list) {
  std::vector<std::uint64_t> b;
  for (const DrycoolerProperty& d : list)
    for (double v : {d.Capacity, d.SecRes, d.tairoutlet, d.AirFlowx, d.APD, d.LPD, d.HPD})
      b.push_back(std::bit_cast<std::uint64_t>(v));
  return b;
}

// Argument: the list. Wall time of the all-core run; counter "speedup" = one thread / all cores.
void BM_SelectionSpeedup(benchmark::State& state) {
  if (!S().ok) {
    state.SkipWithError("no Main.DCList or LiqsProperty.dcdat in the data root");
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
  };
  double serialCpu = 0, parallelCpu = 0;
  const DCListArray& base = ListOf(int(state.range(0)));
  double serialTime = 0, parallelTime = 0;
  bool identical = true;
  for (auto _ : state) {
    DCListArray one = base, all = base;
    const double c0 = cpu();
    const auto t0 = Clock::now();
    const DCSelectionRun a = RunSelection(one, S().in, S().in.Liquid, S().f, ',', {}, 1);
    const auto t1 = Clock::now();
    const double c1 = cpu();
    const DCSelectionRun b = RunSelection(all, S().in, S().in.Liquid, S().f, ',', {}, 0);
    const auto t2 = Clock::now();
    serialCpu += c1 - c0;
    parallelCpu += cpu() - c1;
    serialTime += std::chrono::duration<double>(t1 - t0).count();
    parallelTime += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    identical = identical && a.SortIndex == b.SortIndex && a.Suitable == b.Suitable &&
                a.DefaultRow == b.DefaultRow && Bits(one) == Bits(all) &&
                DCGridRows(one, a, S().f, ',') == DCGridRows(all, b, S().f, ',');
  }
  if (!identical) state.SkipWithError("the all-core run differs from the one-thread run");
  // The part that stays on one thread: copies and pre-filter (a run stopped as the ratings start).
  {
    DCListArray copy = base;
    std::atomic<bool> stop{false};
    const auto t0 = Clock::now();
    RunSelection(
        copy, S().in, S().in.Liquid, S().f, ',', [&stop](int, int) { stop = true; }, 1, &stop);
    const double prefilter = std::chrono::duration<double>(Clock::now() - t0).count();
    const double share = prefilter * double(state.iterations()) / serialTime;
    const double cores = double(std::thread::hardware_concurrency());
    state.counters["serial_share"] = share;
    // What an otherwise idle machine would give: the serial part plus the rest spread over the
    // cores, with the CPU the workers actually used.
    state.counters["idle_speedup"] =
        1 / (share + (1 - share) / cores * (parallelCpu / serialCpu));
  }
  state.counters["speedup"] = serialTime / parallelTime;
  state.counters["cpu_ratio"] = parallelCpu / serialCpu;
  state.counters["cores"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_SelectionSpeedup)->ArgName("list")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
