/*
 * Checks an embroidery file against a fresh conversion of a design: the file is read, the design
 * is opened and encoded, and any differences are printed; the status is 0 only when none are
 * found, and 1 for any difference or failure.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "common/Error.h"
#include "common/FileNames.h"
#include "open/OpenDesign.h"
#include "output/FileDifferences.h"
#include "output/PatternDifferences.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "stitches/Interfaces.h"

namespace moraveen::cli {
namespace {

// The most differences asked of either comparison; what they return is printed as it stands.
constexpr std::size_t ListedDifferences = 10;

}  // namespace

// The conversion is written in memory in the file's format. By default every byte must agree; with
// --stitches-only both sides are decoded by the same reader and compared as that format rounds them.
int RunVerify(const VerifyOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  EmbroideryFile found;
  try {
    // Read before the design, so an unreadable file is reported under its own name and ends the
    // command before any conversion.
    found = ReadEmbroideryFile(options.file);
  } catch (const std::exception& e) {
    ReportFailure(err, options.file, e.what());
    return 1;
  }
  std::vector<std::string> differences;
  try {
    DesignSession session(options.library.Resolve(), nullptr, {});
    session.OpenDesignFile(options.design, "");
    ReportWarnings(err, session.Warnings());
    // The file's lower-cased extension picks the writer, and the file's base name with that
    // extension is passed as the name being written.
    const std::string extension = LowerExtensionOf(options.file);
    const auto bytes = EncodeEmbFile(BaseNameOf(options.file) + extension, *session.CurrentDesignFile(),
                                     *session.ColorSymbolList(), *settings, nullptr, options.sewing);
    if (!bytes) throw Error("no embroidery format writes \"" + extension + "\" files");
    if (options.stitchesOnly) {
      const auto expected = ReaderForExtension(extension)(*bytes, "the conversion");
      differences = PatternDifferences(*expected, *found.pattern, ListedDifferences);
    } else {
      differences = FileDifferences(extension, *bytes, found.bytes, ListedDifferences);
    }
  } catch (const std::exception& e) {
    // Errors from opening, encoding or comparing are reported against the design, not the file.
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  if (differences.empty()) {
    out << options.file << ": holds "
        << (options.stitchesOnly ? "the stitches of " : "exactly the conversion of ") << options.design
        << " (" << found.pattern->size() << " points, " << found.pattern->getThreadCount() << " colours)\n";
    return 0;
  }
  out << options.file << ": differs from " << options.design << ":\n";
  for (const std::string& line : differences) out << "  " << line << '\n';
  return 1;
}

}  // namespace moraveen::cli
