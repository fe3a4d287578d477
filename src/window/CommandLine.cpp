/*
 * Builds the window program's options once and reads the arguments in two passes with the same
 * parser. AnswerWithoutDisplay looks at the raw argv before any application object exists and acts
 * only on help or version. Process later reads the arguments the application left. The screenshot
 * and click options parse like the others but are kept out of the help text.
 */
#include "window/CommandLine.h"

#include <QCoreApplication>

namespace moraveen {

namespace {

// Returns a copy flagged HiddenFromHelp, so the option is still accepted but --help does not list
// it.
QCommandLineOption Hidden(QCommandLineOption option) {
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

}  // namespace

// The version option prints these names, so they must be set before the parser's process() answers
// --version.
void SetApplicationNames() {
  QCoreApplication::setApplicationName(QStringLiteral("Moraveen"));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORAVEEN_VERSION));
}

// help_ and version_ are declared after parser_, so parser_ is already constructed when they call
// its add methods.
WindowCommandLine::WindowCommandLine()
    : palettes(QStringLiteral("palettes"),
               QStringLiteral("Folder of Velloran palette files (*.ctb) instead of Velloran's own."),
               QStringLiteral("folder")),
      symbols(QStringLiteral("symbols"),
              QStringLiteral("Folder of Velloran symbol-set files (*.chr) instead of Velloran's own."),
              QStringLiteral("folder")),
      screenshot(Hidden(QCommandLineOption(QStringLiteral("screenshot"),
                                           QStringLiteral("Save a picture of the window and quit."),
                                           QStringLiteral("file")))),
      click(Hidden(
          QCommandLineOption(QStringLiteral("click"),
                             QStringLiteral("Click the named button before the screenshot; may be repeated."),
                             QStringLiteral("name")))),
      help_(parser_.addHelpOption()),
      version_(parser_.addVersionOption()) {
  parser_.setApplicationDescription(
      QStringLiteral("Converts Velloran cross-stitch designs to embroidery files."));
  parser_.addPositionalArgument(QStringLiteral("design"),
                                QStringLiteral("A design file (*.xkv, *.xkvp) to open."),
                                QStringLiteral("[design]"));
  // The parser keeps its own copies; isSet and value later match them by name, so the const
  // members still serve as keys.
  for (const QCommandLineOption& option : {palettes, symbols, screenshot, click}) parser_.addOption(option);
}

void WindowCommandLine::AnswerWithoutDisplay(int& argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Options of the window system are unknown here; only help and version matter at this point.
  parser_.parse(arguments);
  if (!parser_.isSet(help_) && !parser_.isSet(version_) &&
      !arguments.contains(QStringLiteral("--help-all"))) {
    return;
  }
  // A core application rather than a GUI one is enough to print text and needs no display.
  const QCoreApplication core(argc, argv);
  SetApplicationNames();
  parser_.process(core);  // prints and exits
}

void WindowCommandLine::Process(const QCoreApplication& app) {
  parser_.process(app);
  // More than one design is a usage error: showHelp prints the help and exits with code 2.
  if (parser_.positionalArguments().size() > 1) parser_.showHelp(2);
}

QString WindowCommandLine::Design() const {
  const QStringList designs = parser_.positionalArguments();
  return designs.isEmpty() ? QString() : designs.constFirst();
}

}  // namespace moraveen
