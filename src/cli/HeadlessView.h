#pragma once

#include <string>

#include "design/DesignView.h"

namespace moraveen::cli {

// The command line has no window: the opening's control updates go nowhere.
class HeadlessView : public IDesignView {
 public:
  void SetCaption(const std::string&) override {}
  void SetPaletteName(const std::string&) override {}
  void SetInfoBarVisible(bool) override {}
  void SetGridVisible(bool) override {}
  void SetGridRowCount(int) override {}
  void SetColorCountLabel(const std::string&) override {}
  void SetSizeLabels(const std::string&, const std::string&) override {}
};

}  // namespace moraveen::cli
