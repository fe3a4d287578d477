#include "window/SewnDesign.h"

#include <string>
#include <tuple>

#include "output/WriteEmbFile.h"

namespace moraveen {
namespace {

// The format the window sews for until Convert is given another: the first of the format table.
const std::string kSewnFor = ".pes";

}  // namespace

bool SewingCache::Key::operator==(const Key& other) const {
  const auto values = [](const TTargetSettings& s) {
    return std::tuple(s.WidthOfCrosses(), s.HeightOfCrosses(), s.ThreadThik(), s.WriteBackStitches(),
                      s.StitchLikeCross());
  };
  return design == other.design && values(settings) == values(other.settings) && sewing == other.sewing;
}

const SewnDesign& SewingCache::Get(const DesignSession& session, const TTargetSettings& settings,
                                   const SewingOptions& sewing, const HoopOptions& hoop) {
  const Key key{session.CurrentDesignFile(), settings, sewing};
  const xkvFile& design = *session.CurrentDesignFile();
  const std::vector<TColorSymbols>& colorList = *session.ColorSymbolList();
  if (!sewn_ || !(key == key_)) {
    sewn_.reset();
    ++builds_;
    SewnDesign sewn;
    sewn.pattern = BuildPatternFor(kSewnFor, design, colorList, settings, sewing);
    sewn.report = ReportOfPattern(*sewn.pattern, design, settings, kSewnFor, {}, sewing);
    sewn.fit = FitDesign(kSewnFor, design, colorList, settings, hoop, sewing, sewn.pattern.get());
    sewn_ = std::move(sewn);
    key_ = key;
    hoop_ = hoop;
  } else if (!(hoop == hoop_)) {
    // Only the fit depends on the hoop: the pattern stays.
    sewn_->fit = FitDesign(kSewnFor, design, colorList, settings, hoop, sewing, sewn_->pattern.get());
    hoop_ = hoop;
  }
  return *sewn_;
}

}  // namespace moraveen
