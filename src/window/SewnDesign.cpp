/*
 * Sews designs on a worker thread for BackgroundSewing, one sewing at a time, and words the
 * warning about long stitches. Request drops repeats and remembers the newest request. If a sewing
 * is running, the new request waits and the running one is told to stop. The worker checks its
 * stop flag between steps and quits by throwing Replaced. Finished runs on the object's own
 * thread: it keeps the result for reuse, then either starts the waiting request or publishes the
 * result and emits done. A request that differs only in its hoop reuses the last pattern and
 * report and only fits them again.
 */
#include "window/SewnDesign.h"

#include <cstdio>
#include <exception>
#include <string>
#include <tuple>
#include <utility>

#include "output/WriteEmbFile.h"
#include "stitches/LongStitches.h"

namespace moraveen {
namespace {

// Raised between the steps of a sewing that a newer request replaced.
struct Replaced {};

}  // namespace

std::optional<std::string> LongStitchWarning(double longestMm) {
  // Written as a negated comparison so that a NaN length also gives no warning. The limit in mm is
  // kLongestStitch divided by ten, the same value the text prints.
  if (!(longestMm > kLongestStitch / 10.0)) return std::nullopt;
  char text[320];
  // snprintf cuts the text at the buffer's end rather than writing past it.
  std::snprintf(
      text, sizeof text,
      "Stitches up to %.1f mm long: a machine sews stitches up to about %.0f mm well, longer ones snag "
      "and loosen. Choose a smaller cross size, or a stitch style, which cuts them into pieces.",
      longestMm, kLongestStitch / 10.0);
  return text;
}

bool SewingRequest::SamePattern(const SewingRequest& other) const {
  // Only these settings and the sewing options take part in the comparison; the hoop is compared
  // apart, in Request.
  const auto values = [](const TTargetSettings& s) {
    return std::tuple(s.WidthOfCrosses(), s.HeightOfCrosses(), s.ThreadThik(), s.WriteBackStitches(),
                      s.StitchLikeCross());
  };
  return extension == other.extension && design == other.design && colorList == other.colorList &&
         values(options.settings) == values(other.options.settings) && options.sewing == other.options.sewing;
}

BackgroundSewing::BackgroundSewing(QObject* parent) : QObject(parent) {}

BackgroundSewing::~BackgroundSewing() {
  // The flag makes a running worker stop at its next step, and the join waits for the thread to
  // end.
  if (stop_) *stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void BackgroundSewing::Request(SewingRequest request) {
  const auto same = [&request](const std::optional<SewingRequest>& other) {
    return other && other->SamePattern(request) && other->options.hoop == request.options.hoop;
  };
  // The same pattern in the same hoop: what is running or shown already answers it.
  if (same(latest_)) return;
  // A change of hoop only fits the pattern shown again: it stays shown meanwhile.
  if (!latest_ || !latest_->SamePattern(request)) sewn_.reset();
  latest_ = request;
  problem_.clear();
  if (running_) {
    // Only the newest request waits; one that waited before it is dropped.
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
  // The worker's result still reaches Finished, but with latest_ empty it is neither kept nor
  // shown.
  if (running_) *stop_ = true;
}

void BackgroundSewing::Start(SewingRequest request) {
  // A change of hoop keeps the pattern sewn last and only fits it again.
  const std::shared_ptr<const EmbPattern> reused = PatternFor(request);
  SewingReport reusedReport;
  if (reused) reusedReport = lastSewn_->report;
  // builds_ counts only fresh sewings, not a pattern reused for a new hoop.
  if (!reused) ++builds_;
  running_ = true;
  // Each run gets its own flag. The worker holds its copy, so a later Start never clears the flag
  // of a run that was told to stop.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  underWay_ = request;
  worker_ = std::thread([this, request = std::move(request), reused, reusedReport, stop = stop_] {
    Outcome outcome;
    const auto step = [&stop] {
      if (*stop) throw Replaced{};
    };
    try {
      auto sewn = std::make_shared<SewnDesign>();
      if (reused) {
        sewn->pattern = reused;
        sewn->report = reusedReport;
      } else {
        std::shared_ptr<EmbPattern> pattern =
            BuildPatternFor(request.extension, *request.design, *request.colorList, request.options.settings,
                            request.options.sewing);
        step();
        // The report gives the pattern what the writer needs: it is not changed after.
        sewn->report = ReportOfPattern(*pattern, *request.design, request.options.settings, request.extension,
                                       {}, request.options.sewing);
        sewn->pattern = std::move(pattern);
        step();
      }
      sewn->fit = FitDesign(request.extension, *request.design, *request.colorList, request.options,
                            sewn->pattern.get());
      outcome.sewn = std::move(sewn);
    } catch (const Replaced&) {
    } catch (const std::exception& e) {
      outcome.problem = QString::fromStdString(e.what());
    } catch (...) {
      outcome.problem = QStringLiteral("The design could not be sewn for an unknown reason.");
    }
    // Queued, so Finished runs on the object's thread, where every member but the request is read
    // and written.
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { Finished(outcome); }, Qt::QueuedConnection);
  });
}

void BackgroundSewing::Finished(Outcome outcome) {
  // A std::thread still joinable cannot be given a new thread, so the join must come before Start
  // runs again.
  worker_.join();
  running_ = false;
  const SewingRequest finished = std::move(*underWay_);
  underWay_.reset();
  if (outcome.sewn && latest_) {
    lastSewn_ = outcome.sewn;
    sewnFor_ = finished;
  }
  // A newer request replaces this outcome: it is neither shown nor announced with done.
  if (waiting_) {
    SewingRequest next = std::move(*waiting_);
    waiting_.reset();
    Start(std::move(next));
    return;
  }
  if (!latest_) return;  // forgotten while it was sewn
  sewn_ = std::move(outcome.sewn);
  problem_ = std::move(outcome.problem);
  emit done();
}

}  // namespace moraveen
