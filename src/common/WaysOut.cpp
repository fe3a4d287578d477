/*
 * Joins the ways out a refusal offers into the tail of its message, each named as the window and
 * the command line offer it.
 */
#include "common/WaysOut.h"

#include <string_view>

namespace moraveen {
namespace {

std::string_view WayOutText(WayOut way) {
  switch (way) {
    case WayOut::Split:
      return "split the design into hoopings (--split)";
    case WayOut::RunsOfCells:
      return "sew connected cells in runs (--optimize-order)";
    case WayOut::SmallerCrosses:
      return "use smaller crosses (--cross-width, --cross-height)";
    case WayOut::AnotherFormat:
      return "choose another format";
    case WayOut::LargerHoop:
      return "choose a larger hoop (--hoop)";
    case WayOut::NoMarks:
      break;
  }
  // NoMarks breaks out of the switch to reach this return.
  return "leave out the alignment marks (--no-marks)";
}

}  // namespace

std::string WaysOutText(std::initializer_list<WayOut> ways) {
  std::string text;
  std::size_t k = 0;
  for (const WayOut way : ways) {
    // The first way follows "; " and middle ways follow ", ". The last way follows " or " when
    // there are two ways and ", or " when there are three or more.
    text += k == 0 ? "; " : k + 1 < ways.size() ? ", " : ways.size() > 2 ? ", or " : " or ";
    text += WayOutText(way);
    ++k;
  }
  return text;
}

}  // namespace moraveen
