#include "settings/uTargetCore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/StagedFile.h"
#include "common/TextCodec.h"

namespace moraveen {

namespace {

namespace fs = std::filesystem;

constexpr float kDefaultSize = 3.0f;
constexpr float kDefaultThreadThik = 0.3f;

// The 32-bit value widened to double, 15 significant digits, trailing zeros dropped; independent of
// the C locale, which a GUI toolkit may have switched to one with a decimal comma.
std::string FormatNumber(float value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto result = std::to_chars(std::begin(text), std::end(text), static_cast<double>(value),
                                    std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

// Rounds to single precision; values beyond its range become infinite instead of undefined.
float ToFloat(double value) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return value > 0 ? kInfinity : -kInfinity;
  }
  return static_cast<float>(value);
}

// A number written with "." as decimal separator, blanks around it allowed; 0 for anything else.
float NumberFromString(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  const auto last = text.find_last_not_of(" \t\r\n") + 1;
  double value = 0;
  const auto result =
      std::from_chars(text.data() + first, text.data() + last, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + last || !std::isfinite(value)) return 0;
  return ToFloat(value);
}

float FloatMember(const nlohmann::ordered_json& value) {
  if (value.is_number()) return ToFloat(value.get<double>());
  if (value.is_string()) return NumberFromString(value.get<std::string>());
  return 0;
}

bool BoolMember(const nlohmann::ordered_json& value) { return value.is_boolean() && value.get<bool>(); }

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<std::uint8_t>(bytes[i]);
    const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// A byte-order mark selects the encoding; without one the bytes are the 8-bit Windows code page.
std::string DecodeSettingsText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  return DecodeCodePage(bytes);
}

// Only top-level members set anything, so nested values are skipped while parsing. Built, a
// deeply nested one would be copied recursively each time the ordered member list grows: a
// settings file of some hundred kilobytes would overflow the stack.
nlohmann::ordered_json ParseSettings(const std::string& bytes, bool strict) {
  const auto topLevelOnly = [](int depth, nlohmann::ordered_json::parse_event_t event,
                               nlohmann::ordered_json&) {
    using Event = nlohmann::ordered_json::parse_event_t;
    return depth == 0 || (event != Event::object_start && event != Event::array_start);
  };
  return nlohmann::ordered_json::parse(DecodeSettingsText(bytes), topLevelOnly, strict);
}

// Of the five settings (keys in lower case), whether one is a number (true) or a switch (false).
std::optional<bool> IsNumberKey(const std::string& field) {
  if (field == "threadthik" || field == "widthofcrosses" || field == "heightofcrosses") return true;
  if (field == "writebackstitches" || field == "stitchlikecross") return false;
  return std::nullopt;
}

void ApplyMember(TTargetSettings& settings, const std::string& field, const nlohmann::ordered_json& value) {
  if (field == "threadthik") {
    settings.SetThreadThik(FloatMember(value));
  } else if (field == "widthofcrosses") {
    settings.SetWidthOfCrosses(FloatMember(value));
  } else if (field == "heightofcrosses") {
    settings.SetHeightOfCrosses(FloatMember(value));
  } else if (field == "writebackstitches") {
    settings.SetWriteBackStitches(BoolMember(value));
  } else if (field == "stitchlikecross") {
    settings.SetStitchLikeCross(BoolMember(value));
  }
}

// Emptied in place; a path that is not a regular file (a pipe would block the start) is refused.
// Nothing is written through a link: the user's own is replaced, another user's refused (Error).
std::FILE* CreateEmpty(const fs::path& fileName) {
  std::error_code ec;
  if (IsOwnLink(fileName)) fs::remove(fileName, ec);
  const fs::file_status status = fs::status(fileName, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    errno = fs::is_directory(status) ? EISDIR : EINVAL;
    return nullptr;
  }
#ifdef _WIN32
  return _wfopen(fileName.c_str(), L"wb");
#else
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

// "Can not create folder: ..." or "Can not create File: ...", with the path and the system's code.
Error CannotCreate(const std::string& what, const fs::path& path, int code) {
  return Error("Can not create " + what + ": \r\n" + PathToUtf8(path) + "\r\nError: " + std::to_string(code));
}

}  // namespace

TTargetSettings DefaultTargetSettings() {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(kDefaultSize);
  settings.SetHeightOfCrosses(kDefaultSize);
  settings.SetThreadThik(kDefaultThreadThik);
  return settings;
}

std::string SettingsToJson(const TTargetSettings& settings) {
  return "{\"threadThik\":" + FormatNumber(settings.ThreadThik()) +
         ",\"widthofCrosses\":" + FormatNumber(settings.WidthOfCrosses()) +
         ",\"heightofCrosses\":" + FormatNumber(settings.HeightOfCrosses()) +
         ",\"writeBackStitches\":" + BoolText(settings.WriteBackStitches()) +
         ",\"stitchLikeCross\":" + BoolText(settings.StitchLikeCross()) + "}";
}

std::optional<TTargetSettings> SettingsFromText(const std::string& bytes) {
  const auto document = ParseSettings(bytes, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  // Fields start at zero, not at the defaults: a member that is missing stays 0 or false.
  TTargetSettings settings;
  for (const auto& [key, value] : document.items()) ApplyMember(settings, AsciiLowered(key), value);
  return settings;
}

std::optional<TTargetSettings> ReadSettingsFile(const fs::path& fileName) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(fileName, kMaxSettingsFileBytes, "settings file");
  } catch (const Error&) {
    return std::nullopt;
  }
  return SettingsFromText(std::string(bytes.begin(), bytes.end()));
}

