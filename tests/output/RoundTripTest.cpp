// Whatever the program writes, its own readers read back: every format converted into every
// other, from the smallest patterns a file can hold.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// A named starting pattern: its points and its thread colours.
struct Start {
  const char* name;
  std::vector<test::Pt> points;
  std::vector<TAlphaColor> colors;
};

// The number of stitches a pattern holds, moves and commands aside.
int StitchCount(const EmbPattern& pattern) {
  int stitches = 0;
  // A point counts when its low byte equals STITCH; jumps, colour changes and the end do not.
  for (std::int32_t i = 0; i < pattern.size(); ++i) stitches += (pattern.getData(i) & 0xFF) == STITCH;
  return stitches;
}

TEST(RoundTrip, EveryFormatReadsBackWhatAnyOtherWasConvertedInto) {
  // The smallest patterns: no point, only the end, one stitch, and one stitch at negative and
  // large coordinates.
  const std::vector<Start> starts = {
      {"no point at all", {}, {}},
      {"only the end", {{0, 0, END}}, {0xFF13477D}},
      {"one stitch", {{5, 5}, {5, 5, END}}, {0xFF13477D}},
      {"one stitch away from the origin", {{-300, 420}, {-290, 420}, {-290, 420, END}}, {0xFFAA0000}},
  };
  for (const Start& start : starts) {
    for (const std::string& from : SupportedExtensions()) {
      auto pattern = test::MakePattern(start.points, start.colors);
      // The count is taken once from the pattern built in memory; every second-generation file
      // must keep it.
      const int stitches = StitchCount(*pattern);
      const auto first = EncodePatternFile("first" + from, *pattern);
      ASSERT_TRUE(first.has_value()) << from;
      std::unique_ptr<EmbPattern> read;
      try {
        read = ReaderForExtension(from)(*first, "first" + from);
      } catch (const Error& e) {
        ADD_FAILURE() << start.name << ", written as " << from << ": " << e.what();
        // When the first read fails, this source format is skipped for this start, since there is
        // nothing to convert further.
        continue;
      }
      for (const std::string& to : SupportedExtensions()) {
        SCOPED_TRACE(std::string(start.name) + ": " + from + " -> " + to);
        // The pattern read back, not the one built in memory, is encoded again, so the reader's
        // output feeds every writer.
        const auto second = EncodePatternFile("second" + to, *read);
        ASSERT_TRUE(second.has_value());
        try {
          const auto back = ReaderForExtension(to)(*second, "second" + to);
          // Only the stitch count is compared, not positions or colours.
          EXPECT_EQ(StitchCount(*back), stitches);
        } catch (const Error& e) {
          ADD_FAILURE() << e.what();
        }
      }
    }
  }
}

}  // namespace
}  // namespace moraveen
