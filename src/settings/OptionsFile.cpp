#include "settings/OptionsFile.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "settings/uTargetCore.h"

namespace moraveen {

namespace {

namespace fs = std::filesystem;

nlohmann::ordered_json ReadOptions(const fs::path& fileName) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(fileName, kMaxSettingsFileBytes, "options file");
  } catch (const Error&) {
    return nlohmann::ordered_json::object();
  }
  auto document = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return nlohmann::ordered_json::object();
  return document;
}

}  // namespace

TOptionsFile::TOptionsFile(fs::path fileName)
    : FFileName(std::move(fileName)), FValues(ReadOptions(FFileName)) {}

const nlohmann::ordered_json* TOptionsFile::Find(std::string_view key) const {
  const auto it = FValues.find(key);
  return it == FValues.end() ? nullptr : &*it;
}

std::optional<double> TOptionsFile::Number(std::string_view key) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<bool> TOptionsFile::Switch(std::string_view key) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::string> TOptionsFile::Text(std::string_view key) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::vector<std::string> TOptionsFile::TextList(std::string_view key) const {
  std::vector<std::string> out;
  const auto* value = Find(key);
  if (value == nullptr || !value->is_array()) return out;
  for (const auto& item : *value) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

void TOptionsFile::SetNumber(std::string_view key, double value) { FValues[std::string(key)] = value; }

void TOptionsFile::SetSwitch(std::string_view key, bool value) { FValues[std::string(key)] = value; }

void TOptionsFile::SetText(std::string_view key, std::string_view value) {
  FValues[std::string(key)] = std::string(value);
}

void TOptionsFile::SetTextList(std::string_view key, const std::vector<std::string>& values) {
  FValues[std::string(key)] = values;
}

void TOptionsFile::Remove(std::string_view key) { FValues.erase(std::string(key)); }

void TOptionsFile::Save() const {
  // Strings the program stores are UTF-8 already; anything else is replaced rather than refused.
  const std::string text =
      FValues.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  SaveFileAtomically(FFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

fs::path OptionsFileName(const fs::path& appDataFolder) {
  return appDataFolder / "Moraveen" / "Options.json";
}

}  // namespace moraveen
