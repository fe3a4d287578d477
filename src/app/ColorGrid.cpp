/*
 * Paints the colour grid's cells on top of the standard item drawing. The row picks an entry of
 * the colour list, which comes from the data callback on every paint. The column's visual position
 * picks what is drawn: 0 fills the cell with the colour, 1 writes the colour's name and 2 writes
 * its stitch count, both looked up in the design's colour table.
 */
#include "app/ColorGrid.h"

#include <QHeaderView>
#include <QPainter>

namespace moraveen {

namespace {

// Text drawn flush against the grid lines is hard to read.
constexpr int TextInsetX = 3;
constexpr int TextInsetY = 2;

// Text sits in the bottom-right corner of the inset cell; the caller chooses wrapping, which the
// count cell uses and the name cell does not.
void DrawCellText(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, bool wrap) {
  const QRect bounds = option.rect.adjusted(TextInsetX, TextInsetY, -TextInsetX, -TextInsetY);
  int flags = Qt::AlignRight | Qt::AlignBottom;
  flags |= wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  painter.setPen(option.palette.color(QPalette::Text));
  painter.setFont(option.font);
  painter.drawText(bounds, flags, text);
}

}  // namespace

ColorGridDelegate::ColorGridDelegate(const QHeaderView& header, std::function<ColorGridData()> data,
                                     QObject* parent)
    : QStyledItemDelegate(parent), header_(header), data_(std::move(data)) {}

void ColorGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // A cell that cannot be drawn stays as the grid drew it; nothing may escape into the paint event.
  try {
    painter->save();
    // The visual position, not the logical column, chooses the content, so moving a header section
    // moves what its cells show.
    DrawContent(*painter, option, index.row(), header_.visualIndex(index.column()));
    painter->restore();
  } catch (...) {
    // Restoring here keeps save and restore paired when drawing throws after the save.
    painter->restore();
  }
}

void ColorGridDelegate::DrawContent(QPainter& painter, const QStyleOptionViewItem& option, int row,
                                    int position) const {
  const ColorGridData data = data_ ? data_() : ColorGridData{};
  // A missing list or a row index past its end draws nothing extra, so a row count ahead of the
  // data never reads out of range.
  if (!data.colorList || row < 0 || static_cast<std::size_t>(row) >= data.colorList->size()) return;
  const TAlphaColor color = (*data.colorList)[static_cast<std::size_t>(row)].Color;

  if (position == 0) {
    painter.fillRect(option.rect, QColor::fromRgba(color));
    return;
  }
  // A colour absent from the table leaves its name and count cells as the base class drew them.
  const TColorInfo* info = data.colors ? data.colors->find(color) : nullptr;
  if (!info) return;
  if (position == 1) {
    DrawCellText(painter, option, QString::fromStdString(info->colorName), false);
  } else if (position == 2) {
    DrawCellText(painter, option, QString::number(info->colorCount), true);
  }
}

}  // namespace moraveen
