/*
 * Checks the PCS writer: one small design is compared byte for byte, then the records, the name
 * field and the colour slots are read back through test::DecodePcsFile. The byte-for-byte test
 * shows the layout the others decode: four header bytes, sixteen four-byte colour slots, a
 * two-byte count, nine-byte records, and a twelve-character name followed by two zero bytes.
 */
#include <gtest/gtest.h>

#include "formats/WriterTestSupport.h"
#include "formats/pcs/PcsWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::PcsRecord;
using test::Pt;

TEST(PcsWriter, ExampleFileByteForByte) {
  auto pattern = test::MakePattern({{0, 0}, {100, 50}, {100, 50, COLOR_CHANGE}, {200, 50}, {200, 50, END}},
                                   {0xFFFF0000, 0xFF102030});
  pattern->name = "rose";
  const Bytes file = test::Encode<PcsWriter>(*pattern);

  // Four header bytes, then the two threads' colour slots; resize fills the other fourteen of the
  // sixteen slots with zeros.
  Bytes expected{0x32, 0x03, 0x10, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0x00};
  expected.resize(4 + 64, 0);
  // The count 0x0004 is 5 points - 2 threads + 1. Six records follow, because the colour change
  // writes a change record and then its point, and then come the name padded to 12 characters and
  // two zero bytes.
  for (Bytes part : {Bytes{0x04, 0x00}, Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0xB2, 0x02, 0x00, 0x00},
                     Bytes{0x00, 0x3C, 0x00, 0x00, 0x00, 0x94, 0x02, 0x00, 0x00},
                     Bytes{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03},
                     Bytes{0x00, 0x3C, 0x00, 0x00, 0x00, 0x94, 0x02, 0x00, 0x00},
                     Bytes{0x00, 0x78, 0x00, 0x00, 0x00, 0x94, 0x02, 0x00, 0x00},
                     Bytes{0x00, 0x78, 0x00, 0x00, 0x00, 0x94, 0x02, 0x00, 0x00}, test::Ascii("rose        "),
                     Bytes{0x00, 0x00}}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(file, expected);
}

struct RecordCase {
  std::string name;
  std::vector<Pt> points;
  std::vector<PcsRecord> records;
};

class PcsRecords : public ::testing::TestWithParam<RecordCase> {};

// In these cases x maps to 0.6x and y to 690 - 0.6y, rounded up: (50, 100) becomes (30, 630) and
// (10.1, -10) becomes (7, 696). Commands 2 and 3 come out as plain points, and a change at the
// point that maps to (0, 0) writes only the change record.
TEST_P(PcsRecords, DecodeToExpectedRecords) {
  auto pattern = test::MakePattern(GetParam().points, {0xFF000000, 0xFF0000FF, 0xFF00FF00});
  const test::PcsFile pcs = test::DecodePcsFile(test::Encode<PcsWriter>(*pattern));
  EXPECT_EQ(pcs.records, GetParam().records);
}

// A plain point record with the given flags, not a colour change.
PcsRecord At(std::int32_t X, std::int32_t Y, int flags = 0) { return {X, Y, flags, false, 0}; }
// A colour-change record at 0, 0 with flags 3, carrying the colour's number.
PcsRecord Change(int color) { return {0, 0, 3, true, color}; }

INSTANTIATE_TEST_SUITE_P(
    Table, PcsRecords,
    ::testing::Values(
        RecordCase{"jump_has_flag_4_end_has_0",
                   {{0, 0}, {50, 100, JUMP}, {50, 100, END}},
                   {At(0, 690), At(30, 630, 4), At(30, 630)}},
        RecordCase{"colour_change_at_pattern_origin_still_writes_its_point",
                   {{0, 0, COLOR_CHANGE}, {10, 0}, {10, 0, END}},
                   {Change(1), At(0, 690), At(6, 690), At(6, 690)}},
        RecordCase{"colour_change_at_file_origin_writes_only_the_change",
                   {{0, 0}, {0, 1150, COLOR_CHANGE}, {0, 1150, END}},
                   {At(0, 690), Change(1), At(0, 0)}},
        RecordCase{"colour_numbers_count_up",
                   {{0, 0}, {10, 0, COLOR_CHANGE}, {10, 0}, {20, 0, COLOR_CHANGE}, {20, 0, END}},
                   {At(0, 690), Change(1), At(6, 690), At(6, 690), Change(2), At(12, 690), At(12, 690)}},
        RecordCase{"coordinates_round_up_and_go_negative",
                   {{10.1, -10}, {-10, 2000}, {-10, 2000, 2}, {-10, 2000, 3}, {-10, 2000, END}},
                   {At(7, 696), At(-6, -510), At(-6, -510), At(-6, -510), At(-6, -510)}}),
    [](const auto& info) { return info.param.name; });

struct NameCase {
  std::string name;
  std::string patternName;
  std::string field;
};

class PcsNames : public ::testing::TestWithParam<NameCase> {};

// The name field is exactly 12 characters: longer names are cut, shorter ones are padded with
// spaces, and an empty name is all spaces.
TEST_P(PcsNames, NameFieldIsTwelveCharacters) {
  auto pattern = test::MakePattern({{0, 0, END}});
  pattern->name = GetParam().patternName;
  EXPECT_EQ(test::DecodePcsFile(test::Encode<PcsWriter>(*pattern)).name, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Table, PcsNames,
                         ::testing::Values(NameCase{"fifteen_characters_cut", "Rose garden big",
                                                    "Rose garden "},
                                           NameCase{"three_characters_padded", "Ivy", "Ivy         "},
                                           NameCase{"empty_is_spaces", "", "            "}),
                         [](const auto& info) { return info.param.name; });

// Twenty threads but only sixteen slots: the first sixteen are written without alpha, and the rest
// are left out.
TEST(PcsWriter, ColourSlotsHoldTheFirstSixteenThreads) {
  std::vector<TAlphaColor> colors;
  for (std::uint32_t k = 0; k < 20; ++k)
    colors.push_back(0xFF000000 | (k + 1) << 16 | (k + 2) << 8 | (k + 3));
  auto pattern = test::MakePattern({{0, 0, END}}, colors);
  const test::PcsFile pcs = test::DecodePcsFile(test::Encode<PcsWriter>(*pattern));
  ASSERT_EQ(pcs.colors.size(), 16u);
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(pcs.colors[k], colors[k] & 0xFFFFFF) << "slot " << k;
  // 1 point - 20 threads + 1, modulo 65536.
  EXPECT_EQ(pcs.countField, 65536 - 18);
}

// One thread for two colours: the writer adds a second thread to the pattern itself, so the count
// is 4 points - 2 threads + 1 = 3.
TEST(PcsWriter, MissingThreadsAreToppedUpAndUnusedSlotsAreZero) {
  auto pattern = test::MakePattern({{0, 0}, {10, 0, COLOR_CHANGE}, {10, 0}, {10, 0, END}}, {0xFF123456});
  const test::PcsFile pcs = test::DecodePcsFile(test::Encode<PcsWriter>(*pattern));
  EXPECT_EQ(pattern->getThreadCount(), 2);
  EXPECT_EQ(pcs.colors[0], 0x123456u);
  // Slot 1 holds whatever colour the added thread got, not a fixed value.
  EXPECT_EQ(pcs.colors[1], pattern->ThreadList[1]->color & 0xFFFFFF);
  for (std::size_t k = 2; k < 16; ++k) EXPECT_EQ(pcs.colors[k], 0u) << "slot " << k;
  EXPECT_EQ(pcs.countField, 3);
}

}  // namespace
}  // namespace moraveen
