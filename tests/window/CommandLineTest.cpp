// `moraveen --help` and `--version` answer on a machine without a display.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace moraveen::test {
namespace {

struct Answer {
  const char* argument;
  const char* expected;  // a line the output must hold
};

class CommandLineTest : public ::testing::TestWithParam<Answer> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
  QProcess program;
  // The X11 platform with no display to reach: a QApplication created before answering would abort.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(MORAVEEN_BINARY_DIR "/src/window/moraveen"),
                {QString::fromLatin1(GetParam().argument)});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QString output = QString::fromUtf8(program.readAllStandardOutput());
  EXPECT_TRUE(output.contains(QString::fromLatin1(GetParam().expected))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(HelpAndVersion, CommandLineTest,
                         ::testing::Values(Answer{"--help", "--palettes <folder>"}, Answer{"-h", "[design]"},
                                           Answer{"--help-all", "--symbols"},
                                           Answer{"--version", "Moraveen " MORAVEEN_VERSION},
                                           Answer{"-v", "Moraveen " MORAVEEN_VERSION}));

}  // namespace
}  // namespace moraveen::test
