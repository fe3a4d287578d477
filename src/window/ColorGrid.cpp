#include "window/ColorGrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <optional>

namespace moraveen {

namespace {

// Text drawn flush against the grid lines is hard to read.
constexpr int TextInsetX = 3;
constexpr int TextInsetY = 2;

// A colour the settings leave out is drawn faint and struck through.
void DrawCellText(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, bool wrap,
                  bool leftOut) {
  const QRect bounds = option.rect.adjusted(TextInsetX, TextInsetY, -TextInsetX, -TextInsetY);
  painter.setPen(option.palette.color(leftOut ? QPalette::PlaceholderText : QPalette::Text));
  QFont font = option.font;
  font.setStrikeOut(leftOut);
  painter.setFont(font);
  if (wrap) {
    painter.drawText(bounds, Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, text);
  } else {
    // A name wider than its column ends in an ellipsis rather than losing its first letters.
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, bounds.width());
    painter.drawText(bounds, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, shown);
  }
}

// The row's colour, or nothing when the row is not in the list.
std::optional<TAlphaColor> RowColor(const ColorGridData& data, int row) {
  if (!data.colorList || row < 0 || static_cast<std::size_t>(row) >= data.colorList->size())
    return std::nullopt;
  return (*data.colorList)[static_cast<std::size_t>(row)].Color;
}

const TColorInfo* RowInfo(const ColorGridData& data, int row) {
  const auto color = RowColor(data, row);
  return color && data.colors ? data.colors->find(*color) : nullptr;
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
    DrawContent(*painter, option, index.row(), header_.visualIndex(index.column()));
    painter->restore();
  } catch (...) {
    painter->restore();
  }
}

void ColorGridDelegate::DrawContent(QPainter& painter, const QStyleOptionViewItem& option, int row,
                                    int position) const {
  const ColorGridData data = data_ ? data_() : ColorGridData{};
  if (position == 0) {
    if (const auto color = RowColor(data, row)) painter.fillRect(option.rect, QColor::fromRgba(*color));
    return;
  }
  const TColorInfo* info = RowInfo(data, row);
  if (!info) return;
  const bool leftOut = data.leftOut && !data.leftOut(*RowColor(data, row)).isEmpty();
  if (position == 1) {
    DrawCellText(painter, option, QString::fromStdString(info->colorName), false, leftOut);
  } else if (position == 2) {
    DrawCellText(painter, option, QString::number(info->colorCount), true, leftOut);
  }
}

bool ColorGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const ColorGridData data = data_ ? data_() : ColorGridData{};
  const TColorInfo* info = RowInfo(data, index.row());
  if (!info) {
    QToolTip::hideText();
    return false;
  }
  QString text = QStringLiteral("%1: %2").arg(QString::fromStdString(info->colorName)).arg(info->colorCount);
  if (const QString why = data.leftOut ? data.leftOut(*RowColor(data, index.row())) : QString();
      !why.isEmpty())
    text += QStringLiteral("\nNot sewn: ") + why;
  QToolTip::showText(event->globalPos(), text, view);
  return true;
}

}  // namespace moraveen
