/*
 * Tests the preview pictures of a design. QtPreviewPictures is used by calling CreatePreview and
 * then DrawPreview, after which PreviewBitmap holds two pixels per cell and CountingBitmap holds
 * one. Full stitches fill their 2x2 block and their counting pixel, while quarter stitches sit on
 * a grid the size of the preview and colour one pixel. Back stitches are blended lines in preview
 * pixel coordinates, and French knots and rhodes draw nothing. RenderPreview gives the preview
 * image in one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "open/OpenFixtures.h"
#include "pictures/Preview.h"

namespace moraveen {
namespace {

using test::MakeDesign;

// Colours are ARGB with alpha in the top byte; 0 is fully transparent.
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kGreen = 0xFF00FF00;
constexpr TAlphaColor kBlue = 0xFF0000FF;

TAlphaColor PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y); }

struct CellCase {
  std::string name;
  std::int16_t number;
  TAlphaColor bg;
  TAlphaColor expected;
};

class CellBlockTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellBlockTest, CellBecomesTwoByTwoBlockAndOneCountingPixel) {
  const CellCase& c = GetParam();
  // A 3 x 2 design on background c.bg; cell (1, 1) gets colour number c.number, an index into the
  // two-colour list.
  xkvFile design = MakeDesign(3, 2, c.bg, {kRed, kGreen});
  design.Pixels.set(1, 1, c.number);

  QtPreviewPictures pictures;
  pictures.CreatePreview(design);
  pictures.DrawPreview(design);

  ASSERT_EQ(pictures.PreviewBitmap.size(), QSize(6, 4));
  ASSERT_EQ(pictures.CountingBitmap.size(), QSize(3, 2));
  // Cell (1, 1) covers preview pixels 2 and 3 in both directions.
  for (int y = 2; y <= 3; ++y) {
    for (int x = 2; x <= 3; ++x)
      EXPECT_EQ(PixelAt(pictures.PreviewBitmap, x, y), c.expected) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(pictures.CountingBitmap, 1, 1), c.expected);
}

// Number 1 picks the second colour, and -1 leaves the background. 7 lies past the two colours and
// -2 is negative, so nothing is drawn and the pixel stays 0. With background 0, an empty cell is
// also 0.
INSTANTIATE_TEST_SUITE_P(Preview, CellBlockTest,
                         testing::Values(CellCase{"full_stitch_in_its_colour", 1, kWhite, kGreen},
                                         CellCase{"empty_cell_in_background", -1, kWhite, kWhite},
                                         CellCase{"unknown_colour_number_stays_transparent", 7, kWhite, 0},
                                         CellCase{"negative_colour_number_stays_transparent", -2, kWhite, 0},
                                         CellCase{"empty_cell_without_background_is_transparent", -1, 0, 0}),
                         [](const testing::TestParamInfo<CellCase>& info) { return info.param.name; });

TEST(Preview, QuarterStitchColoursOnlyItsPixel) {
  xkvFile design = MakeDesign(4, 3, kWhite, {kRed, kBlue});
  design.QuarterStitchesPixels = CellGrid(8, 6);
  // Quarter-grid pixel (5, 2) lies in cell (5 / 2, 2 / 2) = (2, 1). Colour 1 is blue, so preview
  // pixel (5, 2) alone turns blue.
  design.QuarterStitchesPixels.set(5, 2, 1);  // top right quarter of cell (2, 1)
  design.QuarterStitchesPixels.set(0, 0, 9);  // unknown number: nothing

  QtPreviewPictures pictures;
  pictures.CreatePreview(design);
  pictures.DrawPreview(design);

  const QImage& preview = pictures.PreviewBitmap;
  for (int y = 0; y < preview.height(); ++y) {
    for (int x = 0; x < preview.width(); ++x) {
      EXPECT_EQ(PixelAt(preview, x, y), (x == 5 && y == 2) ? kBlue : kWhite) << x << "," << y;
    }
  }
  EXPECT_EQ(PixelAt(pictures.CountingBitmap, 2, 1), kWhite) << "quarter stitches are not counted";
}

TEST(Preview, BackStitchOnPixelBoundaryIsBlendedIntoBothRows) {
  xkvFile design = MakeDesign(5, 7, kWhite, {kRed});
  // The line runs at y = 10 from x = 6 to 8, on the border between pixel rows 9 and 10, so both
  // rows are partly red. On white, red stays 255 while green is lowered but not removed.
  design.BackStitches.push_back({{6, 10}, {8, 10}, kRed, 0});  // top edge of cell (3, 5)

  QtPreviewPictures pictures;
  pictures.CreatePreview(design);
  pictures.DrawPreview(design);
  const QImage& preview = pictures.PreviewBitmap;

  for (int x = 6; x <= 7; ++x) {
    for (int y = 9; y <= 10; ++y) {
      const QRgb pixel = PixelAt(preview, x, y);
      EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
      EXPECT_EQ(qRed(pixel), 255) << x << "," << y;
      EXPECT_GT(qGreen(pixel), 0) << "only partly covered: " << x << "," << y;
      EXPECT_LT(qGreen(pixel), 255) << "partly covered: " << x << "," << y;
    }
  }
  // Pixels beyond the line's ends, and one row further out on each side, stay white.
  for (const QPoint untouched : {QPoint(6, 8), QPoint(6, 11), QPoint(5, 10), QPoint(8, 10)}) {
    EXPECT_EQ(PixelAt(preview, untouched.x(), untouched.y()), kWhite)
        << untouched.x() << "," << untouched.y();
  }
  EXPECT_EQ(PixelAt(pictures.CountingBitmap, 3, 5), kWhite) << "back stitches are not counted";
}

TEST(Preview, QuarterStitchCoversBackStitchAtFullStrength) {
  xkvFile design = MakeDesign(5, 7, kWhite, {kRed, kBlue});
  design.BackStitches.push_back({{6, 10}, {8, 10}, kRed, 0});
  design.QuarterStitchesPixels = CellGrid(10, 14);
  // A quarter stitch on a pixel the back stitch crosses shows pure blue, while the line's
  // neighbouring pixel keeps its blend.
  design.QuarterStitchesPixels.set(7, 10, 1);

  const QImage preview = RenderPreview(design);
  EXPECT_EQ(PixelAt(preview, 7, 10), kBlue);
  EXPECT_NE(PixelAt(preview, 6, 10), kWhite) << "the line is still drawn beside it";
}

TEST(Preview, FrenchKnotsAndRhodesLeaveNoTrace) {
  xkvFile plain = MakeDesign(4, 4, kWhite, {kRed});
  plain.Pixels.set(1, 1, 0);
  xkvFile decorated = MakeDesign(4, 4, kWhite, {kRed});
  decorated.Pixels.set(1, 1, 0);
  decorated.frenchKnots.push_back({{3, 3}, kRed, 0});
  auto rhode = std::make_unique<TRhode>();
  rhode->color = kRed;
  rhode->stitches.push_back({{0, 0}, {8, 8}, kRed, 0});
  decorated.Rhodes.push_back(std::move(rhode));

  // The preview with the knot and the rhode must equal the one without them, pixel for pixel.
  EXPECT_EQ(RenderPreview(decorated), RenderPreview(plain));
}

TEST(Preview, PictureHasTwoPixelsPerCell) {
  // 120 x 80 cells give 240 x 160 pixels in ARGB32.
  const QImage preview = RenderPreview(MakeDesign(120, 80, kWhite, {}));
  EXPECT_EQ(preview.size(), QSize(240, 160));
  EXPECT_EQ(preview.format(), QImage::Format_ARGB32);
}

TEST(Preview, ReleaseFreesBothPictures) {
  QtPreviewPictures pictures;
  const xkvFile design = MakeDesign(2, 2, kWhite, {});
  pictures.CreatePreview(design);
  pictures.DrawPreview(design);
  QImage shown;
  // ShowPreview hands the image to onShow. The copy held in shown stays valid after ReleasePreview
  // nulls both pictures.
  pictures.onShow = [&shown](const QImage& image) { shown = image; };
  pictures.ShowPreview();
  pictures.ReleasePreview();

  EXPECT_EQ(shown.size(), QSize(4, 4));
  EXPECT_TRUE(pictures.PreviewBitmap.isNull());
  EXPECT_TRUE(pictures.CountingBitmap.isNull());
}

}  // namespace
}  // namespace moraveen
