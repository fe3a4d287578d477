/*
 * Stores the stitch pattern and walks it by colour block. PointsDirect keeps x and y interleaved
 * in one array and widens cached min and max on every add; overwrites and cuts instead flag the
 * cache, and the const getters rebuild it from every point when flagged. DataPoints keeps half as
 * many command slots as coordinate slots, rounded up, so a point's command slot exists whenever
 * its coordinates do. The block enumerator scans command words from where the last block ended,
 * counting thread changes, and reuses one window and one block object for whichever run of
 * stitches is current.
 */
#include "stitches/Interfaces.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

namespace moraveen {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool IsThreadChange(std::int32_t code) { return code == COLOR_CHANGE || code == 9 || code == 226; }

std::shared_ptr<EmbThread> FillerThread(std::mt19937& random) {
  // r is below 1, so the ceiling is at most 16777215, and it is 0 only when r is exactly 0; r =
  // 0.5 gives 8388608.
  const double r = static_cast<double>(random()) / 4294967296.0;  // uniform in [0, 1)
  const auto color = static_cast<TAlphaColor>(std::ceil(r * 16777215.0));
  return std::make_shared<EmbThread>(color | 0xFF000000u, "Random");
}

// The settings are floats of any value; a length that does not fit saturates instead of overflowing.
std::int32_t ToUnits(double value) {
  // NaN becomes 0, and anything past the int32 range clamps, so 3e9 gives the int32 maximum.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

// ---- PointsDirect ----

PointsDirect::PointsDirect() { PointList.resize(24); }

double PointsDirect::getX(std::int32_t index) const {
  // Doubling in 64 bits keeps a large index from wrapping into a valid slot; a negative index
  // gives a negative position and so NaN.
  const std::int64_t at = 2 * static_cast<std::int64_t>(index);
  return at < 0 || at >= count ? kNaN : PointList[static_cast<std::size_t>(at)];
}

double PointsDirect::getY(std::int32_t index) const {
  const std::int64_t at = 2 * static_cast<std::int64_t>(index) + 1;
  return at < 1 || at >= count ? kNaN : PointList[static_cast<std::size_t>(at)];
}

void PointsDirect::setLocation(std::int32_t index, double x, double y) {
  const std::size_t at = 2 * static_cast<std::size_t>(index);
  // The check is against capacity, not size, so a reserved slot past the last point can be written
  // without count growing.
  if (index < 0 || at + 1 >= PointList.size()) throw std::out_of_range("point index out of range");
  const auto onBound = [this](double px, double py) {
    return px == minX || px == maxX || py == minY || py == maxY;
  };
  // Overwriting a point that defined a bound may leave the cached bounds too wide. A reserved
  // slot past the points holds none.
  const bool overwritesPoint = index < size();
  if ((overwritesPoint && onBound(PointList[at], PointList[at + 1])) || onBound(x, y)) excessbounds = true;
  PointList.set(at, x);
  PointList.set(at + 1, y);
  widenBounds(x, y);
}

std::int32_t PointsDirect::getData(std::int32_t) const { return 0; }

// Small lists grow by 12, then by doubling: 0 gives 12 and 24 gives 48. The throw comes before the
// doubling could overflow int32.
std::int32_t PointsDirect::newCapacity(std::int32_t currentCapacity) {
  if (currentCapacity < 12) return currentCapacity + 12;
  if (currentCapacity > std::numeric_limits<std::int32_t>::max() / 2)
    throw std::length_error("point list too long");
  return 2 * currentCapacity;
}

void PointsDirect::setCapacity(std::int32_t n) {
  PointList.resize(static_cast<std::size_t>(n));
  if (count > n) {
    // Cutting keeps count even, so a trailing half point is dropped: n = 7 with count 10 leaves
    // count 6.
    count = n - n % 2;
    dirtybounds = true;
  }
}

void PointsDirect::reserve(std::int32_t points) {
  // One spare slot beyond the last point, as the growth rule keeps.
  const std::int64_t needed = 2 * static_cast<std::int64_t>(points) + 2;
  if (needed > std::numeric_limits<std::int32_t>::max()) throw std::length_error("point list too long");
  if (needed > capacity_()) setCapacity(static_cast<std::int32_t>(needed));
}

void PointsDirect::add(std::span<const TPoint> points) {
  if (points.empty()) return;
  // ensureCapacity grows when the need reaches capacity, which keeps at least one slot spare past
  // the last point.
  ensureCapacity(count + 2 * static_cast<std::int32_t>(points.size()));
  TPoint low = points.front(), high = low;
  for (const TPoint& p : points) {
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
  }
  // When the array is held as int32, whole coordinates are written straight through the pointer;
  // otherwise each goes through set.
  if (std::int32_t* out = PointList.narrowData()) {
    out += count;
    for (const TPoint& p : points) {
      *out++ = p.X;
      *out++ = p.Y;
    }
  } else {
    auto at = static_cast<std::size_t>(count);
    for (const TPoint& p : points) {
      PointList.set(at++, static_cast<double>(p.X));
      PointList.set(at++, static_cast<double>(p.Y));
    }
  }
  count += 2 * static_cast<std::int32_t>(points.size());
  // Widening by the two corners gives the same bounds as widening point by point, in two calls.
  widenBounds(low.X, low.Y);
  widenBounds(high.X, high.Y);
}

void PointsDirect::clear() {
  count = 0;
  ResetBounds();
}

void PointsDirect::ResetBounds() {
  minX = minY = kInfinity;
  maxX = maxY = -kInfinity;
  dirtybounds = false;
  excessbounds = false;
}

// An empty list leaves infinities, so getWidth on it is negative infinity.
void PointsDirect::updateBounds() const {
  if (!dirtybounds && !excessbounds) return;
  minX = minY = kInfinity;
  maxX = maxY = -kInfinity;
  for (std::int32_t i = 0; i + 1 < count; i += 2) {
    widenBounds(PointList[static_cast<std::size_t>(i)], PointList[static_cast<std::size_t>(i) + 1]);
  }
  dirtybounds = false;
  excessbounds = false;
}

double PointsDirect::getMinX() const {
  updateBounds();
  return minX;
}
double PointsDirect::getMinY() const {
  updateBounds();
  return minY;
}
double PointsDirect::getMaxX() const {
  updateBounds();
  return maxX;
}
double PointsDirect::getMaxY() const {
  updateBounds();
  return maxY;
}
double PointsDirect::getWidth() const { return getMaxX() - getMinX(); }
double PointsDirect::getHeight() const { return getMaxY() - getMinY(); }

// ---- DataPoints ----

DataPoints::DataPoints() { Data.resizeZeroed(12); }

std::int32_t DataPoints::getData(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Data.size())
    throw std::out_of_range("command index out of range");
  return Data[static_cast<std::size_t>(index)];
}

void DataPoints::add(std::span<const TPoint> points, std::int32_t data) {
  // first is the old point count. PointsDirect::add grows storage through the virtual setCapacity,
  // so Data already has room when fill runs.
  const auto first = static_cast<std::size_t>(size());
  PointsDirect::add(points);
  Data.fill(first, points.size(), data);
}

void DataPoints::setCapacity(std::int32_t n) {
  PointsDirect::setCapacity(n);
  // Commands are half the coordinate count, rounded up: n = 24 gives 12.
  Data.resizeZeroed((static_cast<std::size_t>(n) + 1) / 2);
}

// ---- PointsIndexRange ----

PointsIndexRange::PointsIndexRange(const DataPoints& list, std::int32_t index_start)
    : list(&list), start(index_start) {}

// ---- CellMetrics ----

CellMetrics CellMetrics::From(const TTargetSettings& settings) {
  const double width = settings.WidthOfCrosses();
  const double height = settings.HeightOfCrosses();
  const double thread = settings.ThreadThik();
  CellMetrics m;
  // Millimetres become tenths, rounded up: a width of 2.5 gives cw 25 and hw 13, since 12.5 rounds
  // up.
  m.cw = ToUnits(std::ceil(width * 10));
  m.ch = ToUnits(std::ceil(height * 10));
  m.ct = ToUnits(std::ceil(thread * 10));
  // A thickness of zero would divide by zero, so N is 0 then.
  m.N = thread > 0 ? ToUnits(std::trunc(height / thread)) : 0;
  m.hw = ToUnits(std::ceil(width * 5));
  m.hh = ToUnits(std::ceil(height * 5));
  return m;
}

// ---- EmbPattern ----

std::shared_ptr<EmbThread> EmbPattern::GetThreadorFiller(std::int32_t index) {
  return ThreadOrFiller(index, FRandom);
}

std::shared_ptr<EmbThread> EmbPattern::ThreadOrFiller(std::int32_t index, std::mt19937& fillers) const {
  if (index < 0) throw std::out_of_range("thread index " + std::to_string(index) + " out of range");
  // A filler past the list is drawn from `fillers` and returned without being added to ThreadList.
  if (index < getThreadCount()) return ThreadList[static_cast<std::size_t>(index)];
  return FillerThread(fillers);
}

// Change commands before the first stitch add nothing, and each later one counts even when no
// stitch follows. CHANGE, STITCH, CHANGE, CHANGE, STITCH gives 3.
std::int32_t EmbPattern::ColorBlockCount() const {
  std::int32_t blocks = 0;
  bool beforeFirstStitch = true;
  const auto commands = stitches.commandData();
  for (std::int32_t i = 0; i < stitches.size(); ++i) {
    const std::int32_t code = commands[i] & 0xFF;
    if (code == STITCH) {
      if (beforeFirstStitch) ++blocks;
      beforeFirstStitch = false;
    } else if ((code == COLOR_CHANGE || code == 9) && !beforeFirstStitch) {
      ++blocks;
    }
  }
  return blocks;
}

void EmbPattern::FixColorCount() {
  const std::int32_t blocks = ColorBlockCount();
  while (getThreadCount() < blocks) ThreadList.push_back(GetThreadorFiller(getThreadCount()));
}

std::vector<std::shared_ptr<EmbThread>> EmbPattern::getUniqueThreadList() const {
  std::vector<std::shared_ptr<EmbThread>> unique;
  // Duplicates are found by pointer identity, keeping the first occurrence's position.
  std::unordered_set<const EmbThread*> seen;
  for (const auto& thread : ThreadList) {
    if (seen.insert(thread.get()).second) unique.push_back(thread);
  }
  return unique;
}

std::shared_ptr<EmbPattern::StitchBlockEnumerable> EmbPattern::asStitchBlock() const {
  return std::make_shared<StitchBlockEnumerable>(*this);
}

// ---- Block enumeration ----

class EmbPattern::StitchBlockEnumerator::StitchBlockObj : public StitchBlock {
 public:
  explicit StitchBlockObj(StitchBlockEnumerator& owner) : Owner(owner) {}
  std::shared_ptr<EmbThread> getThread() override { return Owner.currentThread(); }
  std::shared_ptr<Points> getPoints() override { return Owner.PointsRange; }
  std::int32_t getType() const override { return 0; }

