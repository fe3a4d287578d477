#pragma once

#include <cstdint>
#include <string>

namespace moraveen {

// The window controls that the design document and the opening fill. The main window implements
// it; the command line and the tests use their own. Every call is a plain update of a control.
class IDesignView {
 public:
  virtual ~IDesignView() = default;

  // Window caption ("Moraveen  " + file name) and the palette-name label.
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetPaletteName(const std::string& name) = 0;

  virtual void SetInfoBarVisible(bool visible) = 0;
  virtual void SetGridVisible(bool visible) = 0;
  virtual void SetGridRowCount(int rows) = 0;
  virtual void SetColorCountLabel(const std::string& text) = 0;
  virtual void SetSizeLabels(const std::string& width, const std::string& height) = 0;
};

// For callers without a window (the command line, benchmarks, fuzzing): updates go nowhere.
class NullDesignView : public IDesignView {
 public:
  void SetCaption(const std::string&) override {}
  void SetPaletteName(const std::string&) override {}
  void SetInfoBarVisible(bool) override {}
  void SetGridVisible(bool) override {}
  void SetGridRowCount(int) override {}
  void SetColorCountLabel(const std::string&) override {}
  void SetSizeLabels(const std::string&, const std::string&) override {}
};

}  // namespace moraveen
