/*
 * Checks WriteHelper, which appends integers, floats, text and raw bytes to a caller's byte vector
 * and reports its write position with tell(), and ByteBatch, which collects writes for a helper
 * until flush(). A table of cases runs each write on an empty stream and compares all bytes and
 * the position. Placeholder tests reserve room with space_holder and fill it later at a given
 * offset while appends stay at the end; the last tests measure UTF-8 text in UTF-16 units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "formats/WriteHelper.h"

namespace moraveen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The name becomes the test's name; write runs once on a helper over an empty stream, and expected
// is the whole stream afterwards.
struct WriteCase {
  std::string name;
  std::function<void(WriteHelper&)> write;
  Bytes expected;
};

class WriteHelperWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteHelperWrites, BytesAndPosition) {
  Bytes stream;
  WriteHelper helper(stream);
  GetParam().write(helper);
  EXPECT_EQ(stream, GetParam().expected);
  // Writes here only append, so the position must equal the number of bytes expected.
  EXPECT_EQ(helper.tell(), static_cast<std::int32_t>(GetParam().expected.size()));
}

// Narrower integers keep the value's low bytes, so 0x12345 as 16 bits gives 45 23; any NaN, with a
// sign or a payload, comes out as the quiet NaN 00 00 C0 7F.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteHelperWrites,
    ::testing::Values(
        WriteCase{"int8_keeps_low_byte", [](WriteHelper& h) { h.writeInt8(0x1FE); }, {0xFE}},
        WriteCase{"int16le_minus_one", [](WriteHelper& h) { h.writeInt16LE(-1); }, {0xFF, 0xFF}},
        WriteCase{"int16be_258", [](WriteHelper& h) { h.writeInt16BE(258); }, {0x01, 0x02}},
        WriteCase{
            "int16le_wraps_modulo_65536", [](WriteHelper& h) { h.writeInt16LE(0x12345); }, {0x45, 0x23}},
        WriteCase{"int24le_minus_one_drops_top_byte",
                  [](WriteHelper& h) { h.writeInt24LE(-1); },
                  {0xFF, 0xFF, 0xFF}},
        WriteCase{"int24le_258", [](WriteHelper& h) { h.writeInt24LE(258); }, {0x02, 0x01, 0x00}},
        WriteCase{"int24be_258", [](WriteHelper& h) { h.writeInt24BE(258); }, {0x00, 0x01, 0x02}},
        WriteCase{"int32le", [](WriteHelper& h) { h.writeInt32LE(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        WriteCase{
            "int32_is_little_endian", [](WriteHelper& h) { h.writeInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        WriteCase{"int32be", [](WriteHelper& h) { h.writeInt32BE(0x01020304); }, {0x01, 0x02, 0x03, 0x04}},
        WriteCase{"float_one", [](WriteHelper& h) { h.writeISingle32LE(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        WriteCase{"float_quiet_nan",
                  [](WriteHelper& h) { h.writeISingle32LE(std::nanf("")); },
                  {0x00, 0x00, 0xC0, 0x7F}},
        WriteCase{"float_nan_with_payload_and_sign",
                  [](WriteHelper& h) { h.writeISingle32LE(-std::nanf("0x123")); },
                  {0x00, 0x00, 0xC0, 0x7F}},
        WriteCase{"empty_text_writes_nothing", [](WriteHelper& h) { h.write(std::string_view("")); }, {}},
        WriteCase{"ascii_text_byte_for_byte",
                  [](WriteHelper& h) { h.write(std::string_view("LA:")); },
                  {'L', 'A', ':'}},
        WriteCase{"text_A_umlaut_cut_to_one_byte",
                  [](WriteHelper& h) { h.write(std::string_view("\xC3\x84")); },
                  {0xC3}},
        WriteCase{"text_mixed_keeps_character_count",
                  [](WriteHelper& h) {
                    // The text has four UTF-16 units (a, the two-byte umlaut, b, the three-byte
                    // euro sign) and four leading bytes are written, as the other text cases show.
                    h.write(
                        std::string_view("a\xC3\xA4"
                                         "b\xE2\x82\xAC"));
                  },
                  {'a', 0xC3, 0xA4, 'b'}},
        WriteCase{"text_outside_basic_plane_counts_two_units",
                  [](WriteHelper& h) { h.write(std::string_view("\xF0\x9F\x98\x80")); },
                  {0xF0, 0x9F}},
        WriteCase{"raw_bytes",
                  [](WriteHelper& h) {
                    h.write(Bytes{1, 2, 3});
                  },
                  {1, 2, 3}}),
    [](const auto& info) { return info.param.name; });

// 512 filler bytes put the placeholder at p = 512; after 3 reserved and 100 data bytes tell() is
// 615, and the patched 615 - 512 = 103 = 0x67 lands little-endian in bytes 512 to 514.
TEST(WriteHelper, PlaceHolderPatchedAfterData) {
  Bytes stream;
  WriteHelper helper(stream);
  for (int i = 0; i < 512; ++i) helper.writeInt8(0xAA);
  const std::int32_t p = helper.tell();
  helper.space_holder(3);
  for (int i = 0; i < 100; ++i) helper.writeInt8(0x11);
  helper.writeSpaceHolder24LE(helper.tell() - p, p);

  ASSERT_EQ(stream.size(), 615u);
  EXPECT_EQ(stream[512], 0x67);
  EXPECT_EQ(stream[513], 0x00);
  EXPECT_EQ(stream[514], 0x00);
  EXPECT_EQ(stream[515], 0x11);
  EXPECT_EQ(helper.tell(), 615);

  // The patch rewrote bytes inside the stream, so the next write still appends at 615.
  helper.writeInt8(0x5A);
  ASSERT_EQ(stream.size(), 616u);
  EXPECT_EQ(stream[615], 0x5A);
}

// Holders of 2, 4 and 4 bytes sit at offsets 0, 2 and 6; each patch names its holder's offset and
// fills its width in the byte order of its name.
TEST(WriteHelper, PlaceHolderWidthsAndByteOrders) {
  Bytes stream;
  WriteHelper helper(stream);
  helper.space_holder(2);
  helper.space_holder(4);
  helper.space_holder(4);
  helper.writeSpaceHolder16LE(0x0102, 0);
  helper.writeSpaceHolder32LE(0x01020304, 2);
  helper.writeSpaceHolder32BE(0x01020304, 6);
  EXPECT_EQ(stream, (Bytes{0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(helper.tell(), 10);
}

// Patching offset 0 after a later byte must not move the position back, or the 2 would overwrite
// the patched value.
TEST(WriteHelper, PatchKeepsTheWritePositionAtTheEnd) {
  Bytes stream;
  WriteHelper helper(stream);
  helper.space_holder(4);
  helper.writeInt8(1);
  helper.writeSpaceHolder32BE(7, 0);
  helper.writeInt8(2);
  EXPECT_EQ(stream, (Bytes{0, 0, 0, 7, 1, 2}));
}

// Each iteration queues 8 bytes; after flush() all 80000 must follow the helper's own 0xAA in
// order, and tell() must count them.
TEST(ByteBatch, LargeBatchArrivesInOrderAfterFlush) {
  Bytes stream;
  WriteHelper helper(stream);
  helper.writeInt8(0xAA);
  ByteBatch batch(helper);
  Bytes expected{0xAA};
  for (int i = 0; i < 10000; ++i) {
    batch.writeInt16LE(i);
    batch.writeInt16BE(i);
    batch.writeInt24LE(-i);
    batch.writeInt8(i);
    for (std::uint8_t b :
         {std::uint8_t(i), std::uint8_t(i >> 8), std::uint8_t(i >> 8), std::uint8_t(i), std::uint8_t(-i),
          std::uint8_t(-i >> 8), std::uint8_t(-i >> 16), std::uint8_t(i)}) {
      expected.push_back(b);
    }
  }
  batch.flush();
  EXPECT_EQ(stream, expected);
  EXPECT_EQ(helper.tell(), static_cast<std::int32_t>(expected.size()));
}

// ASCII and the two- and three-byte sequences count one unit each; the four-byte sequence outside
// the basic plane counts two.
TEST(WriteHelper, Utf16LengthOfUtf8Text) {
  EXPECT_EQ(WriteHelper::utf16Length(""), 0u);
  EXPECT_EQ(WriteHelper::utf16Length("Rose"), 4u);
  EXPECT_EQ(WriteHelper::utf16Length("\xC3\x84"), 1u);
  EXPECT_EQ(WriteHelper::utf16Length("\xE2\x82\xAC"), 1u);
  EXPECT_EQ(WriteHelper::utf16Length("\xF0\x9F\x98\x80"), 2u);
}

// Widths are in UTF-16 units, padded with spaces or cut, so four units of the umlaut word keep
// five bytes.
TEST(WriteHelper, FixedWidthCutsAndPadsByCharacters) {
  EXPECT_EQ(WriteHelper::fixedWidth("Untitled", 16), "Untitled        ");
  EXPECT_EQ(WriteHelper::fixedWidth("Rose garden big", 12), "Rose garden ");
  EXPECT_EQ(WriteHelper::fixedWidth("\xC3\x84pfel", 4), "\xC3\x84pfe");
  EXPECT_EQ(WriteHelper::fixedWidth("", 3), "   ");
  // A character outside the basic plane is two units and is never split.
  EXPECT_EQ(WriteHelper::leftUtf16("a\xF0\x9F\x98\x80", 2), "a");
}

}  // namespace
}  // namespace moraveen
