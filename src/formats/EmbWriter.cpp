#include "formats/EmbWriter.h"

#include <cmath>
#include <limits>

#include "common/Error.h"
#include "stitches/Interfaces.h"

namespace moraveen {

EmbWriter::EmbWriter() {
  const double unlimited = std::numeric_limits<double>::infinity();
  settings = {
      {"encode", true},
      {"max_jump", unlimited},
      {"max_stitch", unlimited},
      {"full_jump", false},
      {"writes_speeds", false},
      {"sequin_contingency", 246},
      {"thread_change_command", 5},
  };
}

void EmbWriter::SetO(const std::string& key, SettingValue value) {
  if (!settings.try_emplace(key, value).second) {
    throw Error("Writer setting \"" + key + "\" is already set");
  }
}

SettingValue EmbWriter::get(const std::string& key) const { return get(key, SettingValue(std::int32_t{1})); }

SettingValue EmbWriter::get(const std::string& key, SettingValue default_value) const {
  auto it = settings.find(key);
  return it == settings.end() ? default_value : it->second;
}

std::int32_t EmbWriter::getInt(const std::string& key, std::int32_t default_value) const {
  return toInt(get(key, default_value));
}

bool EmbWriter::getBoolean(const std::string& key, bool default_value) const {
  return toBoolean(get(key, default_value));
}

std::int32_t EmbWriter::toInt(const SettingValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  // A real number rounds half to even; one beyond the integer range has no integer form.
  const double rounded = std::nearbyint(std::get<double>(value));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw Error("Writer setting value " + std::to_string(std::get<double>(value)) +
                " is not a valid integer");
  }
  return static_cast<std::int32_t>(rounded);
}

bool EmbWriter::toBoolean(const SettingValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i != 0;
  return std::get<double>(value) != 0.0;
}

void EmbWriter::Write(const EmbPattern& pattern_, std::vector<std::uint8_t>& stream_) {
  // Offsets written into the file count from the start of the stream.
  if (!stream_.empty() || position != 0)
    throw Error("An embroidery writer writes one file into an empty stream");
  SetStream(stream_);
  pattern = &pattern_;
  try {
    Write();
  } catch (...) {
    // A refused design leaves nothing behind.
    stream_.clear();
    throw;
  }
}

void EmbWriter::Write(const EmbPattern& pattern_, ByteSink& sink) {
  if (position != 0) throw Error("An embroidery writer writes one file into an empty stream");
  SetSink(sink);
  pattern = &pattern_;
  Write();
  drain();
}

void NormalizeForWriter(EmbPattern& pattern, const Writer& writer) {
  if (writer.NeedsThreadPerBlock()) pattern.FixColorCount();
}

}  // namespace moraveen
