#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

std::string MessageOf(const std::string& fileName) {
  try {
    ReadEmbFile(fileName);
  } catch (const Error& e) {
    return e.what();
  }
  return "read";
}

std::filesystem::path WriteFile(const test::TempFolder& folder, const std::string& name,
                                const test::Bytes& bytes) {
  return folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Every format the program writes is read back through its extension, in any case.
TEST(ReadEmbFile, PicksTheReaderByTheExtensionInAnyCase) {
  test::TempFolder folder;
  for (const std::string& extension : SupportedExtensions()) {
    auto pattern = test::MakePattern({{12, 0}, {12, 30}, {12, 30, END}}, {0xFF13477D});
    const auto bytes = EncodePatternFile("heart" + extension, *pattern);
    ASSERT_TRUE(bytes.has_value()) << extension;
    std::string upper = extension;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto read = ReadEmbFile(WriteFile(folder, "heart" + upper, *bytes).string());
    ASSERT_GE(read->size(), 2) << extension;
    EXPECT_NEAR(read->getY(read->size() - 1) - read->getY(0), 30, 2) << extension;
    EXPECT_EQ(read->getData(read->size() - 1) & 0xFF, END) << extension;
  }
  EXPECT_EQ(ReaderForFile("rose.xkv"), nullptr);
  EXPECT_EQ(ReaderForFile("rose"), nullptr);
  EXPECT_NE(ReaderForFile("Rose.Pes"), nullptr);
}

TEST(ReadEmbFile, MessagesNameTheFile) {
  test::TempFolder folder;
  const auto file = WriteFile(folder, "heart.xxx", test::Bytes(100, 0));
  EXPECT_EQ(
      MessageOf(file.string()),
      file.string() + ": end marker offset: offset 252 lies beyond the end of the 100 bytes (offset 0x2B)");
  EXPECT_EQ(MessageOf("notes.txt"), "notes.txt: no embroidery format reads this extension (it reads " +
                                        SupportedExtensionsText() + ")");
  std::filesystem::resize_file(file, MaxEmbFileBytes + 1);
  EXPECT_THROW(ReadEmbFile(file.string()), Error);
}

}  // namespace
}  // namespace moraveen
