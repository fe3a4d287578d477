#pragma once

// The colour grid's cells. The grid holds no text: every cell is drawn from the opened design's
// colour list and colour table, chosen by the column's position, not by which column it is.

#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "design/UTypes.h"

class QHeaderView;

namespace moraveen {

// What the grid draws from; either may be null when no design is open.
struct ColorGridData {
  const std::vector<TColorSymbols>* colorList = nullptr;
  const ColorTable* colors = nullptr;
  // Why a colour is not sewn with the settings of the moment; empty when it is, or not known yet.
  std::function<QString(TAlphaColor)> leftOut{};
};

class ColorGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `header` tells the column positions; `data` is asked at every paint.
  ColorGridDelegate(const QHeaderView& header, std::function<ColorGridData()> data, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The full name and count of a row, for names cut short by their column.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  // Draws nothing when the row is not in the list or its colour is not in the table.
  void DrawContent(QPainter& painter, const QStyleOptionViewItem& option, int row, int position) const;

  const QHeaderView& header_;
  std::function<ColorGridData()> data_;
};

}  // namespace moraveen
