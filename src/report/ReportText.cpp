#include <cstdio>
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

std::string ThreadText(const SewingStop& stop) {
  if (stop.thread.empty()) return "(no colour stored)";
  return stop.catalog.empty() ? stop.thread : stop.thread + " (" + stop.catalog + ")";
}

}  // namespace

std::string ReportText(const SewingReport& report) {
  std::string text;
  text += Format("Stitches:        %lld\n", static_cast<long long>(report.stitches));
  text += Format("Jumps:           %lld\n", static_cast<long long>(report.jumps));
  text += Format("Colour changes:  %lld\n", static_cast<long long>(report.colorChanges));
  text += Format("Trims:           %lld%s\n", static_cast<long long>(report.trims),
                 report.trimsUnsupported ? " (the format has no trim: long jumps stay jumps)" : "");
  text += Format("Size:            %.1f x %.1f mm\n", report.widthMm, report.heightMm);
  text += Format("Sewing time:     %.1f min at %g stitches per minute and %g s per colour change\n",
                 report.minutes, report.speed.stitchesPerMinute, report.speed.secondsPerColorChange);
  text += Format("Colour stops:    %zu\n", report.stops.size());
  for (const SewingStop& stop : report.stops) {
    text += Format("%4d  %s  %-28s %9lld stitches %9.2f m\n", stop.order,
                   EmbThread::GetHexColor(stop.designColor).c_str(), ThreadText(stop).c_str(),
                   static_cast<long long>(stop.stitches), stop.lengthM);
  }
  return text;
}

}  // namespace moraveen
