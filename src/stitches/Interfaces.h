#pragma once

// The stitch pattern between a design and the embroidery writers: absolute points in tenths of a
// millimetre, one command word each, the threads of the colour blocks, and the block enumeration.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "settings/uTargetCore.h"
#include "stitches/EmbThread.h"
#include "stitches/NarrowedArray.h"

namespace moraveen {

// Command codes. Readers look at the low 8 bits of a command word only.
constexpr std::int32_t STITCH = 0;
constexpr std::int32_t JUMP = 1;
// Cut the thread where the needle stands; written just before the jump it shortens.
constexpr std::int32_t TRIM = 2;
constexpr std::int32_t END = 4;
constexpr std::int32_t COLOR_CHANGE = 5;

class Points {
 public:
  virtual ~Points() = default;
  virtual double getX(std::int32_t index) const = 0;
  virtual double getY(std::int32_t index) const = 0;
  virtual void setLocation(std::int32_t index, double x, double y) = 0;
  virtual std::int32_t getData(std::int32_t index) const = 0;
  virtual std::int32_t size() const = 0;
};

class StitchBlock {
 public:
  virtual ~StitchBlock() = default;
  virtual std::shared_ptr<EmbThread> getThread() = 0;
  virtual std::shared_ptr<Points> getPoints() = 0;
  virtual std::int32_t getType() const = 0;
};

// Whole coordinates in 32 bits, any other coordinate as a double; command words in a byte each
// while they fit one.
using CoordinateArray = NarrowedArray<std::int32_t, double>;
using CommandArray = NarrowedArray<std::uint8_t, std::int32_t>;

// Read-only access to a stored array from some index on, indexed like a plain array. Like a
// pointer, it is valid until the array next changes.
template <typename Array>
class ArrayView {
  using Narrow = std::remove_pointer_t<decltype(std::declval<const Array&>().narrowData())>;
  using Wide = std::remove_pointer_t<decltype(std::declval<const Array&>().wideData())>;

 public:
  explicit ArrayView(const Array& array) : narrow_(array.narrowData()), wide_(array.wideData()) {}
  auto operator[](std::ptrdiff_t k) const {
    return narrow_ != nullptr ? static_cast<Wide>(narrow_[k]) : wide_[k];
  }
  // The view from index k of this one on.
  ArrayView from(std::ptrdiff_t k) const {
    return ArrayView(narrow_ ? narrow_ + k : nullptr, wide_ ? wide_ + k : nullptr);
  }
  // The values in the array's narrow type from this view's start, or null when they are kept wide:
  // for loops over millions of points.
  auto narrowData() const { return narrow_; }

 private:
  ArrayView(const Narrow* narrow, const Wide* wide) : narrow_(narrow), wide_(wide) {}

  const Narrow* narrow_;
  const Wide* wide_;
};

// A growable list of points stored flat (x0, y0, x1, y1, ...) with bounds kept current on every add.
class PointsDirect : public Points {
 public:
  PointsDirect();

  std::int32_t size() const override { return count / 2; }
  // NaN outside 0..size()-1.
  double getX(std::int32_t index) const override;
  double getY(std::int32_t index) const override;
  void setLocation(std::int32_t index, double x, double y) override;
  // A plain point list carries no command words.
  std::int32_t getData(std::int32_t index) const override;

  void add(double px, double py) {
    ensureCapacity(count + 2);
    PointList.set(static_cast<std::size_t>(count), px);
    PointList.set(static_cast<std::size_t>(count) + 1, py);
    count += 2;
    widenBounds(px, py);
  }
  // Whole points in one step, as the routes of the stitch styles hand them over.
  void add(std::span<const TPoint> points);

