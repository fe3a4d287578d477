// Opening any file given: the content decides between a design and an embroidery file (PCS and
// XXX, which carry no telling signature, by their extension in any case), and bytes no reader
// takes are refused in one way.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/Error.h"
#include "input/OpenInput.h"
#include "open/OpenDesign.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "support/SavedFiles.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

// MORAVEEN_SOURCE_DIR is a build-time macro that points at the source tree, so the sample files
// are found wherever the tests run.
const fs::path kSamples = fs::path(MORAVEEN_SOURCE_DIR) / "samples";
const LibraryFolders kLibrary{kSamples / "library" / "Palettes", kSamples / "library" / "Characters"};

class OpenInputTest : public testing::Test {
 protected:
  // Opens the sample rose design and encodes it in four embroidery formats, keeping the exact
  // bytes for each extension. Each case can then write those bytes under any name and compare what
  // is read back.
  OpenInputTest() {
    DesignSession rose(kLibrary, nullptr, {});
    rose.OpenDesignFile((kSamples / "rose.xkv").string(), "");
    for (const char* extension : {".pes", ".pcs", ".xxx", ".dst"})
      written[extension] = *EncodeEmbFile(std::string("rose") + extension, *rose.CurrentDesignFile(),
                                          *rose.ColorSymbolList(), DefaultTargetSettings());
  }

  // Writes the bytes in binary mode into the temporary folder and returns the full path, which is
  // what OpenInput and the messages use.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (folder / name).string();
  }

  // A design whose palette name claims -1 bytes.
  static std::vector<std::uint8_t> BadDesign() {
    // 36 zero bytes put the length field at offset 36, which is the 0x24 in the expected message.
    std::vector<std::uint8_t> bytes(36, 0);
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return bytes;
  }

  // What opening the file says when it refuses it.
  std::string Refusal(const std::string& path) {
    try {
      OpenInput(path, session);
    } catch (const Error& error) {
      return error.what();
    }
    return "opened";
  }

  test::TempFolder folder;
  std::map<std::string, std::vector<std::uint8_t>> written;
  // Shared by Refusal and the last test, so that test can check that failures leave this session's
  // design in place.
  DesignSession session{kLibrary, nullptr, {}};
};

TEST_F(OpenInputTest, TheContentDecidesAndPcsAndXxxGoByTheirExtensionInAnyCase) {
  struct Case {
    std::string name;
    std::string bytesOf;  // a written extension, or "design"
    const char* format;   // the format read; null: opened as a design
  };
  const std::vector<Case> cases{
      {"rose.xkv", "design", nullptr}, {"ROSE.XKVP", "design", nullptr}, {"rose.pes", ".pes", "pes"},
      {"rose.xkv", ".pes", "pes"},     {"rose.dst", ".dst", "dst"},      {"rose.txt", ".dst", "dst"},
      {"ROSE.PCS", ".pcs", "pcs"},     {"rose.Xxx", ".xxx", "xxx"},      {"a design.pcs", "design", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " holding " + c.bytesOf);
    const std::string path = Write(
        c.name, c.bytesOf == "design" ? test::ReadAllBytes(kSamples / "rose.xkv") : written.at(c.bytesOf));
    // A fresh session for each case, so a design opened by an earlier case cannot make a later
    // embroidery case look like a design.
    DesignSession designs(kLibrary, nullptr, {});
    const InputDocument input = OpenInput(path, designs);
    if (c.format == nullptr) {
      EXPECT_TRUE(input.IsDesign());
      ASSERT_NE(designs.CurrentDesignFile(), nullptr);
      // 16 is the width of the rose sample, which shows that the real design was read and not an
      // empty one.
      EXPECT_EQ(designs.CurrentDesignFile()->width, 16);
    } else {
      ASSERT_FALSE(input.IsDesign());
      EXPECT_EQ(input.embroidery->format->extension, std::string(".") + c.format);
      EXPECT_EQ(input.embroidery->fileName, path);
      // The input keeps the file's bytes unchanged alongside the decoded pattern.
      EXPECT_EQ(input.embroidery->bytes, written.at(c.bytesOf));
      EXPECT_GT(input.embroidery->pattern->stitches.size(), 1000);
      EXPECT_EQ(designs.CurrentDesignFile(), nullptr) << "an embroidery file opens no design";
    }
  }
}

TEST_F(OpenInputTest, BytesNoReaderTakesAreRefusedAsNoDesignOrEmbroideryFile) {
  const std::vector<std::uint8_t> pes = written.at(".pes");
  // Only the first 8 bytes, so the file ends exactly where the PEC section offset would be read.
  // That is the "0 of 4 bytes (offset 0x8)" in the message.
  const std::vector<std::uint8_t> cutPes(pes.begin(), pes.begin() + 8);

  EXPECT_EQ(
      Refusal(Write("junk.dst", BadDesign())),
      "junk.dst is not a design or embroidery file: colorsname: string length -1 is negative (offset 0x24)");
  const std::string broken = Write("broken.pes", cutPes);
  EXPECT_EQ(Refusal(broken), broken +
                                 " is not a design or embroidery file: PEC section offset: ends after 0 "
                                 "of 4 bytes (offset 0x8)");
}

TEST_F(OpenInputTest, AFileThatCannotBeReadKeepsItsReason) {
  // A missing file is refused with a reason that names it, but without the unknown-format wording.
  const std::string refusal = Refusal((folder / "missing.xkv").string());
  EXPECT_EQ(refusal.find("not a design or embroidery file"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("missing.xkv"), std::string::npos) << refusal;
}

TEST_F(OpenInputTest, ARefusedOrEmbroideryFileLeavesTheOpenDesign) {
  session.OpenDesignFile((kSamples / "rose.xkv").string(), "");
  const xkvFile* open = session.CurrentDesignFile();
  EXPECT_NE(Refusal(Write("junk.dst", BadDesign())), "opened");
  EXPECT_NE(Refusal((folder / "missing.xkv").string()), "opened");
  EXPECT_FALSE(OpenInput(Write("rose.pes", written.at(".pes")), session).IsDesign());
  // The pointer compares equal after two refusals and an embroidery open, so none of them replaced
  // the session's open design.
  EXPECT_EQ(session.CurrentDesignFile(), open);
}

}  // namespace
}  // namespace moraveen
