#include "cli/Utf8Arguments.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>
#endif

namespace moraveen::cli {

#ifdef _WIN32

namespace {

std::string Utf8Of(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size) - 1);
  return utf8;
}

// The Windows shells hand wildcards to the program, which expands them itself: an argument whose
// last part holds '*' or '?' becomes the files it matches, in name order regardless of case; one
// that matches no file stays as it is.
void AppendExpanded(std::vector<std::string>& arguments, const std::wstring& argument) {
  const std::size_t nameStart = argument.find_last_of(L"\\/:") + 1;
  if (argument.find_first_of(L"*?", nameStart) == std::wstring::npos) {
    arguments.push_back(Utf8Of(argument.c_str()));
    return;
  }
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(argument.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        files.push_back(argument.substr(0, nameStart) + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (files.empty()) files.push_back(argument);
  std::sort(files.begin(), files.end(),
            [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
  for (const std::wstring& file : files) arguments.push_back(Utf8Of(file.c_str()));
}

}  // namespace

void UseUtf8Arguments(int& argc, char**& argv) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return;
  // They live as long as the program, like the arguments main() was given.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  texts.push_back(Utf8Of(wide[0]));
  for (int i = 1; i < count; ++i) AppendExpanded(texts, wide[i]);
  LocalFree(wide);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(texts.size());
  argv = pointers.data();
}

#else

void UseUtf8Arguments(int&, char**&) {}

#endif

}  // namespace moraveen::cli
