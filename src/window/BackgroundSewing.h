#pragma once

// The open design sewn (Sew) for the settings and options of the moment, once per change of any of
// them, off the window's thread: the Stitches view, its report and the fit label all read the same
// sewing.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sewing/Sew.h"
#include "stitches/Interfaces.h"

namespace moraveen {

// Sews one request at a time on a thread of its own. A request made while another is sewn replaces
// any that waits and stops the one under way at its next step; only the latest request's sewing is
// ever shown.
class BackgroundSewing : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundSewing(QObject* parent = nullptr);
  // Waits for the sewing under way: it reads nothing of the window, but it must not outlive it.
  ~BackgroundSewing() override;

  void Request(SewingRequest request);
  // No design is open: nothing to sew or show.
  void Forget();

  // The sewing of the latest request, once done; null while it is sewn (unless only its hoop
  // changed: then the fit may be the last one until Busy() ends), when it failed or when none.
  const SewnDesign* Sewn() const { return sewn_.get(); }
  // Why the latest request could not be sewn ("" when it could, or is still being sewn).
  const QString& Problem() const { return problem_; }
  bool Busy() const { return running_; }
  // The pattern sewn last when it is the one `request` sews (a change of hoop aside), else null. It
  // was prepared for the writer of its format by its report and is only read, so a conversion may
  // encode it while the views show it.
  std::shared_ptr<const EmbPattern> PatternFor(const SewingRequest& request) const;
  // How often a pattern was built, for tests that check nothing is sewn twice.
  int Builds() const { return builds_; }

 signals:
  // The latest request is sewn, or failed.
  void done();

 private:
  struct Outcome {
    std::shared_ptr<const SewnDesign> sewn;
    QString problem;
  };
  void Start(SewingRequest request);
  void Finished(Outcome outcome);

  std::optional<SewingRequest> latest_;
  std::optional<SewingRequest> waiting_;
  std::optional<SewingRequest> underWay_;
  std::shared_ptr<const SewnDesign> sewn_;      // of the latest request
  std::shared_ptr<const SewnDesign> lastSewn_;  // of any request: its pattern serves a change of hoop
  std::optional<SewingRequest> sewnFor_;        // what lastSewn_ was sewn for
  QString problem_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> stop_;
  bool running_ = false;
  int builds_ = 0;
};

}  // namespace moraveen
