#pragma once

// The open design sewn for the settings and options of the moment: its pattern as a PES file holds
// it, the sewing report of that file and the fit in the hoop. Built once per change of any of them:
// the Stitches view, its report and the fit label all read the same sewing.

#include <memory>
#include <optional>

#include "hoops/HoopConversion.h"
#include "open/OpenDesign.h"
#include "report/SewingReport.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

struct SewnDesign {
  std::shared_ptr<EmbPattern> pattern;
  SewingReport report;
  std::optional<DesignFit> fit;  // for the hoop options it was asked with
};

class SewingCache {
 public:
  // The sewing of the session's open design; Error when the settings make no sound embroidery (then
  // nothing is kept, and the next call tries again).
  const SewnDesign& Get(const DesignSession& session, const TTargetSettings& settings,
                        const SewingOptions& sewing, const HoopOptions& hoop);
  // Another design was opened: what was sewn is of no use.
  void Forget() { sewn_.reset(); }
  // How often a design was sewn, for tests that check nothing is sewn twice.
  int Builds() const { return builds_; }

 private:
  struct Key {
    const xkvFile* design = nullptr;
    TTargetSettings settings;
    SewingOptions sewing;
    bool operator==(const Key& other) const;
  };

  std::optional<SewnDesign> sewn_;
  Key key_;
  HoopOptions hoop_;
  int builds_ = 0;
};

}  // namespace moraveen
