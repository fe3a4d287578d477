#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/ReadBackSupport.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Cmd;
using test::Pt;
using test::ReadBackFormat;

struct Fixture {
  std::string name;
  std::vector<Pt> points;
  std::vector<TAlphaColor> colors;
};

// Short and long moves both ways, a jump after a colour change, a stitch straight after a jump,
// fractional and negative positions, and a colour that comes back.
std::vector<Fixture> Fixtures() {
  return {{"one_colour", {{10, 0}, {10, 10}, {10, 10, END}}, {0xFFC8102E}},
          {"three_colours",
           {{10, 0},
            {10, 10},
            {70, 75},
            {70, 75, COLOR_CHANGE},
            {400, 12, JUMP},
            {-300, -250, JUMP},
            {-290, -240},
            {-291, -240},
            {-291, -240, COLOR_CHANGE},
            {-200.5, 33.25},
            {-190.2, 40.9},
            {-190.2, 40.9, END}},
           {0xFFC8102E, 0xFF13477D, 0xFFC8102E}}};
}

struct RoundTrip {
  ReadBackFormat format;
  Fixture fixture;
};

class PatternReadBack : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PatternReadBack, KeepsPointsCommandsAndThreads) {
  const auto& [format, fixture] = GetParam();
  auto pattern = test::MakePattern(fixture.points, fixture.colors);
  const auto read = format.Read(format.Write(*pattern));
  EXPECT_EQ(test::InFileUnits(*read, format.unitsPerTenth, false),
            test::InFileUnits(*pattern, format.unitsPerTenth, true));
  for (std::int32_t i = 0; i < read->size(); ++i) {
    const double x = format.unitsPerTenth * read->getX(i);
    EXPECT_NEAR(x, std::round(x), 1e-9) << "point " << i << " lies between units";
  }
  EXPECT_TRUE(test::SameThreads(*pattern, *read, format.pecThreads));
}

// A file the program wrote, read and written again, is the same file: converting from a format to
// itself loses nothing.
TEST_P(PatternReadBack, WrittenAgainGivesTheSameBytes) {
  const auto& [format, fixture] = GetParam();
  auto pattern = test::MakePattern(fixture.points, fixture.colors);
  pattern->name = "Rose";
  const Bytes bytes = format.Write(*pattern);
  EXPECT_EQ(format.Write(*format.Read(bytes)), bytes);
}

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  for (const ReadBackFormat& format : test::ReadBackFormats()) {
    for (const Fixture& fixture : Fixtures()) cases.push_back({format, fixture});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, PatternReadBack, ::testing::ValuesIn(RoundTrips()), [](const auto& info) {
  return info.param.format.name + "_" + info.param.fixture.name;
});

// The PES part of a version 6 file names the design and describes its threads; the other
// formats keep what they have room for.
TEST(PatternReader, NamesAndThreadDetails) {
  auto pattern = test::MakePattern({{10, 0}, {10, 10}, {10, 10, END}});
  pattern->ThreadList.push_back(
      std::make_shared<EmbThread>(0xFF13477D, "Royal Blue", "797", "Anchor", "Stranded cotton"));
  pattern->name = "Rose garden";
  pattern->author = "Ada";
  pattern->comments = "for Eve";
  const ReadBackFormat pes6{"pes6", ".pes", 6};
  const auto read = pes6.Read(pes6.Write(*pattern));
  EXPECT_EQ(read->name, "Rose garden");
  EXPECT_EQ(read->author, "Ada");
  EXPECT_EQ(read->comments, "for Eve");
  ASSERT_EQ(read->ThreadList.size(), 1u);
  const EmbThread& thread = *read->ThreadList[0];
  EXPECT_EQ(thread.color & 0xFFFFFF, 0x13477Du);
  EXPECT_EQ(thread.GetDescription(), "Royal Blue");
  EXPECT_EQ(thread.catalogNumber, "797");
  EXPECT_EQ(thread.GetBrand(), "Anchor");
  EXPECT_EQ(thread.GetChart(), "Stranded cotton");

  const ReadBackFormat pcs{"pcs", ".pcs", 0, false, 0.6};
  EXPECT_EQ(pcs.Read(pcs.Write(*pattern))->name, "Rose garden");
  // The PEC thread a colour is matched to comes back with its name.
  const ReadBackFormat pec{"pec", ".pec"};
  const auto fromPec = pec.Read(pec.Write(*pattern));
  ASSERT_EQ(fromPec->ThreadList.size(), 1u);
  EXPECT_FALSE(fromPec->ThreadList[0]->GetDescription().empty());
}

// A pattern without an end point leaves the PEC data without its end byte: the block's length
// ends it, and no END is made up.
TEST(PatternReader, PecDataWithoutTheEndByteEndsWithItsBlock) {
  for (const ReadBackFormat& format : {ReadBackFormat{"pec", ".pec"}, ReadBackFormat{"pes1", ".pes", 1},
                                       ReadBackFormat{"pes6", ".pes", 6}}) {
    auto pattern = test::MakePattern({{10, 0}, {10, 10, JUMP}, {0, 0}}, {0xFFC8102E});
    const auto read = format.Read(format.Write(*pattern));
    EXPECT_EQ(test::InFileUnits(*read, 1, false), test::InFileUnits(*pattern, 1, true)) << format.name;
  }
}

