/*
 * Writes a design's preview as a PNG: only the design file is read, the picture's size is checked
 * before anything is drawn, the preview is rendered and, with a scale above 1, enlarged by
 * repeating pixels, and SavePicture then writes it.
 */
#include <QImage>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "cli/Commands.h"
#include "cli/PictureOutput.h"
#include "cli/Report.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/DesignReader.h"
#include "design/xkvFile.h"
#include "pictures/Preview.h"

namespace moraveen::cli {
namespace {

// The largest design's preview at scale 1 (8192 x 8192 pixels, 256 MiB); a larger picture is
// refused before it is allocated.
constexpr std::int64_t kMaxPreviewPixels = std::int64_t{8192} * 8192;

void CheckPictureSize(const xkvFile& file, int scale) {
  if (file.width <= 0 || file.height <= 0) throw Error("the design has no cells to draw");
  // Counted in 64 bits as two pixels per cell each way, times the scale: 4096 x 4096 cells at
  // scale 1 give 8192 x 8192, exactly the limit, while scale 2 gives 16384 x 16384 and is refused.
  const std::int64_t width = std::int64_t{2} * file.width * scale;
  const std::int64_t height = std::int64_t{2} * file.height * scale;
  if (width * height > kMaxPreviewPixels) {
    throw Error("a preview of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than the largest picture written (" + std::to_string(kMaxPreviewPixels) +
                " pixels); choose a smaller --scale");
  }
}

}  // namespace

int RunPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  QImage picture;
  try {
    RefuseToOverwriteInput(PathFromUtf8(options.output), PathFromUtf8(options.design));
    // The preview needs the file only: no palettes or symbol sets.
    TStitch document{LibraryFolders{}};
    xkvFile file;
    ReportWarnings(err, ReadDesignFile(file, document, options.design));
    CheckPictureSize(file, options.scale);
    picture = RenderPreview(file);
    if (options.scale > 1) {
      picture = picture.scaled(picture.width() * options.scale, picture.height() * options.scale,
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
      // FastTransformation repeats pixels without smoothing; a null image is how scaled shows it
      // could not make the picture.
      if (picture.isNull()) throw Error("the scaled picture does not fit in memory");
    }
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  return SavePicture(picture, options.design, options.output, out, err);
}

}  // namespace moraveen::cli
