/*
 * Draws an EmbPattern as sewn thread on a fabric-coloured picture. StitchOutSize derives the
 * picture's size from the pattern's extent in tenths of a millimetre and the scale, and refuses
 * pictures above the pixel cap. StitchOut maps each point relative to the pattern's minimum corner
 * plus the margin, or relative to a window's origin with no margin. It walks the command list,
 * keeping drawn_, thread_ and stitched_ between calls so that a replay continues where it stopped.
 * Stitches become shaded lines in the current thread colour and jumps optional dashes. SewnPattern
 * builds the pattern through BuildEmbPattern.
 */
#include "pictures/StitchOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/Error.h"
#include "pictures/ThinLine.h"
#include "stitches/BuildEmbPattern.h"

namespace moraveen {
namespace {

// The preview's cap: 256 MiB of pixels.
constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;
// A thread narrower than this shows no shading: its edges would cover the whole line.
constexpr double kShadedWidth = 2.0;
// The lengths of a jump's dashes and of the gaps between them, in picture pixels.
constexpr double kDash = 3.0;
constexpr double kGap = 3.0;
constexpr TAlphaColor kJumpColor = 0xB0505050u;
// A colour block the pattern has no thread for.
constexpr TAlphaColor kMissingThread = 0xFF808080u;

// Sets the alpha byte to full, so neither thread nor fabric is drawn see-through.
TAlphaColor Opaque(TAlphaColor color) { return color | 0xFF000000u; }
TAlphaColor Fabric(TAlphaColor background) { return background == 0 ? 0xFFFFFFFFu : Opaque(background); }

// The thread's edges, where it turns away from the light.
TAlphaColor Darker(TAlphaColor color) {
  // Each channel is scaled to 70% with integer division, so 200 becomes 140, and alpha is forced
  // opaque.
  const auto channel = [color](int shift) { return ((color >> shift & 0xFFu) * 7 / 10) << shift; };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// In floating point: a file's extent may be far beyond what an integer of pixels holds.
double Pixels(double units, double scale) {
  // For example, an extent of 1000 (100 mm) at 4 pixels per millimetre gives 400 + 32 = 432
  // pixels. The small subtraction stops a product that is exact but for rounding from going up by
  // one pixel.
  return std::ceil(units / 10.0 * scale - 1e-9) + 2 * kStitchOutMargin;
}

}  // namespace

QSize StitchOutSize(const EmbPattern& pattern, double scale) {
  // The negated test also rejects NaN, which fails every comparison.
  if (!(scale > 0) || !std::isfinite(scale)) throw Error("the scale must be above 0 pixels per millimetre");
  // An empty pattern gives only the margins, 32 x 32 pixels.
  const bool empty = pattern.size() == 0;
  const double width = Pixels(empty ? 0 : pattern.stitches.getWidth(), scale);
  const double height = Pixels(empty ? 0 : pattern.stitches.getHeight(), scale);
  // The negated comparison also throws on an infinite or NaN product. Under the cap, each side is
  // at least 32, so both fit the int casts below.
  if (!(width * height <= static_cast<double>(kMaxPixels))) {
    char size[64];
    std::snprintf(size, sizeof size, "%.10g x %.10g", width, height);
    throw Error(std::string("a stitch-out of ") + size +
                " pixels is larger than the largest picture drawn (" + std::to_string(kMaxPixels) +
                " pixels); choose a smaller scale");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

StitchOut::StitchOut(const EmbPattern& pattern, const StitchOutOptions& options)
    : pattern_(pattern), options_(options) {
  // A window brings its own size and origin and uses no margin. Its scale is checked here because
  // StitchOutSize, which would check it, is not called.
  if (options.window) {
    if (!(options.scale > 0) || !std::isfinite(options.scale))
      throw Error("the scale must be above 0 pixels per millimetre");
    if (options.window->size.isEmpty()) throw Error("the stitch-out window has no pixels");
    picture_ = QImage(options.window->size, QImage::Format_ARGB32);
    left_ = options.window->origin.x();
    top_ = options.window->origin.y();
    margin_ = 0;
  } else {
    picture_ = QImage(StitchOutSize(pattern, options.scale), QImage::Format_ARGB32);
    // An empty pattern keeps the origin at 0, 0.
    if (pattern.size() > 0) {
      left_ = pattern.stitches.getMinX();
      top_ = pattern.stitches.getMinY();
    }
  }
  if (picture_.isNull()) throw Error("the stitch-out picture does not fit in memory");
  Restart();
}

void StitchOut::Restart() {
  // Every pixel becomes opaque fabric and the counters return to the first point, so the next
  // DrawUpTo draws from the start.
  picture_.fill(Fabric(options_.fabric));
  drawn_ = 0;
  thread_ = 0;
  stitched_ = false;
}

QPointF StitchOut::PixelOf(std::int32_t index) const {
  // For example, x = 250 with left_ = 50 at scale 4 gives 16 + 200 * 4 / 10 = 96 pixels.
  return {margin_ + (pattern_.getX(index) - left_) * options_.scale / 10.0,
          margin_ + (pattern_.getY(index) - top_) * options_.scale / 10.0};
}

TAlphaColor StitchOut::ThreadColor() const {
  // An index past the thread list, or a null entry in it, draws in the missing-thread grey.
  if (thread_ >= pattern_.getThreadCount()) return kMissingThread;
  const auto& thread = pattern_.ThreadList[static_cast<std::size_t>(thread_)];
  return thread ? Opaque(thread->color) : kMissingThread;
}

void StitchOut::DrawUpTo(std::int32_t points) {
  points = std::clamp(points, 0, pattern_.size());
  // Lines already blended cannot be taken back, so going backwards redraws from bare fabric up to
  // `points`.
  if (points < drawn_) Restart();
  const auto commands = pattern_.stitches.commandData();
  for (; drawn_ < points; ++drawn_) {
    // Only the low byte holds the command code; the higher bits are ignored here.
    const std::int32_t code = commands[drawn_] & 0xFF;
    if (code == STITCH) {
      // A stitch is the line from the previous point to this one, so point 0 draws nothing.
      if (drawn_ > 0) DrawStitch(PixelOf(drawn_ - 1), PixelOf(drawn_), ThreadColor());
      stitched_ = true;
    } else if (code == JUMP) {
      if (options_.jumps && drawn_ > 0) DrawJump(PixelOf(drawn_ - 1), PixelOf(drawn_));
    } else if (code == COLOR_CHANGE && stitched_) {
      ++thread_;
    }
  }
}

void StitchOut::DrawStitch(QPointF from, QPointF to, TAlphaColor thread) {
  // For example, 0.3 mm at 4 pixels per millimetre gives 1.2 pixels, drawn flat; at 10 pixels per
  // millimetre it gives 3 pixels, which is shaded.
  const double width = std::max(1.0, options_.threadWidth * options_.scale);
  if (width < kShadedWidth) {
    DrawThinLine(picture_, from, to, width, thread);
    return;
  }
  // The dark full-width line is overdrawn by a half-width line in the thread colour, leaving a
  // darker quarter width on each side.
  DrawThinLine(picture_, from, to, width, Darker(thread));
  DrawThinLine(picture_, from, to, width / 2, thread);
}

void StitchOut::DrawJump(QPointF from, QPointF to) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  // Zero-length and NaN jumps draw nothing, which also avoids dividing by zero.
  if (!(length > 0)) return;
  const QPointF step = along / length;
  // For example, a jump 10 pixels long gets dashes over 0–3 and 6–9.
  for (double at = 0; at < length; at += kDash + kGap) {
    DrawThinLine(picture_, from + step * at, from + step * std::min(length, at + kDash), 1.0, kJumpColor);
  }
}

QImage RenderStitchOut(const EmbPattern& pattern, const StitchOutOptions& options) {
  StitchOut stitchOut(pattern, options);
  // Without upTo, every point of the pattern is drawn.
  stitchOut.DrawUpTo(options.upTo.value_or(pattern.size()));
  return stitchOut.Picture();
}

TAlphaColor FabricColor(const xkvFile& design) { return Fabric(design.bg); }

std::unique_ptr<EmbPattern> SewnPattern(const std::string& fileName, const xkvFile& design,
                                        const std::vector<TColorSymbols>& colorList,
                                        const TTargetSettings& settings, const SewingOptions& sewing) {
  auto pattern = std::make_unique<EmbPattern>();
  // Errors from BuildEmbPattern propagate to the caller, and the pattern is not returned.
  BuildEmbPattern(*pattern, fileName, design, colorList, settings, sewing);
  return pattern;
}

}  // namespace moraveen
