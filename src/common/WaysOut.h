#pragma once

// What a user can do when a design meets a limit of a format or a hoop, named as the window and the
// command line offer it, for the end of the refusal's message.

#include <initializer_list>
#include <string>

namespace moraveen {

enum class WayOut {
  Split,           // each hooping is smaller, with fewer stitches and colours
  RunsOfCells,     // fewer jumps: fewer segments, records and bytes
  SmallerCrosses,  // a smaller design
  AnotherFormat,
  LargerHoop,
  NoMarks,  // parts without alignment marks need less room
};

// "; split the design into hoopings (--split) or choose another format"; empty for no way.
std::string WaysOutText(std::initializer_list<WayOut> ways);

}  // namespace moraveen