  void ensureCapacity(std::int32_t capacity) {
    if (capacity >= capacity_()) setCapacity(newCapacity(capacity));
  }
  static std::int32_t newCapacity(std::int32_t currentCapacity);
  // Sets the number of reserved coordinates; a smaller number cuts. Slots past the points hold no
  // value: they are never read.
  virtual void setCapacity(std::int32_t n);
  // Room for `points` points in one step, so a list of known size never goes through the doublings.
  void reserve(std::int32_t points);
  // Reserved doubles (the length of the flat list).
  std::int32_t capacity() const { return capacity_(); }

  void clear();
  void ResetBounds();

  double getMinX() const;
  double getMinY() const;
  double getMaxX() const;
  double getMaxY() const;
  double getWidth() const;
  double getHeight() const;

  // The flat coordinates, for readers that walk every point.
  ArrayView<CoordinateArray> xyData() const { return ArrayView<CoordinateArray>(PointList); }

 protected:
  std::int32_t capacity_() const { return static_cast<std::int32_t>(PointList.size()); }

  CoordinateArray PointList;
  std::int32_t count = 0;

 private:
  void widenBounds(double x, double y) const {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  void updateBounds() const;

  // The cache is brought up to date by the const getters.
  mutable double minX = std::numeric_limits<double>::infinity();
  mutable double minY = std::numeric_limits<double>::infinity();
  mutable double maxX = -std::numeric_limits<double>::infinity();
  mutable double maxY = -std::numeric_limits<double>::infinity();
  mutable bool dirtybounds = false;
  mutable bool excessbounds = false;
};

// The pattern's stitch list: a point list with one command word per point.
class DataPoints : public PointsDirect {
 public:
  DataPoints();

  void add(double px, double py, std::int32_t data) {
    PointsDirect::add(px, py);
    setData(data);
  }
  // Whole points, each with the command word `data`.
  void add(std::span<const TPoint> points, std::int32_t data);
  // Stores the command word of the point just added.
  void setData(std::int32_t v) { Data.set(static_cast<std::size_t>(size() - 1), v); }
  std::int32_t getData(std::int32_t index) const override;
  void setCapacity(std::int32_t n) override;
  std::int32_t commandCapacity() const { return static_cast<std::int32_t>(Data.size()); }

  // The command words, index k for point k.
  ArrayView<CommandArray> commandData() const { return ArrayView<CommandArray>(Data); }

 private:
  CommandArray Data;
};

// A window onto a consecutive run of a stitch list; it does not own the list.
class PointsIndexRange : public Points {
 public:
  // The window starts empty.
  PointsIndexRange(const DataPoints& list, std::int32_t index_start);

  double getX(std::int32_t i) const override { return list->getX(start + i); }
  double getY(std::int32_t i) const override { return list->getY(start + i); }
  void setLocation(std::int32_t, double, double) override {}
  std::int32_t getData(std::int32_t i) const override { return list->getData(start + i); }
  std::int32_t size() const override { return length; }

  std::int32_t getStart() const { return start; }
  void setStart(std::int32_t value) { start = value; }
  std::int32_t getLength() const { return length; }
  void setLength(std::int32_t value) { length = value; }

  // The window's coordinates and command words, for readers that walk every point.
  ArrayView<CoordinateArray> xyData() const {
    return list->xyData().from(2 * static_cast<std::ptrdiff_t>(start));
  }
  ArrayView<CommandArray> commandData() const { return list->commandData().from(start); }

 private:
  const DataPoints* list;
  std::int32_t start = 0;
  std::int32_t length = 0;
};

// Lengths in pattern units derived from the millimetre settings: each float is widened to double,
// multiplied, then rounded up (N: divided and truncated).
struct CellMetrics {
  std::int32_t cw = 0;  // width of a cell
  std::int32_t ch = 0;  // height of a cell
  std::int32_t ct = 0;  // spacing of the passes of a rectangle fill
  std::int32_t N = 0;   // passes asked for by a rectangle fill (0 when the thread thickness is 0)
  std::int32_t hw = 0;  // half-cell step across
  std::int32_t hh = 0;  // half-cell step down

  static CellMetrics From(const TTargetSettings& settings);
};

class EmbPattern : public Points {
 public:
  class StitchBlockEnumerator;

