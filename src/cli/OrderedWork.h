#pragma once

// Work on several items at once whose results are used one by one, in order: a batch that uses
// every core and still reads, writes and reports exactly as if it ran item after item.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/HeldSignals.h"

namespace moraveen::cli {

template <typename Result>
class OrderedWork {
 public:
  using Work = std::function<Result(std::size_t index)>;

  // `work(i)` for every i in [0, count), on `threads` threads. At most `ahead` results are held
  // at once: item i + ahead starts only when item i was finished with (a later Take). With one
  // thread nothing runs ahead: Take runs the work itself, on the calling thread.
  OrderedWork(std::size_t count, unsigned threads, std::size_t ahead, Work work)
      : work_(std::move(work)), slots_(count), window_(std::max<std::size_t>(ahead, 1)) {
    if (threads <= 1 || count <= 1) return;
    ending_.emplace(HeldSignals::Ending());
    const HeldSignals inherited(HeldSignals::Asynchronous());
    const std::size_t workers = std::min<std::size_t>(threads, count);
    workers_.reserve(workers);
    try {
      for (std::size_t t = 0; t < workers; ++t) workers_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
      // No more threads to be had: the ones there do the work, or, with none, Take does.
    }
  }

  // As many results held as there are threads.
  OrderedWork(std::size_t count, unsigned threads, Work work)
      : OrderedWork(count, threads, threads, std::move(work)) {}

  // Waits for the work that runs; what has not started never will.
  ~OrderedWork() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
  }

  // Whether an interrupt or a termination came while work ran ahead: the caller stops and lets
  // this go, which drops what was not taken, and then the signal ends the program.
  bool Interrupted() const { return ending_ && ending_->Pending(); }

  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The result of item `index`, waited for; what the work threw is thrown here. Indexes come in
  // increasing order: the items before `index`, taken or not, are finished with, and what was not
  // taken of them is dropped.
  Result Take(std::size_t index) {
    if (workers_.empty()) return work_(index);
    std::vector<Slot> untaken;  // dropped once the lock is let go
    std::unique_lock lock(mutex_);
    for (std::size_t i = finished_; i < index; ++i) untaken.push_back(std::exchange(slots_[i], Slot{}));
    finished_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return slots_[index].done; });
    Slot slot = std::exchange(slots_[index], Slot{});
    lock.unlock();
    if (slot.failure) std::rethrow_exception(slot.failure);
    return std::move(*slot.result);
  }

 private:
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };

  void Run() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return stopping_ || next_ >= slots_.size() || next_ < finished_ + window_; });
        if (stopping_ || next_ >= slots_.size()) return;
        index = next_++;
      }
      Slot slot;
      try {
        slot.result.emplace(work_(index));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.done = true;
      const std::lock_guard lock(mutex_);
      // An item finished with before it was done is dropped here, once the lock is let go.
      if (index >= finished_) {
        slots_[index] = std::move(slot);
        changed_.notify_all();
      }
    }
  }

  std::optional<HeldSignals> ending_;  // first: let go last, when the rest is gone
  const Work work_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  const std::size_t window_;
  std::size_t next_ = 0;      // the first item no worker has started
  std::size_t finished_ = 0;  // the items before it are finished with
  bool stopping_ = false;
  std::vector<std::jthread> workers_;  // last: joined before the rest goes
};

}  // namespace moraveen::cli
