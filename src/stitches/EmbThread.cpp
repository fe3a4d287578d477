/*
 * Builds threads, packs colour components into an opaque ARGB value, and picks the thread nearest
 * a colour by a weighted squared RGB distance.
 */
#include "stitches/EmbThread.h"

#include <cstdio>
#include <utility>

namespace moraveen {

EmbThread::EmbThread(TAlphaColor color) : color(color) {}

EmbThread::EmbThread(TAlphaColor color, std::string description)
    : color(color), description(std::move(description)) {}

EmbThread::EmbThread(TAlphaColor color, std::string description, std::string catalogNumber)
    : color(color), catalogNumber(std::move(catalogNumber)), description(std::move(description)) {}

EmbThread::EmbThread(TAlphaColor color, std::string description, std::string catalogNumber, std::string brand,
                     std::string chart)
    : color(color),
      catalogNumber(std::move(catalogNumber)),
      description(std::move(description)),
      brand(std::move(brand)),
      chart(std::move(chart)) {}

EmbThread EmbThread::FromRgb(std::int32_t red, std::int32_t green, std::int32_t blue, std::string description,
                             std::string catalogNumber) {
  // Each component is masked to its low 8 bits and alpha is set to 0xFF, so (255, 128, 0) gives
  // 0xFFFF8000.
  const TAlphaColor color = 0xFF000000u | (static_cast<TAlphaColor>(red & 0xFF) << 16) |
                            (static_cast<TAlphaColor>(green & 0xFF) << 8) |
                            static_cast<TAlphaColor>(blue & 0xFF);
  return EmbThread(color, std::move(description), std::move(catalogNumber));
}

std::string EmbThread::GetHexColor(TAlphaColor color) { return ColorHexName(color); }

std::int32_t EmbThread::distanceRedMean(std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2,
                                        std::int32_t g2, std::int32_t b2) {
  const std::int32_t m = (r1 + r2 + 1) / 2;  // mean red, rounded up
  const std::int32_t dr = r1 - r2;
  const std::int32_t dg = g1 - g2;
  const std::int32_t db = b1 - b2;
  // The red and blue weights shift with the mean red, while green always weighs 4; no square root
  // is taken because only the order matters. For red 255 against 0, with green and blue equal, m
  // is 128 and the result is (640 * 65025) >> 8 = 162562; with components 0..255 the sum stays
  // below 650000, well inside int32.
  return (((512 + m) * dr * dr) >> 8) + 4 * dg * dg + (((767 - m) * db * db) >> 8);
}

std::int32_t EmbThread::findNearestIndex(TAlphaColor findColor,
                                         const std::vector<std::shared_ptr<EmbThread>>& values) {
  // This temporary exists only to split findColor into components the same way the entries do.
  const EmbThread wanted(findColor);
  // Starting at the int32 maximum and comparing with <= means the first present entry is always
  // taken.
  std::int32_t best = 2147483647;
  std::int32_t result = -1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const EmbThread* entry = values[i].get();
    if (entry == nullptr) continue;
    const std::int32_t d = distanceRedMean(wanted.GetRed(), wanted.GetGreen(), wanted.GetBlue(),
                                           entry->GetRed(), entry->GetGreen(), entry->GetBlue());
    // Less-or-equal: the last of equally near threads wins.
    if (d <= best) {
      best = d;
      result = static_cast<std::int32_t>(i);
    }
  }
  return result;
}

}  // namespace moraveen
