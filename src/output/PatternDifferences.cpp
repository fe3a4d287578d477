/*
 * Compares two decoded patterns point by point over their common length, then their point counts,
 * then thread colours by position and thread counts, each difference becoming one line until
 * `most` lines are collected.
 */
#include "output/PatternDifferences.h"

#include <algorithm>
#include <cstdio>

#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

std::string PointText(const EmbPattern& pattern, std::int32_t i) {
  const char* command = "a stitch";
  // Only the low byte of the data holds the command; higher bits are ignored here and in
  // SamePoint.
  switch (pattern.getData(i) & 0xFF) {
    case STITCH:
      break;
    case JUMP:
      command = "a jump";
      break;
    case COLOR_CHANGE:
      command = "a colour change";
      break;
    case END:
      command = "the end";
      break;
    default:
      command = "another command";
  }
  char text[96];
  // %g prints 10.0 as 10 and 10.5 as 10.5.
  std::snprintf(text, sizeof text, "%s at (%g, %g)", command, pattern.getX(i), pattern.getY(i));
  return text;
}

bool SamePoint(const EmbPattern& a, const EmbPattern& b, std::int32_t i) {
  return a.getX(i) == b.getX(i) && a.getY(i) == b.getY(i) && (a.getData(i) & 0xFF) == (b.getData(i) & 0xFF);
}

}  // namespace

std::vector<std::string> PatternDifferences(const EmbPattern& expected, const EmbPattern& found,
                                            std::size_t most) {
  std::vector<std::string> lines;
  const auto add = [&lines, most](std::string line) {
    if (lines.size() < most) lines.push_back(std::move(line));
  };
  const std::int32_t common = std::min(expected.size(), found.size());
  // The loop stops once `most` lines exist, so a long run of differing points costs no further
  // work.
  for (std::int32_t i = 0; i < common && lines.size() < most; ++i) {
    if (!SamePoint(expected, found, i))
      add("point " + std::to_string(i) + ": expected " + PointText(expected, i) + ", found " +
          PointText(found, i));
  }
  if (expected.size() != found.size()) {
    add(std::to_string(expected.size()) + " points expected, " + std::to_string(found.size()) + " found");
  }
  const std::size_t threads = std::min(expected.ThreadList.size(), found.ThreadList.size());
  // Lines number colours from 1 while k counts from 0.
  for (std::size_t k = 0; k < threads; ++k) {
    const TAlphaColor want = expected.ThreadList[k]->color;
    const TAlphaColor got = found.ThreadList[k]->color;
    // Only the RGB bytes are compared: 0xFF102030 and 0x00102030 count as the same colour.
    if ((want & 0xFFFFFF) != (got & 0xFFFFFF)) {
      add("colour " + std::to_string(k + 1) + ": expected " + EmbThread::GetHexColor(want) + ", found " +
          EmbThread::GetHexColor(got));
    }
  }
  if (expected.ThreadList.size() != found.ThreadList.size()) {
    add(std::to_string(expected.ThreadList.size()) + " colours expected, " +
        std::to_string(found.ThreadList.size()) + " found");
  }
  return lines;
}

}  // namespace moraveen
