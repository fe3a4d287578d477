#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/ChartColors.h"

namespace moraveen {
namespace {

TColorInfo Colour(std::string name, std::string id, TAlphaColor color) {
  TColorInfo info;
  info.colorName = std::move(name);
  info.colorID = std::move(id);
  info.matchColor = color;
  return info;
}

TEST(ChartColorName, NameThenNumberAsTheChartGivesThem) {
  struct Case {
    std::string name;
    TColorInfo info;
    std::string chartName;
  };
  const std::vector<Case> cases = {
      {"name and number", Colour("Petal Pink", "3326", 0xFFF4A6B8), "Petal Pink 3326"},
      {"a number that is the name itself", Colour("White", "White", 0xFFFFFFFF), "White"},
      {"no number", Colour("Ecru", "", 0xFFF0EAD6), "Ecru"},
      {"no name", Colour("", "310", 0xFF000000), "310"},
      {"neither: the colour", Colour("", "", 0xFFF4A6B8), "#F4A6B8"},
      {"letters of other scripts", Colour("Rosé", "3326", 0xFFF4A6B8), "Rosé 3326"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartColorName(c.info), c.chartName) << c.name;
}

// A colour of the chart is named by the entry the colour list shows; one it does not have by its hex
// code, as the colour list names a back stitch's own colour.
TEST(ChartColorName, OfAColourOfTheDesign) {
  xkvFile file;
  TColorInfo unmarked = Colour("Red without symbol", "1", 0xFFFF0000);
  unmarked.charID = -1;
  TColorInfo marked = Colour("Red", "321", 0xFFFF0000);
  marked.charID = 4;
  file.Colors = {Colour("Black", "310", 0xFF000000), Colour("Noir", "310", 0xFF000000), unmarked, marked};
  const ColorTable colors = DesignColorTable(file);
  EXPECT_EQ(ChartColorName(colors, 0xFF000000), "Black 310") << "the first of one screen colour";
  EXPECT_EQ(ChartColorName(colors, 0xFFFF0000), "Red 321") << "a later one with a symbol wins";
  EXPECT_EQ(ChartColorName(colors, 0xFF13477D), "#13477D");
}

}  // namespace
}  // namespace moraveen
