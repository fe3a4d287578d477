#pragma once

// Options.json: every choice beyond the five conversion settings (hoop, sewing options, recent
// files, window state). It lives beside Config.cfg so that file keeps exactly its five keys. Each
// feature reads and writes its own keys; keys this build does not know are kept when saving.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moraveen {

class TOptionsFile {
 public:
  // Reads the file leniently: a missing, unreadable or broken file (or one that is not a JSON
  // object) gives no options, and the next Save() replaces it.
  explicit TOptionsFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return FFileName; }

  // A value of the wrong type reads as absent.
  std::optional<double> Number(std::string_view key) const;
  std::optional<bool> Switch(std::string_view key) const;
  std::optional<std::string> Text(std::string_view key) const;
  std::vector<std::string> TextList(std::string_view key) const;  // strings only, others skipped

  void SetNumber(std::string_view key, double value);
  void SetSwitch(std::string_view key, bool value);
  void SetText(std::string_view key, std::string_view value);
  void SetTextList(std::string_view key, const std::vector<std::string>& values);
  void Remove(std::string_view key);

  // Replaces the file in one step (pretty-printed, UTF-8). Throws Error naming the file.
  void Save() const;

 private:
  const nlohmann::ordered_json* Find(std::string_view key) const;

  std::filesystem::path FFileName;
  nlohmann::ordered_json FValues = nlohmann::ordered_json::object();
};

// "<appData>/Moraveen/Options.json", beside the settings file.
std::filesystem::path OptionsFileName(const std::filesystem::path& appDataFolder);

}  // namespace moraveen
