#pragma once

// The window program's command line. Help and version are answered before any window system is
// started, so `moraveen --help` works on a machine without a display.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

class QCoreApplication;

namespace moraveen {

class WindowCommandLine {
 public:
  WindowCommandLine();

  // When the arguments ask for help or version: prints it and ends the process. Otherwise returns
  // without having created anything.
  void AnswerWithoutDisplay(int& argc, char** argv);
  // Reads the arguments the application was left with; a usage error ends the process.
  void Process(const QCoreApplication& app);

  QString Design() const;  // empty: none given
  QString Value(const QCommandLineOption& option) const { return parser_.value(option); }
  QStringList Values(const QCommandLineOption& option) const { return parser_.values(option); }
  bool IsSet(const QCommandLineOption& option) const { return parser_.isSet(option); }

  const QCommandLineOption palettes;
  const QCommandLineOption symbols;
  const QCommandLineOption screenshot;
  const QCommandLineOption click;

 private:
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption version_;
};

// The names and version every part of the program reports; they need no application object.
void SetApplicationNames();

}  // namespace moraveen
