#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "design/DesignView.h"

namespace moraveen::test {

// Keeps the last value of every control; a control never set stays empty.
struct RecordingView : IDesignView {
  std::optional<std::string> caption, paletteName, colorCountLabel, widthLabel, heightLabel;
  std::optional<bool> infoBarVisible, gridVisible;
  std::optional<int> gridRowCount;

  void SetCaption(const std::string& text) override { caption = text; }
  void SetPaletteName(const std::string& name) override { paletteName = name; }
  void SetInfoBarVisible(bool visible) override { infoBarVisible = visible; }
  void SetGridVisible(bool visible) override { gridVisible = visible; }
  void SetGridRowCount(int rows) override { gridRowCount = rows; }
  void SetColorCountLabel(const std::string& text) override { colorCountLabel = text; }
  void SetSizeLabels(const std::string& width, const std::string& height) override {
    widthLabel = width;
    heightLabel = height;
  }

  // Everything the view shows, to compare before and after.
  auto Shown() const {
    return std::make_tuple(caption, paletteName, colorCountLabel, widthLabel, heightLabel, infoBarVisible,
                           gridVisible, gridRowCount);
  }
};

}  // namespace moraveen::test
