/*
 * Tests OrderedWork, which runs a function over item indexes 0..n-1 on worker threads and hands
 * each result back through Take(index). Take must return results by index whatever order the work
 * ends in. Workers must run at the same time, and no item may start more than a set number of
 * items past the last one taken. With one thread, work runs on the caller inside Take and only for
 * the taken index. A thrown exception comes out of its own Take, results skipped over are
 * released, and a batch with untaken items can still be destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/OrderedWork.h"

namespace moraveen::cli {
namespace {

using namespace std::chrono_literals;

// Each thread count gets a fresh batch of 12 items. Item 0 sleeps 12 ms and item 11 sleeps 1 ms,
// so with several threads the later items finish first, yet each Take must still return the string
// for its own index.
TEST(OrderedWorkTest, TakesEveryResultInOrderWhateverOrderTheWorkEnds) {
  for (const unsigned threads : {1u, 2u, 4u}) {
    // The earlier items take longer, so later ones end first.
    constexpr std::size_t kItems = 12;
    OrderedWork<std::string> work(kItems, threads, [](std::size_t index) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kItems - index));
      return "item " + std::to_string(index);
    });
    for (std::size_t index = 0; index < kItems; ++index) {
      EXPECT_EQ(work.Take(index), "item " + std::to_string(index)) << threads << " threads";
    }
  }
}

// A serial run would leave item 0 waiting out the full 30 s, so its Take would give false and the
// test would fail.
TEST(OrderedWorkTest, WorkersRunAtOnce) {
  // Item 0 ends only once item 1 has ended: one thread after the other would never get there.
  std::mutex mutex;
  std::condition_variable ended;
  bool secondEnded = false;
  OrderedWork<bool> work(2, 2, [&](std::size_t index) {
    std::unique_lock lock(mutex);
    if (index == 1) {
      secondEnded = true;
      ended.notify_all();
      return true;
    }
    // wait_for with a predicate returns the predicate's value when it stops: true once item 1 has
    // set the flag, false after a 30 s timeout.
    return ended.wait_for(lock, 30s, [&] { return secondEnded; });
  });
  EXPECT_TRUE(work.Take(0));
  EXPECT_TRUE(work.Take(1));
}

// This constructor takes a fourth argument, the number of items allowed ahead. The pairs cover
// ahead equal to the thread count and ahead larger than it, as in 2 threads with 5 ahead.
TEST(OrderedWorkTest, RunsAtMostTheItemsAllowedAheadOfTheLastTaken) {
  for (const auto& [threads, ahead] : std::vector<std::pair<unsigned, std::size_t>>{{2, 2}, {3, 3}, {2, 5}}) {
    constexpr std::size_t kItems = 12;
    // Holds the highest index any call has begun. It starts at 0, so item 0 never changes it.
    std::atomic<std::size_t> furthestStarted{0};
    OrderedWork<std::size_t> work(kItems, threads, ahead, [&](std::size_t index) {
      std::size_t seen = furthestStarted.load();
      // compare_exchange_weak reloads seen when it fails, so the loop ends once the store succeeds
      // or another call has already stored an index at least this large.
      while (index > seen && !furthestStarted.compare_exchange_weak(seen, index)) {
      }
      return index;
    });
    for (std::size_t index = 0; index < kItems; ++index) {
      EXPECT_EQ(work.Take(index), index);
      // Time for a worker that ignores the bound to run ahead.
      std::this_thread::sleep_for(2ms);
      // With ahead 2, once item 0 is taken only items 0 and 1 may have started, so furthestStarted
      // must stay below 2.
      EXPECT_LT(furthestStarted.load(), index + ahead) << threads << " threads, item " << index << " taken";
    }
  }
}

// There is a single thread, so every call must happen on the caller's thread. That is also why
// events needs no lock.
TEST(OrderedWorkTest, OneThreadWorksOnlyWhenAnItemIsTakenAndSkipsTheOthers) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::string> events;
  OrderedWork<std::size_t> work(4, 1, [&](std::size_t index) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    events.push_back("work " + std::to_string(index));
    return index;
  });
  events.push_back("take 0");
  EXPECT_EQ(work.Take(0), 0u);
  events.push_back("take 3");
  EXPECT_EQ(work.Take(3), 3u);
  // "work 0" comes after "take 0", so work waits until an item is taken. Items 1 and 2 never run
  // at all.
  EXPECT_EQ(events, (std::vector<std::string>{"take 0", "work 0", "take 3", "work 3"}));
}

// Items 1 and 3 throw. Take rethrows each exception for its own index, while items 0, 2 and 4
// still give index * 10.
TEST(OrderedWorkTest, AFailureComesOutOfItsTakeAndTheOthersGoOn) {
  for (const unsigned threads : {1u, 2u, 4u}) {
    OrderedWork<std::size_t> work(5, threads, [](std::size_t index) {
      if (index == 1 || index == 3) throw std::runtime_error("item " + std::to_string(index) + " failed");
      return index * 10;
    });
    std::vector<std::string> taken;
    for (std::size_t index = 0; index < 5; ++index) {
      try {
        taken.push_back(std::to_string(work.Take(index)));
      } catch (const std::runtime_error& e) {
        taken.push_back(e.what());
      }
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"0", "item 1 failed", "20", "item 3 failed", "40"}))
        << threads << " threads";
  }
}

// Each result is a shared_ptr whose weak copy sits in made. Taking only items 0 and 5 leaves items
// 1 to 4 skipped, and once they are released by the batch their weak copies expire.
TEST(OrderedWorkTest, AResultLeftUntakenIsDroppedOnceALaterOneIsTaken) {
  for (const unsigned threads : {2u, 4u}) {
    constexpr std::size_t kItems = 6;
    std::mutex mutex;
    std::vector<std::weak_ptr<std::size_t>> made(kItems);
    OrderedWork<std::shared_ptr<std::size_t>> work(kItems, threads, [&](std::size_t index) {
      auto result = std::make_shared<std::size_t>(index);
      // Workers write made while untakenDropped reads it from the test thread, so both sides use
      // the mutex.
      const std::lock_guard lock(mutex);
      made[index] = result;
      return result;
    });
    const std::shared_ptr<std::size_t> first = work.Take(0);
    const std::shared_ptr<std::size_t> last = work.Take(kItems - 1);
    // An item between them may still be at work when the last is taken: it is dropped when done.
    const auto untakenDropped = [&] {
      const std::lock_guard lock(mutex);
      for (std::size_t index = 1; index + 1 < kItems; ++index) {
        if (!made[index].expired()) return false;
      }
      return true;
    };
    // Polls up to 3000 times, 1 ms apart, because an item still running releases its result only
    // when it ends.
    for (int wait = 0; wait < 3000 && !untakenDropped(); ++wait) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(untakenDropped()) << threads << " threads";
    EXPECT_EQ(*first, 0u);
    EXPECT_EQ(*last, kItems - 1);
  }
}

// A batch of 100 items where only two are taken. The batch is destroyed at the closing brace, and
// that must return without running all 100.
TEST(OrderedWorkTest, ItemsLeftUntakenLetTheBatchEnd) {
  for (const unsigned threads : {2u, 4u}) {
    std::atomic<int> started{0};
    {
      // ++started returns the new count, so each result is the number of calls made so far.
      OrderedWork<int> work(100, threads, [&](std::size_t) { return ++started; });
      work.Take(0);
      work.Take(5);
    }
    // Taking item 5 lets items up to 5 + threads - 1 start, and no more.
    EXPECT_LE(started.load(), static_cast<int>(5 + threads)) << threads << " threads";
  }
}

}  // namespace
}  // namespace moraveen::cli
