/*
 * Encodes the picture as PNG and saves it atomically; any thrown error is reported against the
 * output path with status 1, and otherwise one size line goes to out and the status is 0.
 */
#include "cli/PictureOutput.h"

#include <ostream>

#include "cli/Report.h"
#include "common/FileBytes.h"
#include "pictures/PngBytes.h"

namespace moraveen::cli {

int SavePicture(const QImage& picture, const std::string& design, const std::string& output,
                std::ostream& out, std::ostream& err) {
  try {
    SaveFileAtomically(PathFromUtf8(output), EncodePng(picture));
  } catch (const std::exception& e) {
    ReportFailure(err, output, e.what());
    return 1;
  }
  out << design << " -> " << output << ": " << picture.width() << " x " << picture.height() << " pixels\n";
  return 0;
}

}  // namespace moraveen::cli