  class StitchBlockEnumerable {
   public:
    explicit StitchBlockEnumerable(const EmbPattern& owner) : Owner(owner) {}
    std::shared_ptr<StitchBlockEnumerator> GetEnumerator() const;

   private:
    const EmbPattern& Owner;
  };

  // Walks the blocks: MoveNext(), then Current() once per step. The same block object describes
  // whichever block is current, so a block is valid only until the next MoveNext(). Blocks past
  // the thread list take the fillers the pattern would give next, without taking them from it.
  class StitchBlockEnumerator {
   public:
    explicit StitchBlockEnumerator(const EmbPattern& owner);
    StitchBlockEnumerator(const StitchBlockEnumerator&) = delete;
    StitchBlockEnumerator& operator=(const StitchBlockEnumerator&) = delete;
    bool MoveNext();
    std::shared_ptr<StitchBlock> Current();
    // The current block's window, for readers that walk its points without a call per point.
    const PointsIndexRange& CurrentRange() const { return *PointsRange; }

   private:
    class StitchBlockObj;
    void advance();
    std::shared_ptr<EmbThread> currentThread();

    std::int32_t threadIndex = -1;
    std::shared_ptr<EmbThread> thread;
    std::shared_ptr<PointsIndexRange> PointsRange;
    std::int32_t mode = 0;  // 0: advance on MoveNext, 1: a block is current, 2: finished
    std::shared_ptr<StitchBlockObj> obj;
    const EmbPattern& Owner;
    std::mt19937 fillers;           // a copy of the pattern's filler sequence
    std::int32_t scanPosition = 0;  // where the next advance starts looking
  };

  EmbPattern() = default;
  EmbPattern(const EmbPattern&) = delete;
  EmbPattern& operator=(const EmbPattern&) = delete;

  void addStitchAbs(double x, double y, std::int32_t command) {
    stitches.add(x, y, command);
    _previousX = x;
    _previousY = y;
  }
  // Stitches to whole points, in order.
  void addStitchesAbs(std::span<const TPoint> points) {
    if (points.empty()) return;
    stitches.add(points, STITCH);
    _previousX = points.back().X;
    _previousY = points.back().Y;
  }
  std::int32_t getThreadCount() const { return static_cast<std::int32_t>(ThreadList.size()); }
  // The thread of a colour block, or a new random filler thread past the end of the list.
  std::shared_ptr<EmbThread> GetThreadorFiller(std::int32_t index);
  // The colour blocks of the stitch list: one from its first stitch, one more per colour change after it.
  std::int32_t ColorBlockCount() const;
  // Appends filler threads until every colour block of the stitch list has one.
  void FixColorCount();
  std::vector<std::shared_ptr<EmbThread>> getUniqueThreadList() const;
  std::shared_ptr<StitchBlockEnumerable> asStitchBlock() const;

  double getX(std::int32_t index) const override { return stitches.getX(index); }
  double getY(std::int32_t index) const override { return stitches.getY(index); }
  void setLocation(std::int32_t index, double x, double y) override { stitches.setLocation(index, x, y); }
  std::int32_t getData(std::int32_t index) const override { return stitches.getData(index); }
  std::int32_t size() const override { return stitches.size(); }

  std::string name;
  std::vector<std::shared_ptr<EmbThread>> ThreadList;
  DataPoints stitches;
  std::string filename;
  std::string category;
  std::string author;
  std::string comments;
  std::string keywords;
  std::int32_t Jumps = 0;
  double _previousX = 0;
  double _previousY = 0;

 private:
  // The thread of a colour block, or the next filler of `fillers` past the end of the list.
  std::shared_ptr<EmbThread> ThreadOrFiller(std::int32_t index, std::mt19937& fillers) const;

  // Fixed seed: converting the same design twice gives the same file.
  std::mt19937 FRandom{20240611u};
};

}  // namespace moraveen
