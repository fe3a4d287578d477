// A design sewn once for a request: the report it carries is the one a separate report gives, a
// change of hoop only fits the same sewing again, and what makes two requests sew the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "open/OpenDesign.h"
#include "report/SewingReport.h"
#include "sewing/Sew.h"

namespace moraveen {
namespace {

// These are the sample design and library folders under the source tree named by
// MORAVEEN_SOURCE_DIR.
const std::filesystem::path kSamples = std::filesystem::path(MORAVEEN_SOURCE_DIR) / "samples";

// Reports are compared through their written text, so two reports count as equal when they print
// the same.
std::string Text(const SewingReport& report) {
  std::ostringstream out;
  WriteReportText(report, out);
  return out.str();
}

class SewTest : public testing::Test {
 protected:
  // Every test opens rose.xkv once here, with the palette and character library folders of the
  // samples.
  SewTest() : session({kSamples / "library" / "Palettes", kSamples / "library" / "Characters"}, nullptr, {}) {
    session.OpenDesignFile((kSamples / "rose.xkv").string(), "");
  }

  // Each request points at the session's shared design and colour list, so requests built here
  // share one design object, which the another-design case of SamePattern replaces.
  SewingRequest Request(const std::string& extension) const {
    SewingRequest request;
    request.extension = extension;
    request.design = session.SharedDesignFile();
    request.colorList = session.SharedColorSymbolList();
    return request;
  }

  DesignSession session;
};

TEST_F(SewTest, TheSewingCarriesTheReportAndFitOfItsFormatAndOptions) {
  SewingRequest request = Request(".dst");
  request.options.sewing.style = StitchStyle::Cross;
  request.speed = {900, 12};
  int steps = 0;
  const auto sewn = Sew(request, [&steps] { ++steps; });
  // Sew calls the step callback twice for this request. The report it carries prints the same as
  // one made separately from the same design, colours, settings, format, speed and sewing options.
  EXPECT_EQ(steps, 2);
  ASSERT_NE(sewn->pattern, nullptr);
  EXPECT_EQ(Text(sewn->report),
            Text(MakeSewingReport(*request.design, *request.colorList, request.options.settings, ".dst",
                                  request.speed, request.options.sewing)));
  ASSERT_TRUE(sewn->fit.has_value());
  EXPECT_TRUE(sewn->fit->fit.fits);
  // No hoop was set, so the fit uses the default hoop of the format.
  EXPECT_EQ(sewn->fit->fit.hoop, (Hoop{200, 300})) << "the default hoop of DST";
}

TEST_F(SewTest, AStepThatThrowsStopsTheSewing) {
  struct Stop {};
  // An exception from the step callback leaves Sew unchanged, so a step can stop the sewing.
  EXPECT_THROW(Sew(Request(".pes"), [] { throw Stop{}; }), Stop);
}

TEST_F(SewTest, RefitKeepsThePatternAndReportAndFitsTheNewHoop) {
  SewingRequest request = Request(".pes");
  request.options.settings.SetWidthOfCrosses(7);
  request.options.settings.SetHeightOfCrosses(7);
  const auto sewn = Sew(request);
  ASSERT_TRUE(sewn->fit.has_value());
  EXPECT_TRUE(sewn->fit->fit.fits) << "the 130 x 180 mm hoop of PES";

  request.options.hoop.hoop = Hoop{100, 100};
  const auto refitted = Refit(*sewn, request);
  // Refit keeps the very same pattern object and an equal report, and only measures the new 100 by
  // 100 hoop, which 7 mm crosses no longer fit.
  EXPECT_EQ(refitted->pattern, sewn->pattern);
  EXPECT_EQ(Text(refitted->report), Text(sewn->report));
  ASSERT_TRUE(refitted->fit.has_value());
  EXPECT_FALSE(refitted->fit->fit.fits);
  EXPECT_EQ(refitted->fit->fit.hoop, (Hoop{100, 100}));
}

TEST_F(SewTest, RequestsSewTheSamePatternUnlessFormatSettingsSewingOrSpeedDiffer) {
  const SewingRequest base = Request(".pes");
  struct Case {
    const char* name;
    void (*change)(SewingRequest&);
    bool same;
  };
  const std::vector<Case> cases{
      {"nothing", [](SewingRequest&) {}, true},
      {"hoop",
       [](SewingRequest& r) {
         r.options.hoop.hoop = Hoop{100, 100};
       },
       true},
      {"turning", [](SewingRequest& r) { r.options.hoop.rotate = true; }, true},
      {"format", [](SewingRequest& r) { r.extension = ".dst"; }, false},
      {"cross width", [](SewingRequest& r) { r.options.settings.SetWidthOfCrosses(2.5f); }, false},
      {"back stitches", [](SewingRequest& r) { r.options.settings.SetWriteBackStitches(true); }, false},
      {"style", [](SewingRequest& r) { r.options.sewing.style = StitchStyle::Half; }, false},
      {"speed", [](SewingRequest& r) { r.speed.stitchesPerMinute = 800; }, false},
      {"another design", [](SewingRequest& r) { r.design = std::make_shared<xkvFile>(); }, false},
  };
  for (const Case& c : cases) {
    SewingRequest changed = base;
    c.change(changed);
    // Only the hoop and turning leave the pattern the same; format, settings, stitch style, speed
    // and a different design object each need a new sewing.
    EXPECT_EQ(changed.SamePattern(base), c.same) << c.name;
  }
}

}  // namespace
}  // namespace moraveen
