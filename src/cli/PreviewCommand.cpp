#include "cli/Commands.h"

#include <ostream>

#include <QImage>
#include <QString>

#include "cli/Report.h"
#include "design/DesignReader.h"
#include "design/pictures/Preview.h"
#include "design/xkvFile.h"

namespace moraveen::cli {

int RunPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  QImage picture;
  try {
    // The preview needs the file only: no palettes or symbol sets.
    TStitch document{LibraryFolders{}};
    xkvFile file;
    ReadDesignFile(file, document, options.design);
    picture = RenderPreview(file);
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  if (options.scale > 1 && !picture.isNull()) {
    picture = picture.scaled(picture.width() * options.scale, picture.height() * options.scale,
                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  if (picture.isNull() || !picture.save(QString::fromStdString(options.output), "PNG")) {
    ReportFailure(err, options.output,
                  picture.isNull() ? "the design has no cells to draw" : "cannot write the picture");
    return 1;
  }
  out << options.design << " -> " << options.output << ": " << picture.width() << " x " << picture.height()
      << " pixels\n";
  return 0;
}

}  // namespace moraveen::cli
