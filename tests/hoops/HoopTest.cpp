/*
 * Checks the hoop helpers: parsing "width x height" text into millimetres, refusing text that
 * gives no usable size, picking a default hoop from a file's extension, testing whether a design
 * fits as it is or turned, and the texts used in messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Error.h"
#include "hoops/Hoop.h"

namespace moraveen {
namespace {

TEST(Hoop, ParsesWidthByHeightInMillimetres) {
  struct Case {
    std::string text;
    Hoop hoop;
  };
  // The separator may be 'x' or 'X' and may have spaces around it, and a size may have a fraction.
  for (const Case& c : {Case{"200x300", {200, 300}}, Case{"130X180", {130, 180}},
                        Case{"100 x 100", {100, 100}}, Case{"130.5x180", {130.5, 180}}}) {
    EXPECT_EQ(ParseHoop(c.text), c.hoop) << c.text;
  }
}

TEST(Hoop, RefusesWhatIsNoHoopSize) {
  // Each text is refused by throwing Error: empty, one side missing, a third side, zero, negative,
  // not numeric, too large (20000), NaN, or overflowing a double (1e400).
  for (const std::string text : {"", "200", "x300", "200x", "200x300x4", "0x100", "-5x100", "abcxdef",
                                 "20000x100", "nanx100", "1e400x100"}) {
    EXPECT_THROW(ParseHoop(text), Error) << text;
  }
}

TEST(Hoop, EachFormatHasItsDefaultHoop) {
  // The hoop depends only on the extension, ignores the folder, and matches in any case; a name
  // with no extension gives no hoop.
  EXPECT_EQ(DefaultHoopFor("a/rose.pes"), (Hoop{130, 180}));
  EXPECT_EQ(DefaultHoopFor("rose.pec"), (Hoop{100, 100}));
  EXPECT_EQ(DefaultHoopFor("rose.pcs"), (Hoop{120, 115}));
  EXPECT_EQ(DefaultHoopFor("rose.xxx"), (Hoop{250, 450}));
  EXPECT_EQ(DefaultHoopFor("ROSE.PES"), (Hoop{130, 180}));
  EXPECT_FALSE(DefaultHoopFor("rose").has_value());
}

TEST(Hoop, FitsAsItIsOrTurned) {
  const Hoop hoop{130, 180};
  struct Case {
    double width, height;
    bool asItIs, turned;
  };
  for (const Case& c :
       {Case{130, 180, true, false}, Case{180, 130, false, true}, Case{100, 100, true, true},
        Case{130.1, 100, false, true}, Case{181, 100, false, false}, Case{140, 140, false, false}}) {
    EXPECT_EQ(FitsAsItIs(c.width, c.height, hoop), c.asItIs) << c.width << " x " << c.height;
    EXPECT_EQ(FitsTurned(c.width, c.height, hoop), c.turned) << c.width << " x " << c.height;
    EXPECT_EQ(Fits(c.width, c.height, hoop), c.asItIs || c.turned);
  }
}

TEST(Hoop, TextsForMessages) {
  EXPECT_EQ(HoopText({130, 180}), "130 x 180 mm");
  EXPECT_EQ(HoopText({130.5, 180}), "130.5 x 180 mm");
  // HoopText drops a ".0", while MillimetreText always shows one decimal, so 0.04 becomes "0.0".
  EXPECT_EQ(MillimetreText(243), "243.0");
  EXPECT_EQ(MillimetreText(0.04), "0.0");
}

}  // namespace
}  // namespace moraveen
