#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/OrderedWork.h"
#include "cli/Report.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "formats/WriterThreads.h"
#include "hoops/HoopConversion.h"
#include "input/OpenInput.h"
#include "open/OpenDesign.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"

namespace moraveen::cli {
namespace {

std::string OutputFor(const ConvertOptions& options, const std::string& design) {
  if (options.output) return *options.output;
  const std::filesystem::path source = PathFromUtf8(design);
  const std::filesystem::path folder =
      options.directory ? PathFromUtf8(*options.directory) : source.parent_path();
  return PathToUtf8((folder / source.stem()).concat("." + *options.format));
}

// An output must destroy neither a design of the batch nor a file an earlier design of the batch
// was written to.
void CheckOutput(const std::string& output, const std::vector<std::string>& designs,
                 const std::vector<std::pair<std::string, std::string>>& written) {
  const std::filesystem::path target = PathFromUtf8(output);
  for (const std::string& design : designs) RefuseToOverwriteInput(target, PathFromUtf8(design));
  for (const auto& [earlierDesign, earlierOutput] : written) {
    std::error_code ec;
    if (std::filesystem::equivalent(target, PathFromUtf8(earlierOutput), ec) && !ec) {
      throw Error("Cannot write the file \"" + output + "\": it was written from " + earlierDesign +
                  " in this run; nothing was written");
    }
  }
}

void PrintSummary(std::ostream& out, const std::string& design, const HoopedFile& file) {
  out << design << " -> " << file.fileName << ": " << file.summary.stitches << " stitches, "
      << file.summary.colors << " colours, " << MillimetreText(file.WidthMm()) << " x "
      << MillimetreText(file.HeightMm()) << " mm, " << FitText(file.fit);
  if (file.part) {
    const CellRect& c = file.part->cells;
    out << ", part " << file.part->index << " of " << file.part->count << " (cells " << c.x0 << "," << c.y0
        << " to " << c.x1 - 1 << "," << c.y1 - 1 << ")";
  }
  out << '\n';
}

// What converting one input gives: the files, each encoded into a temporary file beside its target
// (nullopt when no format takes the output's extension), what opening the design warned of, and
// the failure of a design that opened. Runs on any thread: it reads the input and creates its own
// temporary files, and no target is touched.
struct EncodedInput {
  std::optional<std::vector<HoopedFile>> files;
  DesignWarnings warnings;
  std::exception_ptr failure;
};

EncodedInput Encode(const ConvertOptions& options, const TTargetSettings& settings,
                    const LibraryFolders& library, const std::string& design) {
  const std::string output = OutputFor(options, design);
  EncodedInput encoded;
  DesignSession session(library, nullptr, {});
  const InputDocument input = OpenInput(design, session);
  if (input.embroidery) {
    // A written file holds stitches, not cells: there is nothing to turn or split.
    if (options.hoop.rotate || options.hoop.split) {
      throw Error("--rotate and --split take a design, not an embroidery file; nothing was written");
    }
    if (auto file = EncodePatternForHoop(output, *input.embroidery->pattern, options.hoop.hoop,
                                         Encoded::BesideTarget)) {
      encoded.files = std::vector<HoopedFile>{std::move(*file)};
    }
    return encoded;
  }
  encoded.warnings = session.Warnings();
  // The warnings explain many a refusal that follows them, so they are kept with it.
  try {
    encoded.files = EncodeForHoop(output, *session.CurrentDesignFile(), *session.ColorSymbolList(),
                                  {settings, options.sewing, options.hoop}, Encoded::BesideTarget);
  } catch (...) {
    encoded.failure = std::current_exception();
  }
  return encoded;
}

// Said before the signal ends the program, so that a rerun knows where to start.
void ReportInterrupted(std::ostream& err, const std::vector<std::string>& designs, std::size_t next,
                       const std::vector<std::pair<std::string, std::string>>& written) {
  err << "moraveen-cli: interrupted after " << next << " of " << designs.size() << " designs";
  if (!written.empty()) err << " (the last file written: " << written.back().second << ")";
  err << "; nothing was written for " << designs[next];
  if (const std::size_t after = designs.size() - next - 1; after > 0)
    err << " and the " << after << (after == 1 ? " design" : " designs") << " after it";
  err << '\n' << std::flush;
}

nlohmann::ordered_json SummaryJson(const std::string& design, const HoopedFile& file) {
  nlohmann::ordered_json entry{
      {"input", design},
      {"output", file.fileName},
      {"stitches", file.summary.stitches},
      {"colors", file.summary.colors},
      {"widthMm", file.WidthMm()},
      {"heightMm", file.HeightMm()},
      {"hoop",
       {{"width", file.fit.hoop.width},
        {"height", file.fit.hoop.height},
        {"fits", file.fit.fits},
        {"rotated", file.fit.rotated}}},
  };
  if (file.part) {
    const CellRect& c = file.part->cells;
    entry["part"] = {
        {"index", file.part->index}, {"count", file.part->count}, {"cells", {c.x0, c.y0, c.x1, c.y1}}};
  }
  return entry;
}

}  // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  const LibraryFolders library = options.library.Resolve();
  const std::vector<std::string>& designs = options.designs;
  // Only the encoding runs ahead; checking the outputs, saving and reporting stay here, in input
  // order, so that files, messages and status are those of a run of one design after the other.
  // A writer's own second thread is for a single design: a batch keeps the cores busy itself.
  const bool writerThreads = options.jobs > 1 && designs.size() == 1;
  // What is held ahead is files waiting on the disk, not memory: a few designs per thread keep the
  // threads busy while earlier files are put in place.
  const std::size_t ahead = 4 * static_cast<std::size_t>(options.jobs);
  OrderedWork<EncodedInput> encoded(designs.size(), options.jobs, ahead, [&](std::size_t index) {
    SetWriterMayUseSecondThread(writerThreads);
    return Encode(options, *settings, library, designs[index]);
  });
  std::vector<std::pair<std::string, std::string>> written;
  nlohmann::ordered_json summaries = nlohmann::ordered_json::array();
  int status = 0;
  for (std::size_t index = 0; index < designs.size(); ++index) {
    if (encoded.Interrupted()) {
      ReportInterrupted(err, designs, index, written);
      return 1;
    }
    const std::string& design = designs[index];
    const std::string output = OutputFor(options, design);
    try {
      CheckOutput(output, designs, written);
      const EncodedInput input = encoded.Take(index);
      ReportWarnings(err, input.warnings);
      if (input.failure) std::rethrow_exception(input.failure);
      const std::optional<std::vector<HoopedFile>>& files = input.files;
      if (!files) {
        ReportFailure(err, output,
                      "no embroidery format for this extension; nothing was written (supported: " +
                          SupportedExtensionsText() + ")");
        status = 1;
        continue;
      }
      for (const HoopedFile& file : *files) CheckOutput(file.fileName, designs, written);
      SaveHoopedFiles(*files);
      if (options.sewing.trimJumpsMm && !FormatHasTrims(output))
        err << "moraveen-cli: " << output << ": the format has no trim; long jumps stay jumps\n";
      for (const HoopedFile& file : *files) {
        written.emplace_back(design, file.fileName);
        if (!file.fit.fits) {
          err << "moraveen-cli: warning: " << file.fileName << ": the design is "
              << MillimetreText(file.WidthMm()) << " x " << MillimetreText(file.HeightMm())
              << " mm and does not fit the " << HoopText(file.fit.hoop) << " hoop\n";
        }
        if (options.json) {
          summaries.push_back(SummaryJson(design, file));
        } else {
          PrintSummary(out, design, file);
        }
      }
    } catch (const std::exception& e) {
      ReportFailure(err, design, e.what());
      status = 1;
    }
  }
  if (options.json) out << summaries.dump(2) << '\n';
  return status;
}

}  // namespace moraveen::cli
