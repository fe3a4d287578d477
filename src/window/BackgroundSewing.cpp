/*
 * Sews on one worker thread at a time and hands each outcome back through a queued call on the
 * object's own thread. Request records the latest request; if a sewing is running, it queues the
 * new one behind it and raises that sewing's stop flag. Finished joins the worker and starts any
 * waiting request; only when none waits does it publish the outcome and emit done. A change of
 * hoop alone refits the design sewn last instead of sewing again.
 */
#include "window/BackgroundSewing.h"

#include <exception>
#include <utility>

namespace moraveen {
namespace {

// Raised between the steps of a sewing that a newer request replaced.
struct Replaced {};

}  // namespace

BackgroundSewing::BackgroundSewing(QObject* parent) : QObject(parent) {}

BackgroundSewing::~BackgroundSewing() {
  // The flag is raised before the join, so a sewing checking its steps throws Replaced soon and
  // the join does not wait for the whole sewing.
  if (stop_) *stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void BackgroundSewing::Request(SewingRequest request) {
  // The same pattern with the same hoop as the latest request means there is nothing new to do.
  const auto same = [&request](const std::optional<SewingRequest>& other) {
    return other && other->SamePattern(request) && other->options.hoop == request.options.hoop;
  };
  if (same(latest_)) return;
  // A change of hoop only fits the pattern shown again: it stays shown meanwhile.
  if (!latest_ || !latest_->SamePattern(request)) sewn_.reset();
  latest_ = request;
  problem_.clear();
  if (running_) {
    waiting_ = std::move(request);
    *stop_ = true;
    return;
  }
  Start(std::move(request));
}

std::shared_ptr<const EmbPattern> BackgroundSewing::PatternFor(const SewingRequest& request) const {
  if (sewnFor_ && lastSewn_ && sewnFor_->SamePattern(request)) return lastSewn_->pattern;
  return nullptr;
}

void BackgroundSewing::Forget() {
  latest_.reset();
  waiting_.reset();
  sewn_.reset();
  lastSewn_.reset();
  sewnFor_.reset();
  problem_.clear();
  if (running_) *stop_ = true;
}

void BackgroundSewing::Start(SewingRequest request) {
  // A change of hoop keeps the sewing done last and only fits it again.
  std::shared_ptr<const SewnDesign> reused = PatternFor(request) ? lastSewn_ : nullptr;
  // builds_ counts full sewings only; refits do not add to it.
  if (!reused) ++builds_;
  running_ = true;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  underWay_ = request;
  // The worker holds its own copy of the flag's pointer, so the flag stays alive while the thread
  // runs.
  worker_ = std::thread([this, request = std::move(request), reused = std::move(reused), stop = stop_] {
    Outcome outcome;
    const auto step = [&stop] {
      // Replaced is caught without a message, so a stopped sewing yields no design and no problem.
      if (*stop) throw Replaced{};
    };
    try {
      outcome.sewn = reused ? Refit(*reused, request) : Sew(request, step);
    } catch (const Replaced&) {
    } catch (const std::exception& e) {
      outcome.problem = QString::fromStdString(e.what());
    } catch (...) {
      outcome.problem = QStringLiteral("The design could not be sewn for an unknown reason.");
    }
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { Finished(outcome); }, Qt::QueuedConnection);
  });
}

void BackgroundSewing::Finished(Outcome outcome) {
  // The worker's last act was to post this call, so the join returns promptly.
  worker_.join();
  running_ = false;
  const SewingRequest finished = std::move(*underWay_);
  underWay_.reset();
  // A finished design is kept even when a newer request replaced it, so its pattern can serve a
  // later change of hoop; after Forget it is dropped.
  if (outcome.sewn && latest_) {
    lastSewn_ = outcome.sewn;
    sewnFor_ = finished;
  }
  if (waiting_) {
    SewingRequest next = std::move(*waiting_);
    waiting_.reset();
    // A waiting request means this outcome is outdated: the next sewing starts and nothing is
    // published or signalled.
    Start(std::move(next));
    return;
  }
  if (!latest_) return;  // forgotten while it was sewn
  sewn_ = std::move(outcome.sewn);
  problem_ = std::move(outcome.problem);
  emit done();
}

}  // namespace moraveen
