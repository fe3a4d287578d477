/*
 * Draws what a machine would sew as a PNG. An embroidery file's own pattern is drawn; a design is
 * sewn first with the resolved settings and sewing options, and its fabric colour is set on the
 * drawing. Scale, thread thickness and the jumps flag apply to both, and SavePicture writes the
 * picture.
 */
#include <QImage>
#include <ostream>

#include "cli/Commands.h"
#include "cli/PictureOutput.h"
#include "cli/Report.h"
#include "common/FileBytes.h"
#include "input/OpenInput.h"
#include "open/OpenDesign.h"
#include "pictures/StitchOut.h"

namespace moraveen::cli {

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  QImage picture;
  try {
    RefuseToOverwriteInput(PathFromUtf8(options.output), PathFromUtf8(options.design));
    StitchOutOptions drawing;
    std::shared_ptr<const EmbPattern> pattern;
    DesignSession session(options.library.Resolve(), nullptr, {});
    const InputDocument input = OpenInput(options.design, session);
    if (input.embroidery) {
      pattern = input.embroidery->pattern;
    } else {
      ReportWarnings(err, session.Warnings());
      const xkvFile& file = *session.CurrentDesignFile();
      pattern = SewnPattern(options.design, file, *session.ColorSymbolList(), *settings, options.sewing);
      drawing.fabric = FabricColor(file);
    }
    drawing.scale = options.scale;
    drawing.threadWidth = settings->ThreadThik();
    drawing.jumps = options.jumps;
    picture = RenderStitchOut(*pattern, drawing);
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  // Saving stays outside the try, so a write failure is reported against the output, not the
  // design.
  return SavePicture(picture, options.design, options.output, out, err);
}

}  // namespace moraveen::cli
