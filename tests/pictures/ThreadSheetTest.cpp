#include <gtest/gtest.h>

#include <QImage>
#include <regex>
#include <string>
#include <vector>

#include "pictures/ThreadSheet.h"

namespace moraveen {
namespace {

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
    report.stops.push_back({k, 0xFF000000u + static_cast<TAlphaColor>(k) * 0x0A0B0Cu, "Thread & Co",
                            "0" + std::to_string(k), 100, 0.17, std::nullopt, std::nullopt});
  }
  return report;
}

// Page objects of the document, not the page tree ("/Type /Pages").
int PageCount(const std::vector<std::uint8_t>& pdf) {
  const std::string text(pdf.begin(), pdf.end());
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
    ASSERT_GT(pdf.size(), 5u) << c.name;
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-") << c.name;
    EXPECT_EQ(PageCount(pdf), c.pages) << c.name;
  }
}

TEST(ThreadSheetTest, SheetWithoutPictureOrStopsIsStillOnePage) {
  const std::vector<std::uint8_t> pdf = ThreadSheetPdf("Empty", ReportWithStops(0), QImage());
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
  EXPECT_EQ(PageCount(pdf), 1);
}

}  // namespace
}  // namespace moraveen
