/*
 * Builds the printable thread sheet as PDF bytes. ThreadSheetPdf opens an A4 portrait QPdfWriter
 * at 300 dpi on an in-memory buffer and hands it to SheetPainter. Summary must be called before
 * Stops, because both move down the page through the shared position y_, which is kept in device
 * dots. SheetPainter counts the rows on each page and turns the page at its capacity, repeating
 * the title and the column header. SaveThreadSheet renders the stitch-out and saves the PDF; the
 * two public writers differ only in where the report, pattern, title and fabric come from.
 */
#include "pictures/ThreadSheet.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "output/ReadEmbFile.h"
#include "pictures/StitchOut.h"

namespace moraveen {
namespace {

constexpr int kDotsPerInch = 300;
constexpr double kPageMarginMm = 15;
constexpr double kRowMm = 8;
// The stop rows below the summary and the picture on the first page, and on each page after it.
constexpr int kRowsFirstPage = 15;
constexpr int kRowsPerPage = 31;
// A file of a hundred thousand colour changes would give thousands of pages nobody takes to the
// machine; the first stops are those needed first.
constexpr std::size_t kMostListedStops = 500;
constexpr double kPictureHeightMm = 90;
// Where the columns of the stop rows start; the chart's colour names take the most room.
constexpr double kColourColumnMm = 14;
constexpr double kThreadColumnMm = 78;
constexpr double kStitchesColumnMm = 140;
constexpr double kLengthColumnMm = 160;
// Enough to tell the stitches apart on paper without making the file large.
constexpr double kPictureScale = 6;

// Turns millimetres into device dots at kDotsPerInch: 25.4 mm gives 300 dots, so a row of kRowMm
// (8 mm) is about 94.5 dots.
double Dots(double mm) { return mm * kDotsPerInch / 25.4; }

template <typename... Values>
QString Format(const char* format, Values... values) {
  char text[160];
  // snprintf cuts off a longer result at 159 bytes plus the terminator rather than writing past
  // the buffer.
  std::snprintf(text, sizeof text, format, values...);
  return QString::fromUtf8(text);
}

}  // namespace

// The colour falls back to the design colour's hex name when the stop has no chart name, and the
// length is shown with two decimals.
ThreadSheetRow ThreadSheetRowOf(const SewingStop& stop) {
  // The chart's name of the colour, as the stitcher looks for it; a file only has the colour.
  return {
      QString::number(stop.order),
      QString::fromStdString(stop.ChartName().empty() ? ColorHexName(stop.designColor) : stop.ChartName()),
      QString::fromStdString(ThreadText(stop)) +
          (stop.chart && stop.chart->PartialOnly() ? QStringLiteral(" (partial only)") : QString()),
      QString::number(stop.stitches), Format("%.2f m", stop.lengthM)};
}

namespace {

class SheetPainter {
 public:
  SheetPainter(QPdfWriter& writer, const std::string& title)
      : writer_(writer), painter_(&writer), title_(QString::fromStdString(title)) {
    // Every text box and header rule spans from x 0 to this width, in dots.
    width_ = painter_.viewport().width();
  }

  // Title, counts, size and time; the picture below them.
  void Summary(const SewingReport& report, const QImage& stitchOut) {
    Text(title_, 16, true, 0);
    y_ += Dots(10);
    const QString lines[] = {
        Format("Converted for %s", report.extension.c_str()),
        Format("Stitches %lld    Jumps %lld    Colour changes %lld    Trims %lld",
               static_cast<long long>(report.stitches), static_cast<long long>(report.jumps),
               static_cast<long long>(report.colorChanges), static_cast<long long>(report.trims)),
        Format("Size %.1f x %.1f mm", report.widthMm, report.heightMm),
        Format("Sewing time about %.0f min (%g stitches per minute, %g s per colour change)", report.minutes,
               report.speed.stitchesPerMinute, report.speed.secondsPerColorChange),
    };
    for (const QString& line : lines) {
      Text(line, 10, false, 0);
      y_ += Dots(5.5);
    }
    // The explanation is printed only when some stop is partial only, matching the marker that
    // ThreadSheetRowOf adds.
    if (std::ranges::any_of(report.stops,
                            [](const SewingStop& stop) { return stop.chart && stop.chart->PartialOnly(); })) {
      Text(QStringLiteral(
               "Threads marked (partial only) sew nothing but quarter stitches, French knots or rhodes"),
           10, false, 0);
      y_ += Dots(5.5);
    }
    y_ += Dots(3);
    if (!stitchOut.isNull()) {
      // Fits the picture inside the drawing width and 90 mm tall, keeping its shape. The page is
      // 180 mm wide within the margins, about 2126 × 1062 dots, so a 1000 × 2000 image is drawn at
      // 531 × 1062. A small image is scaled up.
      const QSize fitted = stitchOut.size().scaled(QSize(width_, static_cast<int>(Dots(kPictureHeightMm))),
                                                   Qt::KeepAspectRatio);
      painter_.drawImage(QRectF(0, y_, fitted.width(), fitted.height()), stitchOut);
    }
    // Moves down by the full picture height even when there is no picture or it fits shorter, so
    // the stop rows always start at the same place.
    y_ += Dots(kPictureHeightMm + 5);
  }

