/*
 * Copies every field except original into a new caller-owned object, so the copy's original stays
 * false.
 */
#include "design/UTypes.h"

namespace moraveen {

std::unique_ptr<TRhode> TRhode::Clone() const {
  auto copy = std::make_unique<TRhode>();
  copy->width = width;
  copy->height = height;
  copy->stitches = stitches;
  copy->name = name;
  copy->color = color;
  copy->index = index;
  return copy;
}

}  // namespace moraveen
