#pragma once

// The stitch-out: a converted pattern drawn as the machine sews it, one thread line per stitch on
// the fabric, so the user sees the stitches (and the travel between them) before any file is written.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

// A window onto the pattern instead of the whole of it: `size` pixels whose top left corner shows
// the pattern's point `origin` (in 0.1 mm). The window zooms in without drawing what is out of sight.
struct StitchOutWindow {
  QSize size;
  QPointF origin;
};

struct StitchOutOptions {
  double scale = 4;                  // pixels per millimetre
  double threadWidth = 0.3;          // millimetres; drawn at least one pixel wide
  TAlphaColor fabric = 0;            // the design's background; 0 is opaque white
  bool jumps = false;                // draw the jumps as thin dashed lines
  std::optional<std::int32_t> upTo;  // draw only the first N points (the replay)
  std::optional<StitchOutWindow> window;  // none: the whole pattern and the margin around it
};

// Blank fabric around the stitches on each side, in pixels.
constexpr int kStitchOutMargin = 16;

// The picture of `pattern` at `scale` pixels per millimetre: the extent of its points times the
// scale, rounded up, plus the margin on each side. Throws Error, naming the size, when the picture
// would be larger than 8192 x 8192 pixels or the scale is not positive.
QSize StitchOutSize(const EmbPattern& pattern, double scale);

// Draws a pattern point by point, so that a replay can go on from where it stopped instead of
// starting again. The pattern must outlive the drawing.
class StitchOut {
 public:
  StitchOut(const EmbPattern& pattern, const StitchOutOptions& options);

  // Draws the points up to `points` (clamped to the pattern); fewer than already drawn starts
  // again from the bare fabric.
  void DrawUpTo(std::int32_t points);
  std::int32_t Drawn() const { return drawn_; }
  const QImage& Picture() const { return picture_; }
  // Where a point of the pattern lies on the picture.
  QPointF PixelOf(std::int32_t index) const;

 private:
  void Restart();
  void DrawStitch(QPointF from, QPointF to, TAlphaColor thread);
  void DrawJump(QPointF from, QPointF to);
  TAlphaColor ThreadColor() const;

  const EmbPattern& pattern_;
  StitchOutOptions options_;
  QImage picture_;
  double left_ = 0;
  double top_ = 0;
  double margin_ = kStitchOutMargin;
  std::int32_t drawn_ = 0;
  std::int32_t thread_ = 0;
  bool stitched_ = false;  // a colour change counts only after the first stitch
};

// The whole stitch-out in one call, up to `options.upTo` points when given.
QImage RenderStitchOut(const EmbPattern& pattern, const StitchOutOptions& options);

// The fabric a design is stitched on: its background, opaque; white when it has none.
TAlphaColor FabricColor(const xkvFile& design);

// The pattern the machine would sew for the open design, as Convert builds it, before any
// writer's own adjustments. Throws Error when the settings make no sound embroidery.
std::unique_ptr<EmbPattern> SewnPattern(const std::string& fileName, const xkvFile& design,
                                        const std::vector<TColorSymbols>& colorList,
                                        const TTargetSettings& settings, const SewingOptions& sewing = {});

}  // namespace moraveen