 private:
  StitchBlockEnumerator& Owner;
};

std::shared_ptr<EmbPattern::StitchBlockEnumerator> EmbPattern::StitchBlockEnumerable::GetEnumerator() const {
  return std::make_shared<StitchBlockEnumerator>(Owner);
}

EmbPattern::StitchBlockEnumerator::StitchBlockEnumerator(const EmbPattern& owner)
    : PointsRange(std::make_shared<PointsIndexRange>(owner.stitches, 0)),
      obj(std::make_shared<StitchBlockObj>(*this)),
      Owner(owner),
      fillers(owner.FRandom) {}

bool EmbPattern::StitchBlockEnumerator::MoveNext() {
  // Only Current resets mode to 0, so calling MoveNext twice without Current reports the same
  // block again; once finished it stays false.
  if (mode == 0) advance();
  return mode == 1;
}

std::shared_ptr<StitchBlock> EmbPattern::StitchBlockEnumerator::Current() {
  mode = 0;
  return obj;
}

void EmbPattern::StitchBlockEnumerator::advance() {
  // The window is emptied first, so after the last block it describes no points.
  PointsRange->setLength(0);
  const std::int32_t n = Owner.stitches.size();
  const auto commands = Owner.stitches.commandData();
  std::int32_t i = scanPosition;
  // The scan starts at the entry that ended the previous block, so its colour change counts here.
  for (; i < n && (commands[i] & 0xFF) != STITCH; ++i) {
    if (IsThreadChange(commands[i] & 0xFF)) {
      // threadIndex starts at -1, so a first change before any stitch selects thread 0. Clearing
      // the cached thread makes currentThread fetch the new one.
      ++threadIndex;
      thread.reset();
    }
  }
  if (i >= n) {
    scanPosition = n;
    mode = 2;
    return;
  }
  // A pattern that starts stitching with no change before it uses thread 0.
  if (threadIndex == -1) threadIndex = 0;
  PointsRange->setStart(i);
  std::int32_t end = i;
  while (end < n && (commands[end] & 0xFF) == STITCH) ++end;
  // The non-stitch entry that ends a run is included in the window, and the next scan restarts on
  // it. With S, S, C, S the first block covers indices 0 to 2, and the next scan finds C at index
  // 2, moves to thread 1 and yields index 3 alone.
  if (end < n) {
    PointsRange->setLength(end - i + 1);
    scanPosition = end;
  } else {
    PointsRange->setLength(end - i);
    scanPosition = n;
  }
  mode = 1;
}

std::shared_ptr<EmbThread> EmbPattern::StitchBlockEnumerator::currentThread() {
  // The thread is looked up once per block and kept until the next thread change clears it.
  if (!thread) thread = Owner.ThreadOrFiller(threadIndex, fillers);
  return thread;
}

}  // namespace moraveen
