/*
 * Tests the DST reader: ReadDstData takes a 512-byte header and then 3-byte records, turning each
 * record's move into an absolute point, stopping at the end record, and taking the design name
 * from the header label. Malformed data raises Error whose message names the file, the field and a
 * hex offset. ReadDstFile reads the same data from disk, names the file by its file name and
 * refuses files above MaxDstFileBytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstTestSupport.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Cmd;
using test::Decoded;
using test::DstBytes;

// Keeps the END point, so each expected list ends with it.
std::vector<Decoded> PointsOf(const EmbPattern& pattern) { return test::PointsOf(pattern, true); }

TEST(DstReader, RecordsBecomeAbsolutePointsWithYDown) {
  Bytes file = test::DstFileOf({{0x68, 0x61, 0x83},
                                {0x00, 0x00, 0x03},
                                {0x54, 0x21, 0x13},
                                {0x00, 0x00, 0xC3},
                                {0x05, 0x0A, 0x03},
                                {0x00, 0x00, 0xF3},
                                {0x01, 0x00, 0x03}});
  // The label overwrites the header's start; the name read back drops the LA: prefix, trailing
  // spaces and carriage return.
  const std::string label = "LA:Rose garden     \r";
  std::copy(label.begin(), label.end(), file.begin());
  const auto pattern = ReadDstData(file, "rose.dst");
  // The record after the end is not read.
  EXPECT_EQ(test::ToString(PointsOf(*pattern)), test::ToString(std::vector<Decoded>{{-6, -32, Cmd::Jump},
                                                                                    {-6, -32, Cmd::Stitch},
                                                                                    {6, 32, Cmd::Stitch},
                                                                                    {6, 32, Cmd::ColorChange},
                                                                                    {-14, 32, Cmd::Stitch},
                                                                                    {-14, 32, Cmd::End}}));
  EXPECT_EQ(pattern->name, "Rose garden");
  // No thread comes from the file, so the count stays 0.
  EXPECT_EQ(pattern->getThreadCount(), 0);
}

// Each value across and back (a jump), then up and back down.
TEST(DstReader, EveryMoveOnBothAxes) {
  std::vector<DstBytes> records;
  std::vector<Decoded> expected;
  // Each v gives four records; points are absolute, so v = 5 reaches (5, 0), jumps back to (0, 0),
  // stitches to (0, -5), a record's y landing negated, and jumps back.
  for (int v = -121; v <= 121; ++v) {
    records.insert(records.end(), {test::DstMoveRecord(v, 0), test::DstMoveRecord(-v, 0, true),
                                   test::DstMoveRecord(0, v), test::DstMoveRecord(0, -v, true)});
    expected.insert(expected.end(),
                    {{v, 0, Cmd::Stitch}, {0, 0, Cmd::Jump}, {0, -v, Cmd::Stitch}, {0, 0, Cmd::Jump}});
  }
  records.push_back({0x00, 0x00, 0xF3});
  expected.push_back({0, 0, Cmd::End});
  EXPECT_EQ(PointsOf(*ReadDstData(test::DstFileOf(records), "moves.dst")), expected);
}

struct MalformedCase {
  std::string name;
  Bytes bytes;
  std::string message;
};

// With 13 records cut to 512 + 12 * 3 + 2 = 550 bytes, 12 whole records and 2 bytes of record 12
// remain.
Bytes Stitches(std::size_t count, std::size_t cutAfter) {
  Bytes file = test::DstFileOf(std::vector<DstBytes>(count, DstBytes{0x01, 0x00, 0x03}));
  file.resize(cutAfter);
  return file;
}

class DstMalformed : public ::testing::TestWithParam<MalformedCase> {};

// The message must match in full; a read that returns fails the test.
TEST_P(DstMalformed, RefusedNamingFileFieldAndOffset) {
  try {
    ReadDstData(GetParam().bytes, "rose.dst");
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Offsets show where reading stopped: 0x1FF after a 511-byte header, 0x200 at the first record,
// 0x224 = 512 + 36 at record 12.
INSTANTIATE_TEST_SUITE_P(
    Table, DstMalformed,
    ::testing::Values(
        MalformedCase{"empty", {}, "rose.dst: header: 0 bytes, a DST file starts with 512 (offset 0x0)"},
        MalformedCase{"shorter_than_the_header", Bytes(511, ' '),
                      "rose.dst: header: 511 bytes, a DST file starts with 512 (offset 0x1FF)"},
        MalformedCase{"header_only", Bytes(512, ' '),
                      "rose.dst: record 0: the file ends without an end record (offset 0x200)"},
        MalformedCase{
            "record_cut_off_by_the_end", Stitches(13, 512 + 12 * 3 + 2),
            "rose.dst: record 12: cut off by the end of the file after 2 of 3 bytes (offset 0x224)"},
        MalformedCase{"no_end_record", Stitches(12, 512 + 12 * 3),
                      "rose.dst: record 12: the file ends without an end record (offset 0x224)"}),
    [](const auto& info) { return info.param.name; });

// The message names the file alone; cut to 512 bytes it fails like header-only data, and one byte
// past MaxDstFileBytes any Error will do.
TEST(DstReader, FileIsNamedByItsNameAndCapped) {
  test::TempFolder folder;
  const auto bytes = test::DstFileOf({{0x01, 0x00, 0x03}, {0x00, 0x00, 0xF3}});
  const auto file =
      folder.Write("heart.dst", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(PointsOf(*ReadDstFile(file)), (std::vector<Decoded>{{1, 0, Cmd::Stitch}, {1, 0, Cmd::End}}));
  std::filesystem::resize_file(file, 512);
  try {
    ReadDstFile(file);
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "heart.dst: record 0: the file ends without an end record (offset 0x200)");
  }
  std::filesystem::resize_file(file, MaxDstFileBytes + 1);
  EXPECT_THROW(ReadDstFile(file), Error);
}

}  // namespace
}  // namespace moraveen
