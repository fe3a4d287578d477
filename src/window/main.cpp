// moraveen [design]: the window program, optionally opening a design at start.

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>
#include <QTimer>

#include "window/Artwork.h"
#include "window/MainForm.h"

namespace {

// Grabs the window into a picture once it is shown and ends the program: the window's look can be
// checked on a machine without a screen to look at.
void ScreenshotAndQuit(moraveen::TFMain& window, const QString& fileName) {
  QTimer::singleShot(300, &window, [&window, fileName] {
    const bool saved = window.grab().save(fileName);
    window.close();
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Moraveen"));
  QApplication::setApplicationVersion(QStringLiteral(MORAVEEN_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("moraveen"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(moraveen::AppIcon());

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Converts Velloran cross-stitch designs to embroidery files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("design"),
                               QStringLiteral("A design file (*.xkv, *.xkvp) to open."),
                               QStringLiteral("[design]"));
  QCommandLineOption palettes(
      QStringLiteral("palettes"),
      QStringLiteral("Folder of Velloran palette files (*.ctb) instead of Velloran's own."),
      QStringLiteral("folder"));
  QCommandLineOption symbols(
      QStringLiteral("symbols"),
      QStringLiteral("Folder of Velloran symbol-set files (*.chr) instead of Velloran's own."),
      QStringLiteral("folder"));
  parser.addOption(palettes);
  parser.addOption(symbols);
  QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                QStringLiteral("Save a picture of the window and quit."),
                                QStringLiteral("file"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption click(QStringLiteral("click"),
                           QStringLiteral("Click the named button before the screenshot; may be repeated."),
                           QStringLiteral("name"));
  click.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(screenshot);
  parser.addOption(click);
  parser.process(app);
  if (parser.positionalArguments().size() > 1) parser.showHelp(2);

  moraveen::MainFormEnvironment environment;
  moraveen::LibraryFolders library = moraveen::DefaultLibraryFolders();
  if (parser.isSet(palettes)) library.palettes = parser.value(palettes).toStdString();
  if (parser.isSet(symbols)) library.characters = parser.value(symbols).toStdString();
  environment.libraryFolders = library;

  moraveen::TFMain window(environment);
  if (!window.Started()) return 1;
  window.show();
  if (!parser.positionalArguments().isEmpty()) {
    window.OpenDesignFile(parser.positionalArguments().constFirst().toStdString());
  }
  for (const QString& name : parser.values(click)) {
    if (auto* button = window.findChild<QAbstractButton*>(name)) button->click();
  }
  if (parser.isSet(screenshot)) ScreenshotAndQuit(window, parser.value(screenshot));
  return QApplication::exec();
}
