/*
 * Runs the preview command through RunCli and reads the written picture back with QImage. The
 * first test checks the enlarged size and a few chosen pixels against the chart's colours, the
 * background and the back stitch. The second builds a header that claims a huge grid and expects a
 * refusal before any drawing, with no file left behind. The last test passes the library options
 * that the other commands take and expects a picture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/DesignFileBuilder.h"

namespace moraveen::test {
namespace {

namespace fs = std::filesystem;

TEST_F(CliTest, PreviewWritesTheEnlargedPicture) {
  const fs::path picture = scratch / "tiny.png";
  const CliResult result =
      RunCli(scratch, {"preview", design.string(), "-o", picture.string(), "--scale", "3"});
  ASSERT_EQ(result.status, 0) << result.err;
  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_EQ(image.size(), QSize(18, 12));
  // Pixels are ARGB with full alpha: the corners hold the chart colours #C8102E and #13477D.
  EXPECT_EQ(image.pixel(0, 0), 0xFFC8102Eu);
  EXPECT_EQ(image.pixel(17, 0), 0xFF13477Du);
  EXPECT_EQ(image.pixel(0, 6), 0xFFFFFFFFu) << "an empty cell shows the background";
  EXPECT_NE(image.pixel(0, 11), 0xFFFFFFFFu) << "the back stitch along the bottom edge is drawn";
}

TEST_F(CliTest, PreviewPictureSizeIsCheckedBeforeItIsDrawn) {
  // A few hundred bytes claim 4096 x 4096 cells: 8192 x 8192 pixels at scale 1, 65536 x 65536 at 8.
  const DesignFileBuilder builder = DesignFileBuilder().Size(1, 1).Color("Black", "310", 0x000000, 0);
  std::vector<std::uint8_t> bytes = builder.Build();
  // A 1 x 1 design is built, then its width and height fields are overwritten with 4096.
  PutInt32(bytes, builder.OffsetOf("width"), 4096);
  PutInt32(bytes, builder.OffsetOf("width") + 4, 4096);
  // The file is cut where the grid would start, so the size can only be refused from the header.
  bytes.resize(builder.OffsetOf("pixels"));
  const fs::path large = scratch.Write("large.xkv", std::string(bytes.begin(), bytes.end()));

  const CliResult result =
      RunCli(scratch, {"preview", large.string(), "-o", (scratch / "l.png").string(), "--scale", "8"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("a preview of 65536 x 65536 pixels is larger than the largest picture written"),
            std::string::npos)
      << result.err;
  // A refused preview leaves no partial picture behind.
  EXPECT_FALSE(fs::exists(scratch / "l.png"));
}

TEST_F(CliTest, PreviewTakesTheLibraryOptionsOfTheOtherCommands) {
  const CliResult result =
      RunCli(scratch, WithLibrary({"preview", design.string(), "-o", (scratch / "p.png").string()}));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(scratch / "p.png"));
}

}  // namespace
}  // namespace moraveen::test
