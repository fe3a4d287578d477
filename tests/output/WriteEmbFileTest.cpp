/*
 * Tests choosing a writer from a file name, the list of supported extensions, and WriteEmbFile,
 * which encodes a design and replaces the file on disk. The disk tests share a fixture that makes
 * a fresh temporary folder for each test and fills it with Put. After each call, the fixture lists
 * the folder with Names to show that no temporary file was left behind. A written file must equal
 * EncodeEmbFile's bytes, and the old file must stay whole when building or writing fails. Written
 * files are decoded with the test decoders and compared with a pattern built from the same design.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/xkvFile.h"
#include "formats/WriterTestSupport.h"
#include "formats/dst/DstWriter.h"
#include "formats/pcs/PcsWriter.h"
#include "formats/pec/PecWriter.h"
#include "formats/pes/PesWriter.h"
#include "formats/xxx/XxxWriter.h"
#include "output/WriteEmbFile.h"
#include "stitches/BuildEmbPattern.h"
#include "support/EmbroideryDecoders.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#endif

namespace moraveen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Cmd;
using test::Decoded;

enum class Kind { None, Pes, Pec, Pcs, Xxx, Dst };

// Maps a writer to its format by trying each concrete class with dynamic_cast. A null pointer, or
// a writer of any other class, gives None.
Kind KindOf(const std::shared_ptr<Writer>& writer) {
  if (!writer) return Kind::None;
  if (dynamic_cast<PesWriter*>(writer.get())) return Kind::Pes;
  if (dynamic_cast<PecWriter*>(writer.get())) return Kind::Pec;
  if (dynamic_cast<PcsWriter*>(writer.get())) return Kind::Pcs;
  if (dynamic_cast<XxxWriter*>(writer.get())) return Kind::Xxx;
  if (dynamic_cast<DstWriter*>(writer.get())) return Kind::Dst;
  return Kind::None;
}

struct ExtensionCase {
  std::string name;
  std::string fileName;
  Kind kind;
};

class WriterForFile : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(WriterForFile, PicksByExtensionInAnyCase) {
  EXPECT_EQ(KindOf(CreateWriterForFile(GetParam().fileName)), GetParam().kind);
}

// Only the text after the last dot of the file name decides, and case is ignored. Dots in folder
// names do not count, a trailing dot or a further .bak gives no writer, and .exp has none.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterForFile,
    ::testing::Values(
        ExtensionCase{"pes", "/home/ann/rose.pes", Kind::Pes}, ExtensionCase{"pec", "rose.pec", Kind::Pec},
        ExtensionCase{"pcs", "C:\\Out\\rose.pcs", Kind::Pcs}, ExtensionCase{"xxx", "rose.xxx", Kind::Xxx},
        ExtensionCase{"upper_case", "ROSE.PES", Kind::Pes},
        ExtensionCase{"mixed_case", "rose.Dst", Kind::Dst}, ExtensionCase{"no_extension", "rose", Kind::None},
        ExtensionCase{"dot_only_in_a_windows_folder", "D:\\a.pes\\rose", Kind::None},
        ExtensionCase{"dot_only_in_a_folder", "/tmp/a.pes/rose", Kind::None},
        ExtensionCase{"last_dot_decides", "rose.pes.bak", Kind::None},
        ExtensionCase{"dotted_folder_and_extension", "/tmp/a.b/rose.xxx", Kind::Xxx},
        ExtensionCase{"dst", "rose.dst", Kind::Dst}, ExtensionCase{"other_format", "rose.exp", Kind::None},
        ExtensionCase{"trailing_dot", "rose.", Kind::None}),
    [](const auto& info) { return info.param.name; });

TEST(WriteEmbFile, SupportedExtensions) {
  // The table order is checked exactly, since SupportedExtensionsText lists extensions in the same
  // order.
  EXPECT_EQ(SupportedExtensions(), (std::vector<std::string>{".pes", ".pec", ".pcs", ".xxx", ".dst"}));
  for (const std::string& extension : SupportedExtensions())
    EXPECT_NE(CreateWriterForFile("a" + extension), nullptr);
}

struct ExtensionsTextCase {
  std::string name;
  std::string lastSeparator;
  std::string text;
};

class ExtensionsText : public ::testing::TestWithParam<ExtensionsTextCase> {};

// The last separator replaces only the separator before the final extension.
TEST_P(ExtensionsText, ListsTheExtensionsInTheTablesOrder) {
  EXPECT_EQ(SupportedExtensionsText(GetParam().lastSeparator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtensionsText,
    ::testing::Values(ExtensionsTextCase{"commas_throughout", ", ", ".pes, .pec, .pcs, .xxx, .dst"},
                      ExtensionsTextCase{"or_before_the_last", " or ", ".pes, .pec, .pcs, .xxx or .dst"}),
    [](const auto& info) { return info.param.name; });

// A design of `width` x 2 cells: colour 0 on the top row at both ends, colour 1 below at the left.
xkvFile WideDesign(std::int32_t width) {
  xkvFile design;
  design.width = width;
  design.height = 2;
  design.Pixels = CellGrid(width, 2);
  for (TAlphaColor color : {0xFFC02020u, 0xFF2040C0u}) {
    TColorInfo info;
    info.matchColor = color;
    design.Colors.push_back(info);
  }
  // Two cells at the left and one at the far right of the top row give colour 0 a wide gap to
  // cross.
  design.Pixels.set(0, 0, 0);
  design.Pixels.set(1, 0, 0);
  design.Pixels.set(width - 1, 0, 0);
  design.Pixels.set(0, 1, 1);
  design.Title = "Wide";
  return design;
}

// Symbols for the two colours of WideDesign, in its colour order.
const std::vector<TColorSymbols> WideColors{{0xFFC02020u, u'x', nullptr}, {0xFF2040C0u, u'o', nullptr}};

class WriteEmbFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // A random number in the name keeps the folders of separate test runs apart; TearDown removes
    // the folder and everything in it.
    folder = fs::temp_directory_path() / ("moraveen-writers-" + std::to_string(random()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string File(const std::string& name) const { return (folder / name).string(); }

  // A file that cannot be opened reads as no bytes.
  static Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  xkvFile design = WideDesign(70);  // 70 cells of 3 mm: 210 mm, wider than a PEC move can reach
  TTargetSettings settings = test::DefaultSettings();
};

// An unknown or missing extension must be refused before any pattern is built. The existing file
// must stay as it was, and no other file may be created.
TEST_F(WriteEmbFileOnDisk, NoWriterBuildsNothingAndTouchesNoFile) {
  Put(folder / "rose.exp", {1, 2, 3});
  TTargetSettings broken = settings;
  broken.SetThreadThik(0.0f);  // would fail if a pattern were built
  EXPECT_EQ(WriteEmbFile(File("rose.exp"), design, WideColors, broken), WriteOutcome::NoWriterForExtension);
  EXPECT_EQ(WriteEmbFile(File("rose"), design, WideColors, broken), WriteOutcome::NoWriterForExtension);
  EXPECT_EQ(Read(folder / "rose.exp"), (Bytes{1, 2, 3}));
  EXPECT_EQ(Names(), std::vector<std::string>{"rose.exp"});
  // EncodeEmbFile also gives no value for an extension without a writer.
  EXPECT_FALSE(EncodeEmbFile("rose.exp", design, WideColors, settings).has_value());
}

// For each format, the file on disk must match what EncodeEmbFile returns for the same name, byte
// for byte. The listing then holds exactly the five files, sorted.
TEST_F(WriteEmbFileOnDisk, WrittenFileIsTheInMemoryEncodingForEveryFormat) {
  for (const std::string& extension : SupportedExtensions()) {
    const std::string name = File("wide" + extension);
    ASSERT_EQ(WriteEmbFile(name, design, WideColors, settings), WriteOutcome::Written) << extension;
    const auto expected = EncodeEmbFile(name, design, WideColors, settings);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(Read(name), *expected) << extension;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"wide.dst", "wide.pcs", "wide.pec", "wide.pes", "wide.xxx"}));
}

TEST_F(WriteEmbFileOnDisk, ExistingFileIsReplacedInFull) {
  // An old file of 100000 bytes must leave no tail behind the new bytes.
  Put(folder / "rose.xxx", Bytes(100000, 0xAB));
  ASSERT_EQ(WriteEmbFile(File("rose.xxx"), design, WideColors, settings), WriteOutcome::Written);
  EXPECT_EQ(Read(folder / "rose.xxx"), *EncodeEmbFile("rose.xxx", design, WideColors, settings));
  EXPECT_EQ(Names(), std::vector<std::string>{"rose.xxx"});
}

TEST_F(WriteEmbFileOnDisk, FailedBuildLeavesExistingFileAndNoStrayFile) {
  Put(folder / "rose.pes", {9, 9, 9});
  TTargetSettings broken = settings;
  // A thread thickness of 0.05 makes building the pattern throw an Error. The old file must
  // survive, and no temporary file may remain.
  broken.SetThreadThik(0.05f);
  EXPECT_THROW(WriteEmbFile(File("rose.pes"), design, WideColors, broken), Error);
  EXPECT_EQ(Read(folder / "rose.pes"), (Bytes{9, 9, 9}));
  EXPECT_EQ(Names(), std::vector<std::string>{"rose.pes"});
}

TEST_F(WriteEmbFileOnDisk, SaveOverAFolderFailsNamingTheFileAndLeavesNoTemporaryFile) {
  // The target name is a folder holding another folder, so replacing it cannot succeed. The error
  // must name rose.pec, and the folder must stay intact.
  fs::create_directories(folder / "rose.pec" / "inside");
  try {
    WriteEmbFile(File("rose.pec"), design, WideColors, settings);
    FAIL() << "saving over a folder succeeded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("rose.pec"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"rose.pec"});
  EXPECT_TRUE(fs::exists(folder / "rose.pec" / "inside"));
}

#ifndef _WIN32
// The full disk is a file-size limit, which only POSIX systems have.
TEST_F(WriteEmbFileOnDisk, WriteFailureHalfwayLeavesTheOldFileAndNoStrayFile) {
  Put(folder / "rose.pes", {9, 9, 9});
  {
    // The limit holds only within this block, so the checks below run without it.
    const test::FileSizeLimit full(100);  // the disk fills up after 100 bytes of the new file
    EXPECT_THROW(WriteEmbFile(File("rose.pes"), design, WideColors, settings), Error);
  }
  EXPECT_EQ(Read(folder / "rose.pes"), (Bytes{9, 9, 9}));
  EXPECT_EQ(Names(), std::vector<std::string>{"rose.pes"});
}
#endif

TEST_F(WriteEmbFileOnDisk, SaveIntoAMissingFolderFailsNamingTheFile) {
  const fs::path target = folder / "missing" / "rose.pcs";
  try {
    // Called directly, SaveFileAtomically must fail with the file name and must create no folder
    // on the way.
    SaveFileAtomically(target, Bytes{1, 2, 3});
    FAIL() << "saving into a missing folder succeeded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("rose.pcs"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(WriteEmbFileOnDisk, SaveFileAtomicallyWritesExactBytesAndKeepsPermissions) {
  const fs::path target = folder / "plain.bin";
  Put(target, {1});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // What the system made of them: Windows keeps only whether the file is read-only.
  const fs::perms before = fs::status(target).permissions();
  // Bytes including 0 and 255 must come back unchanged, and the permissions read before the save
  // must stay.
  SaveFileAtomically(target, Bytes{0, 255, 10, 13, 26});
  EXPECT_EQ(Read(target), (Bytes{0, 255, 10, 13, 26}));
  EXPECT_EQ(fs::status(target).permissions(), before);
  // An empty byte vector gives an empty file.
  SaveFileAtomically(target, Bytes{});
  EXPECT_TRUE(Read(target).empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"plain.bin"});
}

class WrittenFilesDecodeBack : public WriteEmbFileOnDisk {
 protected:
  // The expected pattern is built from the same design under a .pes name. It must be wider than
  // 2047 units, so the long move across the design is exercised.
  void SetUp() override {
    WriteEmbFileOnDisk::SetUp();
    pattern = std::make_shared<EmbPattern>();
    BuildEmbPattern(*pattern, "wide.pes", design, WideColors, settings);
    ASSERT_GT(pattern->stitches.getWidth(), 2047);
  }
  // Writes through WriteEmbFile into the fixture folder and returns the bytes that ended up on
  // disk.
  Bytes Written(const std::string& name) {
    EXPECT_EQ(WriteEmbFile(File(name), design, WideColors, settings), WriteOutcome::Written);
    return Read(folder / name);
  }
  std::shared_ptr<EmbPattern> pattern;
};

TEST_F(WrittenFilesDecodeBack, Pec) {
  const test::PecSection pec = test::DecodePecFile(Written("wide.pec"));
  // ReachesInOrder checks that the decoded stitches reach the pattern's points in order. The
  // decoded width is the pattern width rounded up.
  EXPECT_TRUE(test::ReachesInOrder(pec.stitches, test::PointsOf(*pattern, true)));
  EXPECT_EQ(pec.width, std::ceil(pattern->stitches.getWidth()));
  EXPECT_EQ(pec.colorIndices.size(), 2u);
  EXPECT_EQ(pec.icons.size(), 3u);
}

TEST_F(WrittenFilesDecodeBack, Pes) {
  const test::PesFile pes = test::DecodePesFile(Written("wide.pes"));
  // The PES file must carry a PEC section with the same points, at least one segment, and one
  // colour log entry per colour.
  EXPECT_EQ(pes.signature, "#PES0001");
  EXPECT_TRUE(test::ReachesInOrder(pes.pec.stitches, test::PointsOf(*pattern, true)));
  ASSERT_FALSE(pes.segments.empty());
  EXPECT_EQ(pes.colorLog.size(), 2u);
}

TEST_F(WrittenFilesDecodeBack, Xxx) {
  const test::XxxFile xxx = test::DecodeXxxFile(Written("wide.xxx"));
  // XXX stitches must match the points exactly, compared as text. The header stores the point
  // count minus one.
  EXPECT_EQ(test::ToString(xxx.stitches), test::ToString(test::PointsOf(*pattern, false)));
  EXPECT_EQ(xxx.pointsMinusOne, pattern->size() - 1);
}

TEST_F(WrittenFilesDecodeBack, Pcs) {
  const test::PcsFile pcs = test::DecodePcsFile(Written("wide.pcs"));
  std::vector<test::PcsRecord> expected;
  int color = 0;
  for (const Decoded& p : test::PointsOf(*pattern, true)) {
    // Each colour change adds a record at (0, 0) with 3 in the third field, the flag set and the
    // next colour number, ahead of the point itself.
    if (p.cmd == Cmd::ColorChange) expected.push_back({0, 0, 3, true, ++color});
    // Coordinates are scaled by 0.6 and rounded up, and Y is measured down from 690: a point at
    // (10, 5) becomes (6, 687). Jump points get 4 in the third field, and other points get 0.
    const auto X = static_cast<std::int32_t>(std::ceil(0.6 * static_cast<double>(p.x)));
    const auto Y = 690 - static_cast<std::int32_t>(std::ceil(0.6 * static_cast<double>(p.y)));
    expected.push_back({X, Y, p.cmd == Cmd::Jump ? 4 : 0, false, 0});
  }
  EXPECT_EQ(pcs.records, expected);
  // The name is the title padded with spaces to 12 characters.
  EXPECT_EQ(pcs.name, "Wide        ");
}

}  // namespace
}  // namespace moraveen
