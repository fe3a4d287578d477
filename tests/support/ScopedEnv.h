#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <filesystem>
#endif

namespace moraveen::test {

// Sets one environment variable (UTF-8; nullptr removes it) until the end of the scope. On Windows
// it goes through the wide environment, which the program reads, so any name survives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(Native(name)) {
    if (const auto* old = Get(name_)) old_ = old;
    Set(name_, value ? std::optional<Text>(Native(value)) : std::nullopt);
  }
  ~ScopedEnv() { Set(name_, old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
#ifdef _WIN32
  using Text = std::wstring;
  static Text Native(const char* utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8))).wstring();
  }
  static const wchar_t* Get(const Text& name) { return _wgetenv(name.c_str()); }
  // An empty value removes the variable on Windows.
  static void Set(const Text& name, const std::optional<Text>& value) {
    _wputenv_s(name.c_str(), value ? value->c_str() : L"");
  }
#else
  using Text = std::string;
  static Text Native(const char* utf8) { return utf8; }
  static const char* Get(const Text& name) { return std::getenv(name.c_str()); }
  static void Set(const Text& name, const std::optional<Text>& value) {
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
#endif

  Text name_;
  std::optional<Text> old_;
};

}  // namespace moraveen::test