TTargetSettings ReadSettingsFileStrictly(const fs::path& fileName) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName, kMaxSettingsFileBytes, "settings file");
  const std::string where = PathToUtf8(fileName);
  nlohmann::ordered_json document;
  try {
    document = ParseSettings(std::string(bytes.begin(), bytes.end()), true);
  } catch (const nlohmann::json::parse_error& e) {
    throw Error(where + ": not a JSON settings object: invalid JSON at byte " + std::to_string(e.byte));
  }
  if (!document.is_object()) throw Error(where + ": not a JSON settings object");
  TTargetSettings settings;
  for (const auto& [key, value] : document.items()) {
    const std::string field = AsciiLowered(key);
    if (const std::optional<bool> number = IsNumberKey(field)) {
      if (*number && !value.is_number()) throw Error(where + ": \"" + key + "\" must be a number");
      if (!*number && !value.is_boolean()) throw Error(where + ": \"" + key + "\" must be true or false");
    }
    ApplyMember(settings, field, value);
  }
  return settings;
}

fs::path DefaultAppDataFolder() {
#ifdef _WIN32
  if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData != nullptr && *appData != 0) return appData;
  return {};
#else
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) return config;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
    return fs::path(home) / ".config";
  return {};
#endif
}

TSettingsStore::TSettingsStore(fs::path appDataFolder) : FAppDataFolder(std::move(appDataFolder)) {}

void TSettingsStore::Start() {
  FTargetSettings = std::make_unique<TTargetSettings>();
  const fs::path folder = FAppDataFolder / "Moraveen";
  FSettingsFileName = folder;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw CannotCreate("folder", folder, error.value());
  FSettingsFileName = folder / "Config.cfg";
  if (fs::exists(FSettingsFileName, error)) {
    LoadSettings();
    return;
  }
  CreateSettingsFile(FSettingsFileName);
  SetDefaultSettings();
}

void TSettingsStore::LoadSettings() {
  FTargetSettings.reset();
  if (auto loaded = ReadSettingsFile(FSettingsFileName)) {
    FTargetSettings = std::make_unique<TTargetSettings>(*loaded);
    return;
  }
  // An unreadable or broken file is emptied and the defaults apply, as on a first start.
  CreateSettingsFile(FSettingsFileName);
  FTargetSettings = std::make_unique<TTargetSettings>();
  SetDefaultSettings();
}

void TSettingsStore::SaveSettings() {
  if (!FTargetSettings) return;
  const std::string text = SettingsToJson(*FTargetSettings);
  SaveFileAtomically(FSettingsFileName,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void TSettingsStore::SetDefaultSettings() {
  if (!FTargetSettings) return;
  FTargetSettings->SetWidthOfCrosses(kDefaultSize);
  FTargetSettings->SetHeightOfCrosses(kDefaultSize);
  FTargetSettings->SetThreadThik(kDefaultThreadThik);
}

void TSettingsStore::CreateSettingsFile(const fs::path& fileName) {
  std::FILE* file = CreateEmpty(fileName);
  if (file == nullptr) throw CannotCreate("File", fileName, errno);
  std::fclose(file);
}

}  // namespace moraveen
