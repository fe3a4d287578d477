#pragma once

// The five conversion settings and their JSON store in the user's application-data folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace moraveen {

class TTargetSettings {
 public:
  float ThreadThik() const { return FThreadThik; }
  void SetThreadThik(float value) { FThreadThik = value; }
  float WidthOfCrosses() const { return FWidthofCrosses; }
  void SetWidthOfCrosses(float value) { FWidthofCrosses = value; }
  float HeightOfCrosses() const { return FHeightofCrosses; }
  void SetHeightOfCrosses(float value) { FHeightofCrosses = value; }
  bool WriteBackStitches() const { return FWriteBackStitches; }
  void SetWriteBackStitches(bool value) { FWriteBackStitches = value; }
  bool StitchLikeCross() const { return FStitchLikeCross; }
  void SetStitchLikeCross(bool value) { FStitchLikeCross = value; }

  float FThreadThik = 0;
  float FWidthofCrosses = 0;
  float FHeightofCrosses = 0;
  bool FWriteBackStitches = false;
  bool FStitchLikeCross = false;
};

// 3 x 3 mm crosses, 0.3 mm thread, rectangle fill, no back stitches.
TTargetSettings DefaultTargetSettings();

class TSettingsStore {
 public:
  explicit TSettingsStore(std::filesystem::path appDataFolder);

  // Creates the settings, the folder "Moraveen" and "Config.cfg", then loads or defaults them.
  // Throws Error, saying which folder or file could not be created and why; the window then tells
  // the user and closes.
  void Start();

  TTargetSettings* TargetSettings() { return FTargetSettings.get(); }
  const TTargetSettings* TargetSettings() const { return FTargetSettings.get(); }
  const std::filesystem::path& SettingsFileName() const { return FSettingsFileName; }
  // The folder that holds "Moraveen"; known before Start().
  const std::filesystem::path& AppDataFolder() const { return FAppDataFolder; }

  void LoadSettings();
  // Replaces the file in one step; a no-op after Release().
  void SaveSettings();
  void SetDefaultSettings();
  // Creates the file empty; throws Error when it cannot be created.
  void CreateSettingsFile(const std::filesystem::path& fileName);
  void Release() { FTargetSettings.reset(); }

 private:
  std::filesystem::path FAppDataFolder;
  std::filesystem::path FSettingsFileName;
  std::unique_ptr<TTargetSettings> FTargetSettings;
};

// $XDG_CONFIG_HOME, else $HOME/.config (%APPDATA% on Windows); empty when none is known.
std::filesystem::path DefaultAppDataFolder();

// The compact JSON document the store writes.
std::string SettingsToJson(const TTargetSettings& settings);

// Parses a settings document by the store's lenient rules; nullopt when it holds no settings object.
std::optional<TTargetSettings> SettingsFromText(const std::string& bytes);

// A settings file holds five short members; a larger file is not read.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1 << 20;

// Reads a settings file without touching it; nullopt when it is missing, not a regular file,
// larger than kMaxSettingsFileBytes or holds no settings object.
std::optional<TTargetSettings> ReadSettingsFile(const std::filesystem::path& fileName);

// Reads a settings file that the user named: it must hold one JSON object and nothing else, and
// each of the five settings it has must be a number or true/false as the setting is. Settings it
// lacks are 0 or false, as in the lenient reading. Throws Error naming the file (and the key).
TTargetSettings ReadSettingsFileStrictly(const std::filesystem::path& fileName);

}  // namespace moraveen