  void Stops(const std::vector<SewingStop>& stops) {
    Header();
    const std::size_t listed = std::min(stops.size(), kMostListedStops);
    for (std::size_t k = 0; k < listed; ++k) {
      NextRow();
      Row(stops[k]);
    }
    // The note about unlisted stops goes through NextRow, so it can turn the page like any row.
    if (stops.size() > listed) {
      NextRow();
      Text(Format("... and %zu more colour stops, not listed here (the report lists them all)",
                  stops.size() - listed),
           10, false, 6);
    }
  }

 private:
  void Text(const QString& text, int points, bool bold, double xMm) {
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(points);
    font.setBold(bold);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    // Draws a row-tall box at y_ without moving y_; callers advance it.
    painter_.drawText(QRectF(Dots(xMm), y_, width_ - Dots(xMm), Dots(kRowMm)),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
  }

  // Turns the page when this one is full.
  void NextRow() {
    // capacity_ is 15 on the first page and 31 after the first turn. With 40 stops, rows 1–15 go
    // on page one and 16–40 fit on page two.
    if (onPage_ == capacity_) {
      writer_.newPage();
      y_ = 0;
      // The page is turned before the row is counted, so each new page starts with the title and
      // header and then the row.
      Text(title_ + QStringLiteral(" (continued)"), 11, true, 0);
      y_ += Dots(8);
      Header();
      onPage_ = 0;
      capacity_ = kRowsPerPage;
    }
    ++onPage_;
  }

  void Header() {
    const std::pair<double, const char*> columns[] = {{0, "Stop"},
                                                      {kColourColumnMm, "Colour"},
                                                      {kThreadColumnMm, "Thread"},
                                                      {kStitchesColumnMm, "Stitches"},
                                                      {kLengthColumnMm, "Length"}};
    for (const auto& [x, name] : columns) Text(QString::fromLatin1(name), 9, true, x);
    y_ += Dots(kRowMm);
    painter_.setPen(QPen(Qt::black, Dots(0.2)));
    painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
  }

  void Row(const SewingStop& stop) {
    // A box to tick once the thread is sewn, then the swatch.
    painter_.setPen(QPen(Qt::black, Dots(0.2)));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(0, y_ + Dots(2), Dots(4), Dots(4)));
    // The alpha byte is forced to full, so the swatch is drawn opaque whatever alpha designColor
    // holds.
    painter_.setBrush(QColor::fromRgb(stop.designColor | 0xFF000000u));
    painter_.drawRect(QRectF(Dots(kColourColumnMm), y_ + Dots(1), Dots(9), Dots(6)));
    const ThreadSheetRow row = ThreadSheetRowOf(stop);
    // The stop number sits 6 mm in, right of the 4 mm tick box; the colour name sits right of the
    // 9 mm swatch that starts at kColourColumnMm.
    Text(row.stop, 10, false, 6);
    Text(row.colour, 9, false, kColourColumnMm + 11);
    Text(row.thread, 10, false, kThreadColumnMm);
    Text(row.stitches, 10, false, kStitchesColumnMm);
    Text(row.length, 10, false, kLengthColumnMm);
    y_ += Dots(kRowMm);
  }

  QPdfWriter& writer_;
  QPainter painter_;
  QString title_;
  int width_ = 0;
  double y_ = 0;
  int onPage_ = 0;
  int capacity_ = kRowsFirstPage;
};

}  // namespace

std::vector<std::uint8_t> ThreadSheetPdf(const std::string& title, const SewingReport& report,
                                         const QImage& stitchOut) {
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDotsPerInch);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Moraveen"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                                     QPageLayout::Millimeter));
    SheetPainter sheet(writer, title);
    sheet.Summary(report, stitchOut);
    sheet.Stops(report.stops);
  }
  // An empty buffer means the painter produced nothing.
  if (pdf.isEmpty()) throw Error("the thread sheet could not be drawn");
  return std::vector<std::uint8_t>(pdf.begin(), pdf.end());
}

namespace {

void SaveThreadSheet(const std::string& fileName, const std::string& title, const SewingReport& report,
                     const EmbPattern& pattern, double threadWidth, TAlphaColor fabric) {
  StitchOutOptions options;
  // Large designs come out smaller rather than as a picture too large to draw.
  options.scale = std::min(kPictureScale, 4000.0 / std::max({1.0, report.widthMm, report.heightMm}));
  options.threadWidth = threadWidth;
  options.fabric = fabric;
  SaveFileAtomically(PathFromUtf8(fileName),
                     ThreadSheetPdf(title, report, RenderStitchOut(pattern, options)));
}

}  // namespace

void WriteThreadSheet(const std::string& fileName, const std::string& designFileName, const xkvFile& design,
                      const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                      const SewingOptions& sewing) {
  // The report is made for ".pes" at the default sewing speed.
  const SewingReport report = MakeSewingReport(design, colorList, settings, ".pes", {}, sewing);
  const auto pattern = SewnPattern(designFileName, design, colorList, settings, sewing);
  const std::string title = design.Title.empty() ? BaseNameOf(designFileName) : design.Title;
  SaveThreadSheet(fileName, title, report, *pattern, settings.ThreadThik(), FabricColor(design));
}

void WriteFileThreadSheet(const std::string& fileName, const EmbroideryFile& embroidery, double threadWidth) {
  const EmbPattern& pattern = *embroidery.pattern;
  const std::string title = pattern.name.empty() ? BaseNameOf(embroidery.fileName) : pattern.name;
  SaveThreadSheet(fileName, title, ReportOfEmbroideryFile(embroidery), pattern, threadWidth, 0);
}

}  // namespace moraveen
