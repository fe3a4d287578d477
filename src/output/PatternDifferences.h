#pragma once

// How a file that was read differs from the file a conversion gives: point by point, command by
// command and colour by colour, as the same reader decodes both.

#include <cstddef>
#include <string>
#include <vector>

namespace moraveen {

class EmbPattern;

// The first `most` differences as lines for people, e.g. "point 12: expected a stitch at (10, 20),
// found a jump at (11, 20)", then a line for a different number of points or threads; empty when
// the points, commands and thread colours (in order) agree. Names are not compared.
std::vector<std::string> PatternDifferences(const EmbPattern& expected, const EmbPattern& found,
                                            std::size_t most);

}  // namespace moraveen
