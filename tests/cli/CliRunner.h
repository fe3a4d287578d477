#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#else
#include <sys/wait.h>
#endif

#include "support/TempFolder.h"

namespace moraveen::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#ifdef _WIN32

inline std::wstring Wide(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// One argument as the program's command-line parser splits it again: quotes around it, and the
// backslashes before a quote doubled.
inline std::wstring QuoteArgument(const std::wstring& word) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// This process's environment with `overrides` ("NAME=value") in place of the variables they name.
inline std::wstring EnvironmentWith(const std::vector<std::wstring>& overrides) {
  const auto nameOf = [](const std::wstring& entry) {
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
    return name;
  };
  std::vector<std::wstring> entries = overrides;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != 0; entry += std::wcslen(entry) + 1) {
    const bool overridden = std::any_of(overrides.begin(), overrides.end(),
                                        [&](const std::wstring& o) { return nameOf(o) == nameOf(entry); });
    if (!overridden) entries.emplace_back(entry);
  }
  FreeEnvironmentStringsW(block);
  std::wstring environment;
  for (const std::wstring& entry : entries) environment += entry + L'\0';
  return environment + L'\0';
}

inline HANDLE InheritableFile(const std::filesystem::path& file, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The text the program printed, with the line ends of Windows' text streams ("\r\n") as elsewhere.
inline std::string PrintedText(const std::filesystem::path& file) {
  std::string text = ReadWhole(file);
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  return lines;
}

// Runs the built moraveen-cli.exe with the arguments (UTF-8, passed on as UTF-16); APPDATA and
// ProgramData point into `scratch` so no test reads the user's settings or Velloran folders.
// Standard output goes to `stdoutTarget` when one is given (then `out` stays empty).
inline CliResult RunCli(const TempFolder& scratch, const std::vector<std::string>& args,
                        const std::string& stdoutTarget = {}) {
  std::wstring command = QuoteArgument(std::filesystem::path(MORAVEEN_CLI).wstring());
  for (const std::string& arg : args) command += L" " + QuoteArgument(Wide(arg));
  std::wstring environment = EnvironmentWith(
      {L"APPDATA=" + (scratch / "config").wstring(), L"ProgramData=" + (scratch / "programdata").wstring()});

  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  std::filesystem::remove(out);
  const HANDLE input = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = InheritableFile(
      stdoutTarget.empty() ? out : std::filesystem::path(Wide(stdoutTarget)), GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = InheritableFile(err, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  DWORD status = static_cast<DWORD>(-1);
  const bool started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     environment.data(), nullptr, &startup, &process);
  const DWORD startError = started ? 0 : GetLastError();
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (const HANDLE handle : {input, output, error}) CloseHandle(handle);
  // A program that never ran must not read as one that failed with its own message.
  if (!started)
    return {static_cast<int>(status), {}, "CreateProcessW failed: error " + std::to_string(startError)};
  return {static_cast<int>(status), PrintedText(out), PrintedText(err)};
}

#else

inline std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the built moraveen-cli with the arguments; HOME and XDG_CONFIG_HOME point into `scratch`
// so no test reads the user's settings or Velloran folders. Standard output goes to
// `stdoutTarget` when one is given (then `out` stays empty).
inline CliResult RunCli(const TempFolder& scratch, const std::vector<std::string>& args,
                        const std::string& stdoutTarget = {}) {
  std::string command = "HOME=" + ShellQuote(scratch.path().string()) +
                        " XDG_CONFIG_HOME=" + ShellQuote((scratch / "config").string()) +
                        " WINEPREFIX=" + ShellQuote((scratch / "wine").string()) + " " +
                        ShellQuote(MORAVEEN_CLI);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  std::filesystem::remove(out);
  command += " >" + ShellQuote(stdoutTarget.empty() ? out.string() : stdoutTarget) + " 2>" +
             ShellQuote(err.string()) + " </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out), ReadWhole(err)};
}

#endif

}  // namespace moraveen::test
