#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace moraveen::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the built moraveen-cli with the arguments; HOME and XDG_CONFIG_HOME point into `scratch`
// so no test reads the user's settings or Velloran folders. Standard output goes to
// `stdoutTarget` when one is given (then `out` stays empty).
inline CliResult RunCli(const TempFolder& scratch, const std::vector<std::string>& args,
                        const std::string& stdoutTarget = {}) {
  std::string command = "HOME=" + ShellQuote(scratch.path().string()) +
                        " XDG_CONFIG_HOME=" + ShellQuote((scratch / "config").string()) +
                        " WINEPREFIX=" + ShellQuote((scratch / "wine").string()) + " " +
                        ShellQuote(std::string(MORAVEEN_BINARY_DIR) + "/src/cli/moraveen-cli");
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  std::filesystem::remove(out);
  command += " >" + ShellQuote(stdoutTarget.empty() ? out.string() : stdoutTarget) + " 2>" +
             ShellQuote(err.string()) + " </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out), ReadWhole(err)};
}

}  // namespace moraveen::test
