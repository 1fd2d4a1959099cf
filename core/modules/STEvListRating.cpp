#include "modules/STEvListRating.h"

#include <mutex>

namespace coolsel {

bool RateSTEvList(const STEvList& designs, const TRef& ref, const TLiquid& liquid, const STEvInputs& inputs,
                  std::vector<STEvProperty>& rated, const STEvListRun& run) {
  rated.clear();
  const int n = static_cast<int>(designs.size());
  if (n == 0) return true;
  const int workers = ParallelWorkers(n, run.threads);

  // One liquid per worker; their messages reach the caller's sink one at a time.
  std::mutex messageLock;
  const MessageSink sink = liquid.Messages;
  std::vector<TLiquid> liquids(static_cast<std::size_t>(workers), liquid);
  if (sink)
    for (TLiquid& l : liquids)
      l.Messages = [&messageLock, &sink](const std::string& text) {
        std::lock_guard<std::mutex> hold(messageLock);
        sink(text);
      };

  std::vector<STEvProperty> out(static_cast<std::size_t>(n));
  const bool complete = ParallelFor(
      n, run.threads,
      [&](int i, int worker) {
        STEvProperty& e = out[std::size_t(i)];
        e = STEvProperty(designs[std::size_t(i)], ref, liquids[std::size_t(worker)], inputs);
        e.MainSolve();
        // The worker's locking sink refers to this call's locals: give the model the caller's own.
        e.Liq.Messages = sink;
      },
      run.progress, run.cancel);
  if (!complete) return false;
  rated = std::move(out);
  return true;
}

}  // namespace coolsel
