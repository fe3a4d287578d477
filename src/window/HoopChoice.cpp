/*
 * A hoop chooser. A combo box lists the format's own hoop first, then each common hoop with its
 * size as item data, and last an "Other size" item that reveals width and height boxes.
 * SelectedHoop reads the choice by index position, and ShowHoop sets the controls with signals
 * blocked. Any user change to the combo or the boxes emits changed.
 */
#include "window/HoopChoice.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace moraveen {

namespace {

// Index of the first item, the format's own hoop, which carries no data.
constexpr int kFormatsOwn = 0;

QDoubleSpinBox* SideBox(const QString& name, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  // Whole millimetres from 1 to 10000, starting at 100.
  box->setDecimals(0);
  box->setRange(1, 10000);
  box->setSuffix(QStringLiteral(" mm"));
  box->setValue(100);
  return box;
}

}  // namespace

HoopChoice::HoopChoice(QWidget* parent) : QWidget(parent) {
  sizes_ = new QComboBox(this);
  sizes_->setObjectName(QStringLiteral("HoopSizes"));
  sizes_->addItem(QStringLiteral("The format's own hoop"));
  for (const Hoop& hoop : CommonHoops()) {
    // The QSizeF data is what ShowHoop looks up with findData.
    sizes_->addItem(QString::fromStdString(HoopText(hoop)), QSizeF(hoop.width, hoop.height));
  }
  sizes_->addItem(QStringLiteral("Other size"));
  width_ = SideBox(QStringLiteral("HoopWidth"), this);
  height_ = SideBox(QStringLiteral("HoopHeight"), this);
  auto* by = new QLabel(QStringLiteral("X"), this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sizes_);
  layout->addWidget(width_);
  layout->addWidget(by);
  layout->addWidget(height_);
  ShowSizeBoxes();

  connect(sizes_, &QComboBox::currentIndexChanged, this, [this] {
    ShowSizeBoxes();
    emit changed();
  });
  for (QDoubleSpinBox* box : {width_, height_}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { emit changed(); });
  }
}

std::optional<Hoop> HoopChoice::SelectedHoop() const {
  const int index = sizes_->currentIndex();
  if (index == kFormatsOwn) return std::nullopt;
  // The last index is "Other size" only because it is added last, after every common hoop. Its
  // size comes from the boxes.
  if (index == sizes_->count() - 1) return Hoop{width_->value(), height_->value()};
  const QSizeF size = sizes_->itemData(index).toSizeF();
  return Hoop{size.width(), size.height()};
}

void HoopChoice::ShowHoop(const std::optional<Hoop>& hoop) {
  // Blocking all three controls stops changed from firing while the display is set.
  const QSignalBlocker blockSizes(sizes_);
  const QSignalBlocker blockWidth(width_);
  const QSignalBlocker blockHeight(height_);
  int index = kFormatsOwn;
  if (hoop) {
    // An exact QSizeF match selects that common hoop, so 100 x 100 picks the common 100 x 100 item
    // if there is one. Any other size falls to "Other size" with its sides copied into the boxes.
    index = sizes_->findData(QSizeF(hoop->width, hoop->height));
    if (index < 0) {
      index = sizes_->count() - 1;
      width_->setValue(hoop->width);
      height_->setValue(hoop->height);
    }
  }
  sizes_->setCurrentIndex(index);
  ShowSizeBoxes();
}

void HoopChoice::ShowSizeBoxes() {
  const bool other = sizes_->currentIndex() == sizes_->count() - 1;
  for (QWidget* box : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_)}) box->setVisible(other);
  // itemAt(2) is the "X" label, the third widget added. Reordering the addWidget calls changes
  // what this hides.
  layout()->itemAt(2)->widget()->setVisible(other);
}

}  // namespace moraveen
