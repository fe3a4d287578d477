#pragma once

// An on/off switch: a checkable button drawn as a sliding knob in a track.

#include <QAbstractButton>

namespace moraveen {

class ToggleSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace moraveen
