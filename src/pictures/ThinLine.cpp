#include "pictures/ThinLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace moraveen {
namespace {

struct Vec {
  double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The area of the unit square where a·u + b·v <= t, for a unit normal (a, b) with 0 <= a <= b.
// The factors are those of one line, so they are worked out once.
class HalfPlaneArea {
 public:
  HalfPlaneArea(double a, double b) : a_(a), b_(b), sum_(a + b), halfA_(a / 2), invB_(1 / b) {
    invTwiceAB_ = a_ < 1e-12 ? 0 : 1 / (2 * a * b);
  }
  double operator()(double t) const {
    if (t <= 0) return 0;
    if (t >= sum_) return 1;
    if (invTwiceAB_ == 0) return std::min(t * invB_, 1.0);
    if (t < a_) return t * t * invTwiceAB_;
    if (t <= b_) return (t - halfA_) * invB_;
    const double rest = sum_ - t;
    return 1 - rest * rest * invTwiceAB_;
  }

 private:
  double a_, b_, sum_, halfA_, invB_, invTwiceAB_;
};

// The area of the pixel square at `corner` inside the convex polygon, by clipping it to the square.
// Each of the four clips adds at most one corner, so the shape fits in eight; no allocation, as the
// ends of every line of a stitch-out come through here.
double ClippedArea(const std::array<Vec, 4>& polygon, Vec corner) {
  std::array<Vec, 8> shape{};
  std::array<Vec, 8> next{};
  std::size_t count = polygon.size();
  std::copy(polygon.begin(), polygon.end(), shape.begin());
  const auto clip = [&](auto inside, auto cross) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Vec a = shape[i];
      const Vec b = shape[(i + 1) % count];
      const bool aIn = inside(a);
      const bool bIn = inside(b);
      // Rounding at a corner must not write past the end.
      if (aIn && kept < next.size()) next[kept++] = a;
      if (aIn != bIn && kept < next.size()) next[kept++] = cross(a, b);
    }
    shape = next;
    count = kept;
  };
  const auto atX = [](double x) {
    return [x](Vec a, Vec b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); };
  };
  const auto atY = [](double y) {
    return [y](Vec a, Vec b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); };
  };
  clip([&](Vec p) { return p.x >= corner.x; }, atX(corner.x));
  clip([&](Vec p) { return p.x <= corner.x + 1; }, atX(corner.x + 1));
  clip([&](Vec p) { return p.y >= corner.y; }, atY(corner.y));
  clip([&](Vec p) { return p.y <= corner.y + 1; }, atY(corner.y + 1));
  double twice = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec a = shape[i];
    const Vec b = shape[(i + 1) % count];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The x values where lo <= n·p <= hi for some point p of the rows y .. y + 1: all of them when the
// band runs along the rows.
std::pair<double, double> RowsBetween(Vec n, double lo, double hi, double y) {
  if (std::fabs(n.x) < 1e-12) return {-HUGE_VAL, HUGE_VAL};
  const double step = n.y / n.x;
  const double first = (lo - n.y * y) / n.x;
  const double second = (hi - n.y * y) / n.x;
  // Going down one row moves both edges by -step.
  const double low = std::min(first, second) - std::max(step, 0.0);
  const double high = std::max(first, second) - std::min(step, 0.0);
  return {low, high};
}

// Source-over of the colour, its alpha folded into the coverage, onto a non-premultiplied pixel.
QRgb Blend(QRgb under, TAlphaColor color, int coverage) {
  const int underAlpha = qAlpha(under);
  if (underAlpha == 255) {
    // Red and blue side by side in one word; x / 255 rounded is (x + 128) * 257 >> 16 per lane.
    const std::uint32_t keep = 255 - static_cast<std::uint32_t>(coverage);
    const auto cover = static_cast<std::uint32_t>(coverage);
    std::uint32_t redBlue = (color & 0xFF00FFu) * cover + (under & 0xFF00FFu) * keep + 0x800080u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t green = ((color >> 8) & 0xFFu) * cover + ((under >> 8) & 0xFFu) * keep + 0x80u;
    green = (green + (green >> 8)) >> 8;
    return 0xFF000000u | redBlue | green << 8;
  }
  const int alpha = coverage + underAlpha * (255 - coverage) / 255;
  if (alpha == 0) return under;
  const auto channel = [&](int top, int bottom) {
    const int premultiplied = top * coverage * 255 + bottom * underAlpha * (255 - coverage);
    return (premultiplied + alpha * 255 / 2) / (alpha * 255);
  };
  return qRgba(channel(qRed(color), qRed(under)), channel(qGreen(color), qGreen(under)),
               channel(qBlue(color), qBlue(under)), alpha);
}

}  // namespace

