// moraveen [design]: the window program, optionally opening a design at start.

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimer>
#include <functional>
#include <utility>

#include "window/Artwork.h"
#include "window/CommandLine.h"
#include "window/MainForm.h"
#include "window/SingleInstance.h"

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

// Runs `then` once the window has sewn the open design (at once when it sews nothing).
void WhenSewn(moraveen::TFMain& window, std::function<void()> then) {
  if (!window.SewingUnderWay()) {
    then();
    return;
  }
  QTimer::singleShot(20, &window,
                     [&window, then = std::move(then)]() mutable { WhenSewn(window, std::move(then)); });
}

}  // namespace

int main(int argc, char* argv[]) {
  moraveen::WindowCommandLine arguments;
  arguments.AnswerWithoutDisplay(argc, argv);

  QApplication app(argc, argv);
  moraveen::SetApplicationNames();
  QApplication::setDesktopFileName(QStringLiteral("moraveen"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(moraveen::AppIcon());
  arguments.Process(app);

  // A screenshot run stands alone: it neither hands over nor takes the user's instance.
  const bool screenshotRun = arguments.IsSet(arguments.screenshot);
  moraveen::SingleInstance instance(moraveen::UserInstanceName());
  if (!screenshotRun) {
    // The running window has its own working folder.
    const QString design = arguments.Design();
    const QString handed = design.isEmpty() ? design : QFileInfo(design).absoluteFilePath();
    if (instance.HandOver(handed)) return 0;
    // Two starts at once: the one that lost the name hands over to the one that took it.
    if (!instance.Listen() && instance.HandOver(handed)) return 0;
  }

  moraveen::MainFormEnvironment environment;
  moraveen::LibraryFolders library = moraveen::DefaultLibraryFolders();
  if (arguments.IsSet(arguments.palettes))
    library.palettes = arguments.Value(arguments.palettes).toStdString();
  if (arguments.IsSet(arguments.symbols))
    library.characters = arguments.Value(arguments.symbols).toStdString();
  environment.libraryFolders = library;

  moraveen::TFMain window(environment);
  if (!window.Started()) return 1;
  QObject::connect(&instance, &moraveen::SingleInstance::Requested, &window,
                   [&window](const QString& design) { window.BringForward(design.toStdString()); });
  window.show();
  if (!arguments.Design().isEmpty()) window.OpenDesignFile(arguments.Design().toStdString());
  // The clicks wait for the design to be sewn: a zoom must find the stitches shown.
  WhenSewn(window, [&window, &arguments, screenshotRun] {
    for (const QString& name : arguments.Values(arguments.click)) {
      if (auto* button = window.findChild<QAbstractButton*>(name)) button->click();
    }
    if (screenshotRun) ScreenshotAndQuit(window, arguments.Value(arguments.screenshot));
  });
  return QApplication::exec();
}
