#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "formats/FormatTable.h"

namespace moraveen {
namespace {

std::string Hoop(const EmbFormat& format, const std::string& by) {
  return std::to_string(format.hoopWidth) + by + std::to_string(format.hoopHeight) + " mm";
}

TEST(FormatTable, ExtensionsAreDistinctLowerCaseAndStartWithTheirDot) {
  std::set<std::string_view> seen;
  for (const EmbFormat& format : EmbFormats()) {
    EXPECT_TRUE(seen.insert(format.extension).second) << format.extension;
    ASSERT_GE(format.extension.size(), 2u);
    EXPECT_EQ(format.extension[0], '.');
    for (char c : format.extension.substr(1)) EXPECT_TRUE(c >= 'a' && c <= 'z') << format.extension;
  }
}

// The filter texts are written out as users know them; they must still say what the row says.
TEST(FormatTable, EachFilterNamesItsRowsMachinesHoopAndExtension) {
  for (const EmbFormat& format : EmbFormats()) {
    const std::string filter(format.filter);
    EXPECT_EQ(filter.rfind(format.machines, 0), 0u) << filter;
    EXPECT_NE(filter.find("(" + Hoop(format, "x") + ")"), std::string::npos) << filter;
    const std::string pattern = "(*" + std::string(format.extension) + ")";
    EXPECT_EQ(filter.substr(filter.size() - std::min(filter.size(), pattern.size())), pattern) << filter;
  }
}

TEST(FormatTable, EveryRowMakesAWriter) {
  for (const EmbFormat& format : EmbFormats()) EXPECT_NE(format.create(), nullptr) << format.extension;
}

// README.md shows the rows as a table of its own; it must read exactly as the format table gives it.
TEST(FormatTable, ReadmeShowsEveryRowInOrder) {
  std::ifstream in(MORAVEEN_SOURCE_DIR "/README.md", std::ios::binary);
  ASSERT_TRUE(in) << "README.md not found";
  std::stringstream readme;
  readme << in.rdbuf();
  std::string table = "| Extension | Machines | Default hoop |\n|---|---|---|\n";
  for (const EmbFormat& format : EmbFormats()) {
    table += "| `" + std::string(format.extension) + "` | " + std::string(format.machines) + " | " +
             Hoop(format, " \u00D7 ") + " |\n";
  }
  EXPECT_NE(readme.str().find(table), std::string::npos) << "README.md should hold this table:\n" << table;
}

}  // namespace
}  // namespace moraveen
