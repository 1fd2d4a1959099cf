// A parallel index loop on plain std::thread workers, for list ratings that must not keep the
// caller waiting longer than the cores allow.
//
//   std::vector<double> out(n);
//   std::vector<TLiquid> liquids(ParallelWorkers(n, threads), liquid);   // one copy per worker
//   bool complete = ParallelFor(n, threads,
//       [&](int i, int worker) { out[i] = Rate(list[i], liquids[worker]); },
//       [&](int done, int total) { bar.set(done, total); }, &stop);
//
// Contract:
// - body(index, worker) is called exactly once for every index in [0, count) unless the loop is
//   cancelled or a body throws; `worker` is in [0, ParallelWorkers(count, threads)) and one worker
//   runs one body at a time, so state indexed by `worker` needs no lock.
// - Workers take the next index from a shared counter: which worker rates which index depends on
//   scheduling, so a body must write its result by index and touch no state shared with other
//   indices. Then the output does not depend on the thread count.
// - progress(done, total) is called on the caller's thread, once for every finished index with
//   done = 1, 2, …, in order; it reaches total when the loop completes. It may set the cancel flag.
// - cancel: when it turns true, no further index is started; bodies already running finish.
//   ParallelFor then returns false and the set of finished indices is arbitrary.
// - threads = 0 means one worker per core (std::thread::hardware_concurrency()); never more workers
//   than indices. With one worker everything runs on the caller's thread, no thread is started.
// - An exception escaping a body or the progress callback stops the loop (no new index starts)
//   and the first one is rethrown on the caller's thread after every worker has stopped.
#pragma once

#include <atomic>
#include <functional>

namespace coolsel {

using ParallelBody = std::function<void(int index, int worker)>;
using ParallelProgress = std::function<void(int done, int total)>;

// The number of workers ParallelFor(count, threads, …) uses: at least 1, at most max(count, 1).
int ParallelWorkers(int count, int threads);

// Runs body over [0, count). Returns true when every index was done, false when cancelled.
bool ParallelFor(int count, int threads, const ParallelBody& body,
                 const ParallelProgress& progress = {}, const std::atomic<bool>* cancel = nullptr);

}  // namespace coolsel
