#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "numerics/ParallelFor.h"

using namespace coolsel;

namespace {

// A body whose cost varies strongly with the index, so that workers finish out of order.
double Work(int i) {
  double s = 0;
  for (int k = 0; k < 200 + (i * 7919) % 3000; ++k) s += std::sin(i + k * 1e-3);
  return s;
}

}  // namespace

TEST(ParallelFor, ResultsByIndexDoNotDependOnTheThreadCount) {
  const int n = 700;
  std::vector<double> serial(n);
  ASSERT_TRUE(ParallelFor(n, 1, [&](int i, int worker) {
    EXPECT_EQ(worker, 0);
    serial[i] = Work(i);
  }));
  for (int threads : {2, 3, 8, 0}) {
    SCOPED_TRACE(threads);
    std::vector<double> out(n, -1);
    std::vector<std::atomic<int>> calls(n);
    const int workers = ParallelWorkers(n, threads);
    std::vector<int> busy(workers, 0);  // one body at a time per worker: no lock needed
    ASSERT_TRUE(ParallelFor(n, threads, [&](int i, int worker) {
      ASSERT_GE(worker, 0);
      ASSERT_LT(worker, workers);
      EXPECT_EQ(busy[worker]++, 0);
      calls[i]++;
      out[i] = Work(i);
      busy[worker]--;
    }));
    for (int i = 0; i < n; ++i) ASSERT_EQ(calls[i].load(), 1) << i;
    EXPECT_EQ(std::memcmp(out.data(), serial.data(), n * sizeof(double)), 0);
  }
}

TEST(ParallelFor, WorkerCount) {
  EXPECT_EQ(ParallelWorkers(10, 4), 4);
  EXPECT_EQ(ParallelWorkers(3, 8), 3);
  EXPECT_EQ(ParallelWorkers(0, 8), 1);
  EXPECT_EQ(ParallelWorkers(10, -2), ParallelWorkers(10, 0));
  EXPECT_EQ(ParallelWorkers(1000, 0),
            int(std::max(1u, std::thread::hardware_concurrency())));
  EXPECT_TRUE(ParallelFor(0, 4, [](int, int) { FAIL(); }));
}

TEST(ParallelFor, ProgressRunsOnTheCallersThreadAndCountsUpToTotal) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const auto caller = std::this_thread::get_id();
    std::vector<int> seen;
    ASSERT_TRUE(ParallelFor(
        123, threads, [&](int i, int) { Work(i); },
        [&](int done, int total) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(total, 123);
          seen.push_back(done);
        }));
    ASSERT_EQ(seen.size(), 123u);
    for (int k = 0; k < 123; ++k) EXPECT_EQ(seen[k], k + 1);
  }
}

TEST(ParallelFor, CancelStopsStartingIndices) {
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    // Set by a body: every worker may still start the one index it was about to take.
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    EXPECT_FALSE(ParallelFor(
        10000, threads,
        [&](int i, int) {
          if (++started == 10) stop = true;
          Work(i);
        },
        {}, &stop));
    EXPECT_LE(started.load(), 10 + ParallelWorkers(10000, threads));

    // Set from the progress callback, on the caller's thread. Bodies from index 10 on wait for the
    // flag, so the run cannot finish before the callback sees five done, however the threads are
    // scheduled; once it is set, each worker may still start the one index it took.
    std::atomic<bool> stop2{false};
    std::atomic<int> started2{0};
    int lastDone = 0;
    EXPECT_FALSE(ParallelFor(
        2000, threads,
        [&](int i, int) {
          started2++;
          while (i >= 10 && !stop2.load()) std::this_thread::yield();
        },
        [&](int done, int) {
          lastDone = done;
          if (done == 5) stop2 = true;
        },
        &stop2));
    EXPECT_LE(started2.load(), 10 + ParallelWorkers(2000, threads));
    EXPECT_LT(lastDone, 2000);
  }
  // A flag set before the start runs nothing.
  std::atomic<bool> stop{true};
  EXPECT_FALSE(ParallelFor(
      50, 2, [](int, int) { FAIL(); }, {}, &stop));
}

TEST(ParallelFor, AnExceptionReachesTheCaller) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    // Every body from index 17 on throws: a worker stops at its first exception and no worker
    // starts an index after the failure is known, so at most one index past 16 per worker starts,
    // whatever the scheduling.
    std::atomic<int> started{0}, running{0};
    EXPECT_THROW(ParallelFor(5000, threads,
                             [&](int i, int) {
                               started++;
                               if (i >= 17) throw std::runtime_error("bad design");
                               running++;
                               Work(i);
                               running--;
                             }),
                 std::runtime_error);
    EXPECT_GE(started.load(), 18);
    EXPECT_LE(started.load(), 17 + ParallelWorkers(5000, threads));
    EXPECT_EQ(running.load(), 0);  // every worker has stopped before the exception leaves
  }
  // From the progress callback, while the workers are busy.
  EXPECT_THROW(ParallelFor(
                   3000, 2, [](int i, int) { Work(i); },
                   [](int done, int) {
                     if (done == 3) throw std::runtime_error("bar gone");
                   }),
               std::runtime_error);
}
