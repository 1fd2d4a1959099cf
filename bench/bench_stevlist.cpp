// The zone rating of a 200-design evaporator list, as the evaporator window's selection rates its
// candidates: the demo start list repeated to 200 designs, R134a evaporating at 2 °C, water
// 12/7 °C carrying 300 kW. Argument: the worker threads (1 runs on the caller's thread). The
// speed-up of 2 threads is the ratio of the two times; the results are the same on both. The
// counter "cpu_ms" is the process CPU time (all threads) per run: when it stays the same on two
// threads, the work divides without overhead and a slower wall time means busy cores.
// The catalogues come from the data root beside the program (bin/data).
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modules/STEvListRating.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

std::string DataRoot() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "data").string();
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Setup {
  STEvList list;
  TRef ref;
  TLiquid water;
  STEvInputs in;
  bool ok = false;

  Setup() {
    std::string error;
    STEvList demo;
    if (ReadSTEvListFile(DataRoot() + "/" + kSTEvListMain, demo, error) != ReadStatus::Ok || demo.empty()) return;
    for (std::size_t i = 0; list.size() < 200; ++i) list.push_back(demo[i % demo.size()]);
    if (ref.ReadFromFile(RefFilePath(DataRoot() + "/Refdata", "R134a"), error) != ReadStatus::Ok) return;
    std::vector<liq> liquids;
    LoadLiquidCatalogue(DataRoot() + "/" + kLiquidCatalogueFile, liquids, error);
    for (const liq& x : liquids)
      if (x.NameEng == "Water") water = TLiquid(x), ok = true;
    in.Duty = 300e3;
    in.VolFlowLiqIn = in.Duty / (4195.0 * 999.6 * 5);
  }
};

void BM_STEvListZoneRating(benchmark::State& state) {
  static const Setup s;
  if (!s.ok) {
    state.SkipWithError("no Main.STEvList, massR134a.ref or water in LiqsProperty.dcdat in bin/data");
    return;
  }
  const int threads = int(state.range(0));
  std::vector<STEvProperty> rated;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    RateSTEvList(s.list, s.ref, s.water, s.in, rated, threads);
    benchmark::DoNotOptimize(rated.data());
  }
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / double(state.iterations());
  state.counters["designs"] = double(s.list.size());
  state.counters["designs/s"] =
      benchmark::Counter(double(s.list.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_STEvListZoneRating)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