void DrawThinLine(QImage& picture, QPointF fromPoint, QPointF toPoint, double width, TAlphaColor color) {
  const Vec from{fromPoint.x(), fromPoint.y()};
  const Vec to{toPoint.x(), toPoint.y()};
  const Vec along = to - from;
  const double length = std::hypot(along.x, along.y);
  if (!(length > 0) || !std::isfinite(length) || picture.isNull()) return;
  const Vec direction = along * (1 / length);
  const Vec normal{-direction.y, direction.x};
  const Vec side = normal * (width / 2);
  const std::array<Vec, 4> polygon = {from + side, to + side, to - side, from - side};

  const double across = Dot(normal, from);
  const double start = Dot(direction, from);
  const double end = start + length;
  const HalfPlaneArea below(std::min(std::fabs(normal.x), std::fabs(normal.y)),
                            std::max(std::fabs(normal.x), std::fabs(normal.y)));
  // On a pixel square, the lowest and highest values of the functions along and across the line
  // lie these amounts from their values at its top left corner.
  const double alongLow = std::min(direction.x, 0.0) + std::min(direction.y, 0.0);
  const double alongHigh = std::max(direction.x, 0.0) + std::max(direction.y, 0.0);
  const double acrossLow = std::min(normal.x, 0.0) + std::min(normal.y, 0.0);
  const int alpha = qAlpha(color);

  double top = HUGE_VAL;
  double bottom = -HUGE_VAL;
  for (const Vec& p : polygon) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int firstRow = static_cast<int>(std::max(0.0, std::floor(top)));
  const int lastRow = static_cast<int>(std::min<double>(picture.height() - 1, std::ceil(bottom) - 1));
  uchar* const bits = picture.bits();
  const int columns = picture.width();
  const qsizetype bytesPerLine = picture.bytesPerLine();
  for (int y = firstRow; y <= lastRow; ++y) {
    // The pixels of the row that the strip and the stretch between the ends may both reach.
    const auto [stripLeft, stripRight] = RowsBetween(normal, across - width / 2, across + width / 2, y);
    const auto [endsLeft, endsRight] = RowsBetween(direction, start, end, y);
    const double left = std::max(stripLeft, endsLeft);
    const double right = std::min(stripRight, endsRight);
    if (left > right) continue;
    const int firstColumn = static_cast<int>(std::max(0.0, std::floor(left)));
    const int lastColumn = static_cast<int>(std::min<double>(columns - 1, std::ceil(right) - 1));
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
    const Vec rowStart{static_cast<double>(firstColumn), static_cast<double>(y)};
    double along = Dot(direction, rowStart);
    double base = Dot(normal, rowStart) + acrossLow;
    for (int x = firstColumn; x <= lastColumn; ++x, along += direction.x, base += normal.x) {
      double area;
      if (along + alongLow >= start && along + alongHigh <= end) {
        // Away from the ends the line is a strip between two parallel edges.
        area = below(across + width / 2 - base) - below(across - width / 2 - base);
      } else {
        area = ClippedArea(polygon, {static_cast<double>(x), static_cast<double>(y)});
      }
      const int coverage = static_cast<int>(std::clamp(area, 0.0, 1.0) * alpha + 0.5);
      if (coverage > 0) row[x] = Blend(row[x], color, coverage);
    }
  }
}

}  // namespace moraveen
