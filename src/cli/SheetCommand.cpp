#include <QGuiApplication>
#include <cstdio>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "common/FileBytes.h"
#include "input/OpenInput.h"
#include "open/OpenDesign.h"
#include "pictures/ThreadSheet.h"

namespace moraveen::cli {
namespace {

// Qt's own notes (no runtime folder, a font fallback) are no concern of a script: the command
// line says what went wrong with the user's files itself. Only Qt's errors get through.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "moraveen-cli: Qt: %s\n", qPrintable(message));
}

}  // namespace

int RunSheet(const SheetOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  // The sheet's text needs the font database, which lives in the GUI application; no screen is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(OnlyQtErrors);
  int argc = 1;
  char name[] = "moraveen-cli";
  char* argv[] = {name, nullptr};
  const QGuiApplication fonts(argc, argv);
  try {
    RefuseToOverwriteInput(PathFromUtf8(options.output), PathFromUtf8(options.design));
    DesignSession session(options.library.Resolve(), nullptr, {});
    const InputDocument input = OpenInput(options.design, session);
    if (input.embroidery) {
      WriteFileThreadSheet(options.output, *input.embroidery, settings->ThreadThik());
    } else {
      ReportWarnings(err, session.Warnings());
      WriteThreadSheet(options.output, options.design, *session.CurrentDesignFile(),
                       *session.ColorSymbolList(), *settings, options.sewing);
    }
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  out << options.design << " -> " << options.output << "\n";
  return 0;
}

}  // namespace moraveen::cli
