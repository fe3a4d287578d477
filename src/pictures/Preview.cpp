/*
 * Builds the cross-stitch preview in layers. Full stitches are drawn one pixel per cell, then the
 * picture is doubled into 2 x 2 blocks so that back-stitch coordinates in half cells fall on pixel
 * corners, and back stitches and quarter stitches are drawn over it. QtPreviewPictures runs these
 * steps through its interface: CreatePreview allocates PreviewBitmap at the design's size,
 * DrawPreview must follow it, ShowPreview passes the result to onShow, and ReleasePreview drops
 * both pictures. RenderPreview runs the first two steps on a local instance.
 */
#include "pictures/Preview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/Error.h"
#include "pictures/ThinLine.h"

namespace moraveen {

namespace {

// Screen colour per colour number; numbers outside the file's colours find nothing.
struct ColorLookup {
  // Each colour's matchColor is stored at the colour's own index, so a cell's colour number
  // indexes the vector directly.
  explicit ColorLookup(const xkvFile& design) {
    colors.reserve(design.Colors.size());
    for (const TColorInfo& info : design.Colors) colors.push_back(info.matchColor);
  }
  const TAlphaColor* find(std::int16_t number) const {
    // Negative numbers, such as the -1 of an empty cell, and numbers at or past the colour count
    // give null, so callers leave that pixel as it is.
    if (number < 0 || static_cast<std::size_t>(number) >= colors.size()) return nullptr;
    return &colors[static_cast<std::size_t>(number)];
  }
  std::vector<TAlphaColor> colors;
};

QImage NewPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  // Qt returns a null image when the allocation fails, but a zero width or height also gives a
  // null image legitimately, so only a non-empty size throws.
  if (picture.isNull() && width > 0 && height > 0) {
    throw Error("preview: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels does not fit in memory");
  }
  // Zero is transparent black in ARGB32, so any pixel no layer draws stays transparent.
  picture.fill(0);
  return picture;
}

QRgb* Row(QImage& picture, int y) { return reinterpret_cast<QRgb*>(picture.scanLine(y)); }

}  // namespace

void DrawFullStitches(QImage& preview, const xkvFile& design) {
  const ColorLookup lookup(design);
  const CellGrid& cells = design.Pixels;
  // Taking the smaller size on each axis keeps a grid and a picture of different sizes from
  // reading or writing past either one.
  const int width = std::min(cells.width(), preview.width());
  const int height = std::min(cells.height(), preview.height());
  for (int y = 0; y < height; ++y) {
    QRgb* row = Row(preview, y);
    for (int x = 0; x < width; ++x) {
      const std::int16_t number = cells.at(x, y);
      if (number == -1) {
        row[x] = design.bg;
      } else if (const TAlphaColor* color = lookup.find(number)) {
        row[x] = *color;
      }
    }
  }
}

QImage DoublePreview(QImage& preview) {
  // For example, a 3 x 2 picture becomes 6 x 4, with source pixel (1, 0) filling (2, 0), (3, 0),
  // (2, 1) and (3, 1).
  QImage doubled = NewPicture(2 * preview.width(), 2 * preview.height());
  for (int y = 0; y < preview.height(); ++y) {
    const QRgb* source = Row(preview, y);
    QRgb* top = Row(doubled, 2 * y);
    for (int x = 0; x < preview.width(); ++x) {
      top[2 * x] = source[x];
      top[2 * x + 1] = source[x];
    }
    // The odd row is a copy of the even row just widened, which saves doubling each pixel a second
    // time.
    std::copy(top, top + doubled.width(), Row(doubled, 2 * y + 1));
  }
  // The caller receives the single-pixel picture that was moved out, and `preview` now holds the
  // doubled one.
  QImage counting = std::move(preview);
  preview = std::move(doubled);
  return counting;
}

void DrawBackStitches(QImage& preview, const xkvFile& design) {
  // Our own exact-coverage lines: the painter's smoothing took seconds for a few thousand long
  // stitches.
  for (const TBackStitch& stitch : design.BackStitches) {
    // The endpoints are used as given, with a width of half a pixel, so the lines must be drawn on
    // the doubled picture.
    DrawThinLine(preview, QPointF(stitch.FromPoint.X, stitch.FromPoint.Y),
                 QPointF(stitch.ToPoint.X, stitch.ToPoint.Y), 0.5, stitch.Color);
  }
}

void DrawQuarterStitches(QImage& preview, const xkvFile& design) {
  const ColorLookup lookup(design);
  const CellGrid& quarters = design.QuarterStitchesPixels;
  const int width = std::min(quarters.width(), preview.width());
  const int height = std::min(quarters.height(), preview.height());
  for (int y = 0; y < height; ++y) {
    QRgb* row = Row(preview, y);
    for (int x = 0; x < width; ++x) {
      // Unlike full stitches, an empty or unknown quarter cell leaves the pixel untouched, so only
      // coloured quarters cover the layers below.
      if (const TAlphaColor* color = lookup.find(quarters.at(x, y))) row[x] = *color;
    }
  }
}

QImage RenderPreview(const xkvFile& design) {
  QtPreviewPictures pictures;
  pictures.CreatePreview(design);
  pictures.DrawPreview(design);
  return pictures.PreviewBitmap;
}

void QtPreviewPictures::CreatePreview(const xkvFile& design) {
  PreviewBitmap = NewPicture(design.width, design.height);
}

void QtPreviewPictures::DrawPreview(const xkvFile& design) {
  DrawFullStitches(PreviewBitmap, design);
  // The order matters: doubling after the full stitches and before the other layers leaves
  // CountingBitmap with full stitches only, while back and quarter stitches land on the doubled
  // picture.
  CountingBitmap = DoublePreview(PreviewBitmap);
  DrawBackStitches(PreviewBitmap, design);
  DrawQuarterStitches(PreviewBitmap, design);
}

void QtPreviewPictures::ShowPreview() {
  // When no receiver is set, nothing happens.
  if (onShow) onShow(PreviewBitmap);
}

void QtPreviewPictures::ReleasePreview() {
  PreviewBitmap = QImage();
  CountingBitmap = QImage();
}

}  // namespace moraveen
