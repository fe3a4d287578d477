/*
 * Checks the PDF thread sheet: how many pages a number of stops takes, the text of each stop's
 * row, and that an empty report without a picture still makes one page. Stop builds a SewingStop
 * whose three names share one StopThread. ReportWithStops fills a report with numbered stops of
 * 100 stitches each. PageCount counts page objects in the PDF bytes with a regex.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "pictures/ThreadSheet.h"

namespace moraveen {
namespace {

// chart, when given, is copied into a shared ChartStitches; the row test passes one with knots
// only.
SewingStop Stop(std::int32_t order, TAlphaColor color, std::string chartName, std::string thread,
                std::string catalog, std::int64_t stitches, double lengthM,
                std::optional<ChartStitches> chart = std::nullopt) {
  SewingStop stop;
  stop.order = order;
  stop.designColor = color;
  stop.names = std::make_shared<const StopThread>(
      StopThread{std::move(chartName), std::move(thread), std::move(catalog)});
  stop.stitches = stitches;
  stop.lengthM = lengthM;
  if (chart) stop.chart = std::make_shared<const ChartStitches>(*chart);
  return stop;
}

SewingReport ReportWithStops(int stops) {
  SewingReport report;
  report.extension = ".pes";
  report.stitches = 1234;
  report.jumps = 5;
  report.colorChanges = stops - 1;
  report.widthMm = 36.6;
  report.heightMm = 51;
  report.minutes = 6.2;
  for (int k = 1; k <= stops; ++k) {
    report.stops.push_back(Stop(k, 0xFF000000u + static_cast<TAlphaColor>(k) * 0x0A0B0Cu,
                                "Chart colour " + std::to_string(k), "Thread & Co", "0" + std::to_string(k),
                                100, 0.17));
  }
  return report;
}

// Page objects of the document, not the page tree ("/Type /Pages").
int PageCount(const std::vector<std::uint8_t>& pdf) {
  const std::string text(pdf.begin(), pdf.end());
  // The \b stops a match inside "/Pages", since the s after Page is a word character.
  const std::regex page(R"(/Type\s*/Page\b)");
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()));
}

TEST(ThreadSheetTest, StopsRunOnToAsManyPagesAsTheyNeed) {
  struct Case {
    std::string name;
    int stops;
    int pages;
  };
  // The first page holds 15 stops below the picture and each later page 31. So 46 = 15 + 31 fills
  // two pages and 47 needs a third. 500 stops need 485 places after the first page, which is 16
  // more pages; past 500, only one extra line is added.
  const std::vector<Case> cases = {
      {"one stop fits the first page", 1, 1},
      {"fifteen stops fill the first page below the picture", 15, 1},
      {"the sixteenth stop turns the page", 16, 2},
      {"thirty-one stops fill each page after the first", 46, 2},
      {"one more starts a third page", 47, 3},
      {"500 stops are all listed", 500, 17},
      {"past 500 one line says how many more", 501, 17},
      {"a flood of colour stops takes no more pages", 150000, 17},
  };
  QImage stitchOut(200, 300, QImage::Format_ARGB32);
  stitchOut.fill(0xFFFFFFFF);
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> pdf = ThreadSheetPdf("Rose", ReportWithStops(c.stops), stitchOut);
    // Checked before reading the header, so a short output cannot be read past its end.
    ASSERT_GT(pdf.size(), 5u) << c.name;
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-") << c.name;
    EXPECT_EQ(PageCount(pdf), c.pages) << c.name;
  }
}

TEST(ThreadSheetTest, RowsNameTheChartsColourAndTheThreadToLoad) {
  ChartStitches knotsOnly;
  knotsOnly.knot = 4;
  struct Case {
    std::string name;
    SewingStop stop;
    ThreadSheetRow row;
  };
  // An empty chart name falls back to the design colour as #RRGGBB, and an empty catalog drops the
  // bracket. No thread at all reads "(no colour stored)", and a chart entry with knots only adds
  // "(partial only)". Length has two decimals: 0.954 shows as 0.95 m.
  const std::vector<Case> cases = {
      {"a design's stop",
       Stop(1, 0xFFF4A6B8, "Petal Pink 3326", "Pink", "43", 560, 0.954),
       {"1", "Petal Pink 3326", "Pink (43)", "560", "0.95 m"}},
      {"a file's stop: the colour it stores",
       Stop(2, 0xFFF4A6B8, "", "Pink", "43", 7, 0.1),
       {"2", "#F4A6B8", "Pink (43)", "7", "0.10 m"}},
      {"a colour written as it is",
       Stop(3, 0xFF13477D, "Royal Blue 797", "#13477D", "", 4, 0),
       {"3", "Royal Blue 797", "#13477D", "4", "0.00 m"}},
      {"no thread stored",
       Stop(4, 0xFF000000, "", "", "", 2, 0),
       {"4", "#000000", "(no colour stored)", "2", "0.00 m"}},
      {"knots only",
       Stop(5, 0xFFC8102E, "Rose Red 321", "Red", "5", 64, 0, knotsOnly),
       {"5", "Rose Red 321", "Red (5) (partial only)", "64", "0.00 m"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ThreadSheetRowOf(c.stop), c.row) << c.name;
}

TEST(ThreadSheetTest, SheetWithoutPictureOrStopsIsStillOnePage) {
  const std::vector<std::uint8_t> pdf = ThreadSheetPdf("Empty", ReportWithStops(0), QImage());
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
  EXPECT_EQ(PageCount(pdf), 1);
}

}  // namespace
}  // namespace moraveen
