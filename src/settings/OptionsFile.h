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
  // A missing file gives no options. So does one that cannot be read (too large, nested too deep,
  // not JSON, not an object): Problem() says why, and the next Save() first moves it aside to
  // "Options.json.bad" (replacing an older one) so the user's keys are never lost silently.
  explicit TOptionsFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return FFileName; }
  // Empty when the file was read or was missing; else a sentence for the user.
  const std::string& Problem() const { return FProblem; }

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
  void Save();

 private:
  const nlohmann::ordered_json* Find(std::string_view key) const;

  std::filesystem::path FFileName;
  nlohmann::ordered_json FValues = nlohmann::ordered_json::object();
  std::string FProblem;
  bool FKeptAside = false;
};

// "<appData>/Moraveen/Options.json", beside the settings file.
std::filesystem::path OptionsFileName(const std::filesystem::path& appDataFolder);

}  // namespace moraveen
