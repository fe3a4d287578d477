#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "report/SewingReport.h"
#include "stitches/EmbThread.h"

namespace moraveen {
namespace {

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// `text` padded with spaces to `width` characters; names may hold letters of more than one byte.
std::string Padded(std::string text, std::size_t width) {
  const auto characters = static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

std::string KindsText(const StitchKinds& kinds) {
  return Format("%lld legs, %lld travel, %lld edge, %lld back, %lld lock, %lld knot",
                static_cast<long long>(kinds.legs), static_cast<long long>(kinds.travel),
                static_cast<long long>(kinds.edge), static_cast<long long>(kinds.back),
                static_cast<long long>(kinds.lock), static_cast<long long>(kinds.knot));
}

// "2.1 to 4.2 mm, 0 under 1 mm"; empty when nothing but lock and knot stitches was sewn.
std::string LengthsText(const StitchFigures& figures) {
  if (!figures.shortestStitchMm) return {};
  return Format("%.1f to %.1f mm, %lld under 1 mm", *figures.shortestStitchMm, *figures.longestStitchMm,
                static_cast<long long>(figures.stitchesUnder1mm));
}

// What the cloth will show, for people: the stitches by kind, passes, top legs and lengths.
std::string FiguresText(const StitchFigures& figures) {
  std::string text = "Stitch kinds:    " + KindsText(figures.kinds) + "\n";
  if (figures.passesMin)
    text += Format("Passes per leg:  %d to %d\n", *figures.passesMin, *figures.passesMax);
  if (figures.topLegShare)
    text += Format("Top leg on top:  %.0f %% of the crosses\n", *figures.topLegShare * 100);
  if (figures.shortestStitchMm)
    text += "Stitch lengths:  " + LengthsText(figures) + " (lock and knot stitches aside)\n";
  return text;
}

// The same for one stop, on one line under it.
std::string StopFiguresText(const StitchFigures& figures) {
  std::string text = "      " + KindsText(figures.kinds);
  if (figures.passesMin) text += Format("; %d-%d passes", *figures.passesMin, *figures.passesMax);
  if (figures.topLegShare) text += Format("; top leg %.0f %%", *figures.topLegShare * 100);
  if (figures.shortestStitchMm) text += "; " + LengthsText(figures);
  return text + "\n";
}

std::string ChartText(const ChartStitches& chart) {
  std::string text =
      Format("Chart stitches:  %lld full, %lld quarter, %lld knots, %lld rhode stitches, %lld back\n",
             static_cast<long long>(chart.full), static_cast<long long>(chart.quarter),
             static_cast<long long>(chart.knot), static_cast<long long>(chart.rhode),
             static_cast<long long>(chart.back));
  return text;
}

}  // namespace

std::string ThreadText(const SewingStop& stop) {
  if (stop.Thread().empty()) return "(no colour stored)";
  return stop.Catalog().empty() ? stop.Thread() : stop.Thread() + " (" + stop.Catalog() + ")";
}

// The chart's colour first, as the stitcher looks for it, then the machine's thread for it.
std::string StopName(const SewingStop& stop) {
  return stop.ChartName().empty() ? ThreadText(stop) : stop.ChartName() + " \u2014 " + ThreadText(stop);
}

void WriteReportText(const SewingReport& report, std::ostream& out) {
  std::string text;
  text += Format("Stitches:        %lld\n", static_cast<long long>(report.stitches));
  text += Format("Jumps:           %lld\n", static_cast<long long>(report.jumps));
  text += Format("Colour changes:  %lld\n", static_cast<long long>(report.colorChanges));
  text += Format("Trims:           %lld%s\n", static_cast<long long>(report.trims),
                 report.trimsUnsupported ? " (the format has no trim: long jumps stay jumps)" : "");
  text += Format("Size:            %.1f x %.1f mm\n", report.widthMm, report.heightMm);
  text += Format("Sewing time:     %.1f min at %g stitches per minute and %g s per colour change\n",
                 report.minutes, report.speed.stitchesPerMinute, report.speed.secondsPerColorChange);
  if (report.figures) text += FiguresText(*report.figures);
  if (report.chart) text += ChartText(*report.chart);
  text += Format("Colour stops:    %zu\n", report.stops.size());
  out << text;
  // Line by line: a file of a million colour changes never becomes one text at once.
  for (const SewingStop& stop : report.stops) {
    // Chart names make the line longer: their column is wider.
    const std::size_t nameWidth = stop.ChartName().empty() ? 28 : 40;
    text = Format("%4d  %s  ", stop.order, EmbThread::GetHexColor(stop.designColor).c_str());
    text += Padded(StopName(stop), nameWidth);
    text += Format(" %9lld stitches %9.2f m%s\n", static_cast<long long>(stop.stitches), stop.lengthM,
                   stop.chart && stop.chart->PartialOnly() ? "  (only quarters, knots or rhodes)" : "");
    if (stop.figures) text += StopFiguresText(*stop.figures);
    out << text;
  }
}

}  // namespace moraveen
