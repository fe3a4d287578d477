/*
 * Names the design's colours for the chart and builds the colour table that an open starts from.
 */
#include "design/ChartColors.h"

namespace moraveen {

std::string ChartColorName(const TColorInfo& info) {
  // A colour with no name falls back to its identifier, or to the hex name when the identifier is
  // empty too.
  if (info.colorName.empty()) return info.colorID.empty() ? ColorHexName(info.matchColor) : info.colorID;
  if (info.colorID.empty() || info.colorID == info.colorName) return info.colorName;
  return info.colorName + " " + info.colorID;
}

ColorTable DesignColorTable(const xkvFile& file) {
  ColorTable table;
  for (const TColorInfo& info : file.Colors) {
    // A repeated screen colour replaces the kept entry only when the kept one has no symbol
    // (charID -1) and the new one has one.
    if (TColorInfo* present = table.find(info.matchColor)) {
      if (info.charID != -1 && present->charID == -1) *present = info;
      continue;
    }
    table.add(info.matchColor, info);
  }
  return table;
}

std::string ChartColorName(const ColorTable& designColors, TAlphaColor color) {
  const TColorInfo* info = designColors.find(color);
  return info != nullptr ? ChartColorName(*info) : ColorHexName(color);
}

}  // namespace moraveen
