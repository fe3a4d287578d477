#pragma once

// One embroidery thread and the red-mean colour matching against a list of threads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class EmbThread {
 public:
  EmbThread() = default;
  explicit EmbThread(TAlphaColor color);
  EmbThread(TAlphaColor color, std::string description);
  EmbThread(TAlphaColor color, std::string description, std::string catalogNumber);
  EmbThread(TAlphaColor color, std::string description, std::string catalogNumber, std::string brand,
            std::string chart);
  virtual ~EmbThread() = default;
  EmbThread(const EmbThread&) = default;
  EmbThread& operator=(const EmbThread&) = default;

  // An opaque thread from colour components 0..255.
  static EmbThread FromRgb(std::int32_t red, std::int32_t green, std::int32_t blue, std::string description,
                           std::string catalogNumber);

  std::int32_t GetRed() const { return static_cast<std::int32_t>((color >> 16) & 0xFF); }
  std::int32_t GetGreen() const { return static_cast<std::int32_t>((color >> 8) & 0xFF); }
  std::int32_t GetBlue() const { return static_cast<std::int32_t>(color & 0xFF); }

  // "#RRGGBB" in upper-case hexadecimal; alpha is not shown.
  static std::string GetHexColor(TAlphaColor color);
  std::string GetHexColor() const { return GetHexColor(color); }

  const std::string& GetDescription() const { return description; }
  void SetDescription(const std::string& value) { description = value; }
  const std::string& GetDetails() const { return Details; }
  void SetDetails(const std::string& value) { Details = value; }
  const std::string& GetBrand() const { return brand; }
  void SetBrand(const std::string& value) { brand = value; }
  const std::string& GetChart() const { return chart; }
  void SetChart(const std::string& value) { chart = value; }
  const std::string& GetWeight() const { return Weight; }
  void SetWeight(const std::string& value) { Weight = value; }

  // Red-mean colour distance of two colours given as components 0..255.
  static std::int32_t distanceRedMean(std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2,
                                      std::int32_t g2, std::int32_t b2);

  // Index of the nearest thread to findColor (the last of equally near ones); null entries are
  // skipped but keep their index. -1 when no entry is present.
  static std::int32_t findNearestIndex(TAlphaColor findColor,
                                       const std::vector<std::shared_ptr<EmbThread>>& values);

  TAlphaColor color = 0;
  std::string catalogNumber;

 private:
  std::string description;
  std::string Details;
  std::string brand;
  std::string chart;
  std::string Weight;
};

}  // namespace moraveen
