/*
 * Checks how files are opened by path. ReadEmbFile picks a reader from the file's content or
 * extension, EmbroideryFormatOf reports the format it chose or null for a design, and errors carry
 * the file name. Each test encodes small patterns with EncodePatternFile, writes the bytes into a
 * temporary folder and reads them back by path.
 */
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

// Returns the text of the Error that ReadEmbFile throws, or "read" when it throws none. A file
// that is wrongly accepted then shows up as a mismatched message.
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
  // The bytes are handed over as a char view without a copy; the returned path is what the tests
  // read back.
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
    // std::toupper needs a value representable as unsigned char, hence the cast before the call.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto read = ReadEmbFile(WriteFile(folder, "heart" + upper, *bytes).string());
    ASSERT_GE(read->size(), 2) << extension;
    // The vertical span from the first to the last point must stay within 2 of the 30 the pattern
    // was built with, and the last point must keep END in its low byte.
    EXPECT_NEAR(read->getY(read->size() - 1) - read->getY(0), 30, 2) << extension;
    EXPECT_EQ(read->getData(read->size() - 1) & 0xFF, END) << extension;
  }
}

// One rule tells designs and embroidery files apart: the signature the content starts with, else
// the extension of a format that has none to tell it apart, else a design.
TEST(ReadEmbFile, TheContentDecidesWhatAFileIsThenTheExtension) {
  test::TempFolder folder;
  auto pattern = test::MakePattern({{12, 0}, {12, 30}, {12, 30, END}}, {0xFF13477D});
  const auto pes = *EncodePatternFile("a.pes", *pattern);
  const auto dst = *EncodePatternFile("a.dst", *pattern);
  const auto xxx = *EncodePatternFile("a.xxx", *pattern);
  const test::Bytes design{0x00, 0x01, 0x02, 0x03, 0x04};
  struct Case {
    const char* name;
    const test::Bytes* bytes;
    const char* format;  // null: a design
  };
  // The cases show the rule. PES and DST bytes are recognised whatever the name, and XXX is
  // recognised by its extension. Bytes without a signature are a design even under a .pes or .dst
  // name.
  const Case cases[] = {
      {"rose.pes", &pes, ".pes"},      {"ROSE.PES", &pes, ".pes"},         {"rose-pes.xkv", &pes, ".pes"},
      {"rose.dst", &dst, ".dst"},      {"rose-dst.txt", &dst, ".dst"},     {"rose.XXX", &xxx, ".xxx"},
      {"rose.xkv", &design, nullptr},  {"saved-as.pes", &design, nullptr}, {"saved-as.dst", &design, nullptr},
      {"notes.txt", &design, nullptr},
  };
  for (const Case& c : cases) {
    const std::string file = WriteFile(folder, c.name, *c.bytes).string();
    const EmbFormat* format = EmbroideryFormatOf(file);
    EXPECT_EQ(format ? std::string(format->extension) : std::string("design"), c.format ? c.format : "design")
        << c.name;
  }
  // A file that cannot be read goes to its extension's reader, which says why.
  EXPECT_EQ(std::string(EmbroideryFormatOf((folder / "missing.pcs").string())->extension), ".pcs");
  // A missing .xkv file has no embroidery extension to fall back on, so it counts as a design.
  EXPECT_EQ(EmbroideryFormatOf((folder / "missing.xkv").string()), nullptr);
}

TEST(ReadEmbFile, MessagesNameTheFile) {
  test::TempFolder folder;
  // A hundred zero bytes under an .xxx name are too short for the offsets the header needs. The
  // message starts with the full path.
  const auto file = WriteFile(folder, "heart.xxx", test::Bytes(100, 0));
  EXPECT_EQ(
      MessageOf(file.string()),
      file.string() + ": end marker offset: offset 252 lies beyond the end of the 100 bytes (offset 0x2B)");
  EXPECT_EQ(MessageOf("notes.txt"), "notes.txt: not an embroidery file of a format Moraveen reads (" +
                                        SupportedExtensionsText() + ")");
  // Growing the file to one byte over MaxEmbFileBytes must make the read fail with an Error.
  std::filesystem::resize_file(file, MaxEmbFileBytes + 1);
  EXPECT_THROW(ReadEmbFile(file.string()), Error);
}

}  // namespace
}  // namespace moraveen
