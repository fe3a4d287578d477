#include "stitches/LockStitches.h"

#include <algorithm>
#include <cmath>

namespace moraveen {
namespace {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Out towards `toward` and back, twice; a stitch too short for it gets none. The points are on
// whole units like every cell corner, so they stay between the ends of the stitch.
void AddLock(DataPoints& out, Point at, Point toward) {
  const double dx = toward.x - at.x;
  const double dy = toward.y - at.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return;
  const double step = std::min(kLockStitchLength, length / 2);
  const Point out1{at.x + std::round(dx / length * step), at.y + std::round(dy / length * step)};
  if (out1 == at) return;
  for (int k = 0; k < 2; ++k) {
    out.add(out1.x, out1.y, STITCH);
    out.add(at.x, at.y, STITCH);
  }
}

}  // namespace

void AddLockStitches(EmbPattern& pattern) {
  const DataPoints& in = pattern.stitches;
  const auto xy = in.xyData();
  const auto data = in.commandData();
  const std::int32_t n = in.size();
  DataPoints out;
  out.reserve(n + n / 2 + 8);
  bool inRun = false;
  Point last;      // the run's last stitch point
  Point previous;  // the stitch point before it, where it differs
  bool hasPrevious = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const Point p{xy[2 * i], xy[2 * i + 1]};
    if ((data[i] & 0xFF) != STITCH) {
      if (inRun && hasPrevious) AddLock(out, last, previous);
      inRun = false;
      out.add(p.x, p.y, data[i]);
      continue;
    }
    out.add(p.x, p.y, data[i]);
    if (!inRun) {
      inRun = true;
      last = p;
      hasPrevious = false;
      // The run's first stitch that moves gives the direction of the tie-in.
      for (std::int32_t j = i + 1; j < n && (data[j] & 0xFF) == STITCH; ++j) {
        const Point next{xy[2 * j], xy[2 * j + 1]};
        if (next == p) continue;
        AddLock(out, p, next);
        break;
      }
    } else if (p != last) {
      previous = last;
      last = p;
      hasPrevious = true;
    }
  }
  if (inRun && hasPrevious) AddLock(out, last, previous);
  pattern.stitches = std::move(out);
}

}  // namespace moraveen
