/*
 * Runs the info command. It opens one design in a session with no window and passes the opening's
 * warnings to the error stream. It then prints JSON with the design's size, palette, title and one
 * entry per used colour, giving the colour's hex value, name, id, stitch and back-stitch counts
 * and symbol.
 */
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "common/TextCodec.h"
#include "open/OpenDesign.h"
#include "stitches/EmbThread.h"

namespace moraveen::cli {
namespace {

// A symbol is a single UTF-16 unit, converted to UTF-8 so the JSON text can hold it.
std::string SymbolText(char16_t symbol) {
  std::string text;
  AppendUtf8(text, symbol);
  return text;
}

}  // namespace

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
  DesignSession session(options.library.Resolve(), nullptr, {});
  try {
    // If opening fails, the error is reported, nothing is printed to the output stream and the
    // status is 1.
    session.OpenDesignFile(options.design, "");
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  ReportWarnings(err, session.Warnings());

  const TStitch& design = *session.CurrentDesign();
  const xkvFile& file = *session.CurrentDesignFile();
  auto info = nlohmann::ordered_json::object();
  info["width"] = file.width;
  info["height"] = file.height;
  info["palette"] = design.colorsname();
  // The count is the number of rows in the colour-symbol list, the same rows listed under colors
  // below.
  info["colorsUsed"] = session.ColorSymbolList()->size();
  info["title"] = design.Title;
  auto colors = nlohmann::ordered_json::array();
  for (const TColorSymbols& row : *session.ColorSymbolList()) {
    const TColorInfo& entry = *design.Colors->find(row.Color);
    colors.push_back({{"color", EmbThread::GetHexColor(row.Color)},
                      {"name", entry.colorName},
                      {"id", entry.colorID},
                      {"count", entry.colorCount},
                      {"backStitches", entry.backStitchesCount},
                      {"symbol", SymbolText(row.Symbol)}});
  }
  info["colors"] = std::move(colors);
  // Names come from 8-bit files and are valid UTF-8 after decoding; replace anything that is not.
  out << info.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return 0;
}

}  // namespace moraveen::cli
