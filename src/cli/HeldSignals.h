#pragma once

// Signals while a batch runs on several threads. A temporary file is created on a worker thread;
// a handler running on another thread in the meantime could miss it, or miss one created after
// its clean-up. So no thread takes an interrupt or a termination while the batch runs: the
// workers hold back every asynchronous signal, the calling thread the ending ones, and it looks
// for them between designs. When one came, the batch stops and drops what it encoded, which
// removes its temporary files, and the signal, let through, ends the program as it would have.

#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif

namespace moraveen::cli {

#ifndef _WIN32

// Holds back the signals of `set` in the calling thread while it lives.
class HeldSignals {
 public:
  explicit HeldSignals(const sigset_t& set) : held_(set) { pthread_sigmask(SIG_BLOCK, &held_, &previous_); }
  // A signal that came in the meantime is taken now.
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // A held signal that the program ignores (a hang-up under nohup) stays pending while held but
  // would end nothing when let through: it does not count.
  bool Pending() const {
    sigset_t pending;
    sigpending(&pending);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&held_, signal) != 1 || sigismember(&pending, signal) != 1) continue;
      struct sigaction action {};
      if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
      return true;
    }
    return false;
  }

  // An interrupt, a termination or a hang-up.
  static sigset_t Ending() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    return set;
  }

  // Every signal but those a fault raises in the thread that caused it.
  static sigset_t Asynchronous() {
    sigset_t set;
    sigfillset(&set);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&set, fault);
    return set;
  }

 private:
  sigset_t held_;
  sigset_t previous_;
};

#else

// Windows has no signals to hold back here.
class HeldSignals {
 public:
  struct Set {};
  explicit HeldSignals(Set) {}
  bool Pending() const { return false; }
  static Set Ending() { return {}; }
  static Set Asynchronous() { return {}; }
};

#endif

}  // namespace moraveen::cli
