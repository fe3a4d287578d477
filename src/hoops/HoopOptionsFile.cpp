/*
 * Loads and stores the window's hoop choices under four option keys. A hoop is loaded only when
 * both sides are stored and each passes IsHoopSide, so a half-stored or out-of-range pair falls
 * back to the format's own. Missing switches default to rotation off and marks on.
 */
#include "hoops/HoopOptionsFile.h"

namespace moraveen {

namespace {

constexpr const char* kWidth = "hoopWidthMm";
constexpr const char* kHeight = "hoopHeightMm";
constexpr const char* kRotate = "rotateToFit";
constexpr const char* kMarks = "alignmentMarks";

}  // namespace

HoopOptions LoadHoopOptions(const TOptionsFile& options) {
  HoopOptions hoop;
  const auto width = options.Number(kWidth);
  const auto height = options.Number(kHeight);
  // Stored values pass the same check as typed ones.
  if (width && height && IsHoopSide(*width) && IsHoopSide(*height)) hoop.hoop = Hoop{*width, *height};
  hoop.rotate = options.Switch(kRotate).value_or(false);
  hoop.marks = options.Switch(kMarks).value_or(true);
  return hoop;
}

void StoreHoopOptions(TOptionsFile& options, const HoopOptions& hoop) {
  // With no chosen hoop, both size keys are removed, so the next load falls back to the format's
  // own hoop.
  if (hoop.hoop) {
    options.SetNumber(kWidth, hoop.hoop->width);
    options.SetNumber(kHeight, hoop.hoop->height);
  } else {
    options.Remove(kWidth);
    options.Remove(kHeight);
  }
  options.SetSwitch(kRotate, hoop.rotate);
  options.SetSwitch(kMarks, hoop.marks);
}

}  // namespace moraveen
