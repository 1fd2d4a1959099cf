// Zone ratings of a whole evaporator list on a pool of worker threads.
//
// Each design gets its own model object; each worker hands the model a liquid copied from its
// own TLiquid, while the refrigerant is read by every worker at once (TRef is read-only during a
// rating). Results are written by list index, so a run on any number of threads gives the same
// numbers, bit for bit, as a run on one.
#pragma once

#include <atomic>
#include <vector>

#include "engines/STEvaporator.h"
#include "modules/STEvList.h"
#include "numerics/ParallelFor.h"

namespace coolsel {

struct STEvListRun {
  STEvListRun() = default;
  STEvListRun(int workerThreads) : threads(workerThreads) {}  // NOLINT: {n} reads as "n threads"

  int threads = 0;                            // 0: one worker per core; 1: on the caller's thread
  ParallelProgress progress;                  // (done, total) per finished design, on the caller's thread
  const std::atomic<bool>* cancel = nullptr;  // set to stop: no further design starts
};

// Rates every design of `designs` by the zone method (MainSolve) at `inputs`. On completion
// `rated[i]` is the model of `designs[i]` with its results (its codemistake and messmistake say
// when a design could not be rated) and the result is true. A cancelled run returns false and
// leaves `rated` empty. Messages of the liquid go to its sink under a lock, possibly from a
// worker thread.
bool RateSTEvList(const STEvList& designs, const TRef& ref, const TLiquid& liquid, const STEvInputs& inputs,
                  std::vector<STEvProperty>& rated, const STEvListRun& run = {});

}  // namespace coolsel
