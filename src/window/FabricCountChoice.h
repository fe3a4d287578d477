#pragma once

// The fabric-count presets beside the cross size: choosing "14 count" sets width and height to the
// cross size of that fabric; any other size shows as a free size.

#include <QComboBox>

namespace moraveen {

class FabricCountChoice : public QComboBox {
  Q_OBJECT

 public:
  explicit FabricCountChoice(QWidget* parent = nullptr);

  // Selects the count whose cross is width x height mm, else the free size; emits nothing.
  void ShowSize(double width, double height);

 signals:
  // The user chose a count: both sides of the cross become `millimetres`.
  void sizeChosen(double millimetres);
};

}  // namespace moraveen
