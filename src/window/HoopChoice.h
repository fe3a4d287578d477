#pragma once

// The settings page's hoop choice: the format's own hoop, one of the common home sizes, or any
// width x height in millimetres.

#include <QWidget>
#include <optional>

#include "hoops/Hoop.h"

class QComboBox;
class QDoubleSpinBox;

namespace moraveen {

class HoopChoice : public QWidget {
  Q_OBJECT

 public:
  explicit HoopChoice(QWidget* parent = nullptr);

  // None: the default hoop of the format the design is written in.
  std::optional<Hoop> SelectedHoop() const;
  // Shows a hoop without announcing a change.
  void ShowHoop(const std::optional<Hoop>& hoop);

 signals:
  void changed();

 private:
  void ShowSizeBoxes();

  QComboBox* sizes_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
};

}  // namespace moraveen
