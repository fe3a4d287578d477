#pragma once

#include <QImage>
#include <functional>

#include "design/xkvFile.h"
#include "open/OpenDesign.h"

namespace moraveen {

// Preview pictures are QImage::Format_ARGB32 (not premultiplied), so a pixel equals its TAlphaColor.

// One pixel per cell: empty cells in the background colour, stitched cells in their colour, cells
// of unknown colour numbers left as they are.
void DrawFullStitches(QImage& preview, const xkvFile& design);
// Doubles every pixel into a 2 x 2 block; returns the one-pixel-per-cell picture it started from.
QImage DoublePreview(QImage& preview);
// Back-stitch lines in half-cell units, which on the doubled picture are pixel corners.
void DrawBackStitches(QImage& preview, const xkvFile& design);
// One pixel per quarter cell, drawn over everything else.
void DrawQuarterStitches(QImage& preview, const xkvFile& design);

// The finished 2*width x 2*height preview.
QImage RenderPreview(const xkvFile& design);

class QtPreviewPictures : public IPreviewPictures {
 public:
  void CreatePreview(const xkvFile& design) override;
  void DrawPreview(const xkvFile& design) override;
  void ShowPreview() override;
  void ReleasePreview() override;

  // Receives the finished picture.
  std::function<void(const QImage&)> onShow;

  QImage PreviewBitmap;
  QImage CountingBitmap;
};

}  // namespace moraveen
