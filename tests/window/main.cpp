// The window tests need a QApplication; they run without a screen, on an offscreen one of a desktop's
// size (the plain offscreen screen is 800 x 600, smaller than the window opens).

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <fstream>

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == "offscreen") && scratch.isValid()) {
    const QString config = scratch.filePath(QStringLiteral("screens.json"));
    std::ofstream(config.toStdString())
        << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
