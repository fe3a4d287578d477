/*
 * A combo box of fabric counts. Item 0 is the free size with data 0, then one item per
 * kFabricCounts entry holding that count. A user choice turns the count into a cross size and
 * emits it, and ShowSize reselects from a size without emitting.
 */
#include "window/FabricCountChoice.h"

#include <QSignalBlocker>
#include <cmath>

#include "settings/FabricCount.h"

namespace moraveen {

FabricCountChoice::FabricCountChoice(QWidget* parent) : QComboBox(parent) {
  setAccessibleName(QStringLiteral("Fabric count"));
  addItem(QStringLiteral("Free size"), 0);
  for (int count : kFabricCounts) addItem(QStringLiteral("%1 count").arg(count), count);
  // activated fires only on a user choice, never on setCurrentIndex, and the free size (data 0)
  // emits nothing.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const int count = itemData(index).toInt();
    if (count > 0) emit sizeChosen(CrossSizeOfCount(count));
  });
}

void FabricCountChoice::ShowSize(double width, double height) {
  const QSignalBlocker block(this);
  setCurrentIndex(0);
  // Starts from the free size and checks every count, so if two counts match, the later one wins.
  for (int i = 1; i < count(); ++i) {
    const double size = CrossSizeOfCount(itemData(i).toInt());
    // The spin boxes hold two decimals.
    if (std::abs(width - size) < 0.005 && std::abs(height - size) < 0.005) setCurrentIndex(i);
  }
}

}  // namespace moraveen
