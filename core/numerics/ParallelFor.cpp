#include "numerics/ParallelFor.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace coolsel {

int ParallelWorkers(int count, int threads) {
  if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
  return std::max(1, std::min(threads, count));
}

namespace {

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

bool ParallelFor(int count, int threads, const ParallelBody& body, const ParallelProgress& progress,
                 const std::atomic<bool>* cancel) {
  if (count <= 0) return !Cancelled(cancel);
  const int workers = ParallelWorkers(count, threads);

  if (workers == 1) {
    for (int i = 0; i < count; ++i) {
      if (Cancelled(cancel)) return false;
      body(i, 0);
      if (progress) progress(i + 1, count);
    }
    return true;
  }

  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;              // guarded by mutex
  int running = workers;     // guarded by mutex
  std::exception_ptr error;  // guarded by mutex

  auto work = [&](int worker) {
    for (;;) {
      if (failed.load(std::memory_order_relaxed) || Cancelled(cancel)) break;
      const int i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) break;
      try {
        body(i, worker);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
        failed.store(true);
        break;
      }
      {
        std::lock_guard lock(mutex);
        ++done;
      }
      // Without a progress callback the caller sleeps until the end: waking it for every index
      // would take a core from the workers on a machine with as many cores as workers.
      if (progress) changed.notify_one();
    }
    {
      std::lock_guard lock(mutex);
      --running;
    }
    changed.notify_one();
  };

  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (int w = 0; w < workers; ++w) pool.emplace_back(work, w);

  // The caller's thread reports progress while the workers run; the callback runs without the
  // lock so that it may take its time (or set the cancel flag) without holding anyone up.
  int reported = 0;
  for (;;) {
    int now, stillRunning;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return (progress && done != reported) || running == 0; });
      now = done;
      stillRunning = running;
    }
    // A callback that throws stops the loop like a failing body: the workers must be joined
    // before anything leaves this function.
    try {
      if (progress && !failed.load())
        for (int d = reported + 1; d <= now; ++d) progress(d, count);
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!error) error = std::current_exception();
      failed.store(true);
    }
    reported = now;
    if (stillRunning == 0) break;
  }
  for (auto& t : pool) t.join();

  if (error) std::rethrow_exception(error);
  return done == count;
}

}  // namespace coolsel
