/*
 * Reads a JSON options file into an ordered object when constructed; any failure leaves an empty
 * object plus a sentence for the user. Getters treat a missing key or a wrong type as absent, and
 * setters overwrite the whole key. Save moves an unreadable file aside once, then replaces the
 * file in one step with the current values, keeping keys the program does not use.
 */
#include "settings/OptionsFile.h"

#include <algorithm>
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

// Deeper than any options the program stores; a copy of the value recurses once per level.
constexpr int kMaxDepth = 64;

// How deeply arrays and objects nest, counted without recursion before the parser sees the text.
int NestingDepth(const std::vector<std::uint8_t>& bytes) {
  // Scans without recursion; bytes inside strings are ignored and a backslash skips the next byte.
  // `{"a":[[1]]}` gives 3, and `{"]":1}` gives 1.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t c = bytes[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

struct ReadResult {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::string problem;  // empty when the file was read or is missing
};

ReadResult ReadOptions(const fs::path& fileName) {
  std::error_code ec;
  // A missing file is not a problem: the defaults apply and no problem is set. symlink_status
  // counts a dangling link as present.
  if (!fs::exists(fs::symlink_status(fileName, ec))) return {};
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(fileName, kMaxSettingsFileBytes, "options file");
  } catch (const Error& e) {
    return {.problem = e.what()};
  }
  // Checked before parsing so the parser never meets input deeper than kMaxDepth.
  if (NestingDepth(bytes) > kMaxDepth)
    return {.problem = "values nest deeper than " + std::to_string(kMaxDepth) + " levels"};
  // Parses without throwing; a parse failure yields a discarded value instead.
  auto document = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (document.is_discarded()) return {.problem = "it is not UTF-8 JSON"};
  if (!document.is_object()) return {.problem = "it is not a JSON object"};
  return {.values = std::move(document), .problem = {}};
}

// Appends to the whole name: Options.json becomes Options.json.bad.
fs::path KeptAside(const fs::path& fileName) { return fs::path(fileName).concat(".bad"); }

}  // namespace

TOptionsFile::TOptionsFile(fs::path fileName) : FFileName(std::move(fileName)) {
  ReadResult read = ReadOptions(FFileName);
  FValues = std::move(read.values);
  if (!read.problem.empty()) {
    const std::string name = PathToUtf8(FFileName.filename());
    FProblem = name + " could not be read (" + read.problem +
               "): the defaults apply, and the file is kept as " + name + ".bad";
  }
}

const nlohmann::ordered_json* TOptionsFile::Find(std::string_view key) const {
  const auto it = FValues.find(key);
  return it == FValues.end() ? nullptr : &*it;
}

std::optional<double> TOptionsFile::Number(std::string_view key) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  // NaN and infinities read as absent, like a wrong type.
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

// FKeptAside limits the move to once per object. A failed rename is fatal only if the file is
// still in place; if it is gone, writing goes ahead.
void TOptionsFile::Save() {
  if (!FProblem.empty() && !FKeptAside) {
    // The user's own file, perhaps edited by hand: kept, never silently replaced.
    std::error_code ec;
    fs::rename(FFileName, KeptAside(FFileName), ec);
    if (ec && fs::exists(fs::symlink_status(FFileName, ec)))
      throw Error("Cannot keep the unreadable \"" + PathToUtf8(FFileName) + "\" as " +
                  PathToUtf8(KeptAside(FFileName).filename()) + "; it was not replaced");
    FKeptAside = true;
  }
  // Strings the program stores are UTF-8 already; anything else is replaced rather than refused.
  const std::string text =
      FValues.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // Written atomically, so the old file stays whole if writing fails.
  SaveFileAtomically(FFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

fs::path OptionsFileName(const fs::path& appDataFolder) {
  return appDataFolder / "Moraveen" / "Options.json";
}

}  // namespace moraveen
