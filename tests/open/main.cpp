#include <gtest/gtest.h>

#include <QGuiApplication>

// Symbol glyphs need the font database, which lives in the GUI application object. The tests
// never need a screen, also not when the build lists them.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