// A trim before a long jump, as the sewing options write it, comes back where it was.
TEST(PatternReader, TrimsComeBackAsTrims) {
  for (const ReadBackFormat& format :
       {ReadBackFormat{"pec", ".pec"}, ReadBackFormat{"pes6", ".pes", 6}, ReadBackFormat{"xxx", ".xxx"}}) {
    auto pattern = test::MakePattern(
        {{10, 0}, {20, 0}, {20, 0, TRIM}, {600, 40, JUMP}, {610, 40}, {610, 40, END}}, {0xFFC8102E});
    const auto read = format.Read(format.Write(*pattern));
    EXPECT_EQ(test::InFileUnits(*read, 1, false), test::InFileUnits(*pattern, 1, true)) << format.name;
    std::int32_t trims = 0;
    for (std::int32_t i = 0; i < read->size(); ++i) trims += (read->getData(i) & 0xFF) == TRIM;
    EXPECT_EQ(trims, 1) << format.name;
  }
}

struct Malformed {
  std::string name;
  std::string extension;
  std::function<void(Bytes&)> change;
  std::string message;
};

// Red stitches at (10, 0) and (10, 10), then the end.
Bytes SmallFile(const std::string& extension, int pesVersion = 0) {
  auto pattern = test::MakePattern({{10, 0}, {10, 10}, {10, 10, END}}, {0xFFC8102E});
  return ReadBackFormat{"", extension, pesVersion}.Write(*pattern);
}

class PatternReaderRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(PatternReaderRefuses, NamingFileFieldAndOffset) {
  const Malformed& c = GetParam();
  Bytes bytes = SmallFile(c.extension, c.name.starts_with("pes6") ? 6 : 1);
  c.change(bytes);
  try {
    ReadBackFormat{"", c.extension}.Read(bytes);
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// The PEC block holds 0A 00, 00 0A and FF: 25 bytes with its header, from offset 0x208; two icons follow.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternReaderRefuses,
    ::testing::Values(
        Malformed{"pec_empty", ".pec", [](Bytes& b) { b.clear(); },
                  "rose.pec: signature: ends after 0 of 8 bytes (offset 0x0)"},
        Malformed{"pec_signature_only", ".pec", [](Bytes& b) { b.resize(8); },
                  "rose.pec: label: ends after 0 of 3 bytes (offset 0x8)"},
        Malformed{"pec_thread_index", ".pec", [](Bytes& b) { b[57] = 70; },
                  "rose.pec: thread index: 70 is not one of the 65 PEC threads (offset 0x39)"},
        Malformed{"pec_block_cut", ".pec", [](Bytes& b) { b.resize(8 + 512 + 24); },
                  "rose.pec: block length: 25 does not fit between 20 and the 24 bytes left (offset 0x20A)"},
        Malformed{"pec_colour_change_cut", ".pec", [](Bytes& b) { b[0x220] = 0xFE; },
                  "rose.pec: colour change: ends after 0 of 1 bytes (offset 0x221)"},
        Malformed{"pec_icon_missing", ".pec", [](Bytes& b) { b.resize(0x221 + 228); },
                  "rose.pec: thumbnails: 228 bytes are not 2 or more icons of 228 bytes (offset 0x221)"},
        Malformed{"pes1_is_a_pec_file", ".pes", [](Bytes& b) { b = SmallFile(".pec"); },
                  "rose.pes: signature: does not start with #PES (offset 0x0)"},
        Malformed{"pes1_section_offset", ".pes", [](Bytes& b) { std::fill_n(b.begin() + 8, 4, 0xFF); },
                  "rose.pes: PEC section offset: 4294967295 lies outside the file of " +
                      std::to_string(SmallFile(".pes").size()) + " bytes (offset 0x8)"},
        // The design name's length byte at 16 claims more than lies before the PEC section.
        Malformed{"pes6_name_too_long", ".pes", [](Bytes& b) { b[16] = 0xFF; },
                  "rose.pes: design name: ends after " +
                      std::to_string(test::Int32LE(SmallFile(".pes", 6), 8) - 17) +
                      " of 255 bytes (offset 0x11)"},
        Malformed{"pcs_signature", ".pcs", [](Bytes& b) { b[1] = 0x02; },
                  "rose.pcs: signature: is not 32 03 (offset 0x0)"},
        Malformed{
            "pcs_cut_record", ".pcs", [](Bytes& b) { b.pop_back(); },
            "rose.pcs: records: 40 bytes after the header are not whole 9-byte records, a name and 00 00 "
            "(offset 0x46)"},
        Malformed{"pcs_flags", ".pcs", [](Bytes& b) { b[78] = 7; },
                  "rose.pcs: record flags: 7 is none of 0, 3 and 4 (offset 0x4E)"},
        Malformed{"xxx_empty", ".xxx", [](Bytes& b) { b.clear(); },
                  "rose.xxx: thread count: offset 39 lies beyond the end of the 0 bytes (offset 0x0)"},
        Malformed{"xxx_end_before_the_data", ".xxx",
                  [](Bytes& b) {
                    b[252] = 10;
                    b[253] = 0;
                  },
                  "rose.xxx: end marker offset: 10 lies outside the stitch data's room (offset 0xFC)"},
        Malformed{"xxx_unknown_escape", ".xxx",
                  [](Bytes& b) {
                    b[256] = 0x7F;
                    b[257] = 0x05;
                  },
                  "rose.xxx: escape: is none of 01, 03 and 08 (offset 0x101)"},
        // The moves take 7 bytes: a long move from the hoop's centre, then 00 F6.
        Malformed{"xxx_end_marker", ".xxx", [](Bytes& b) { b[0x107] = 0x7E; },
                  "rose.xxx: end marker: is not 7F 7F 02 14 00 00 (offset 0x107)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace moraveen
