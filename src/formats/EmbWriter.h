#pragma once

// The base of every embroidery writer: the pattern being written, a map of dynamically typed
// settings with per-class defaults, the interfaces through which a caller holds a writer, and the
// one step that prepares a pattern for a writer.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "formats/WriteHelper.h"

namespace moraveen {

class EmbPattern;

using SettingValue = std::variant<bool, std::int32_t, double>;

class BaseIO {
 public:
  virtual ~BaseIO() = default;
  // Adds a setting; a key that is already present is refused with an Error and keeps its value.
  virtual void SetO(const std::string& key, SettingValue value) = 0;
  // The integer 1 when the key is absent.
  virtual SettingValue get(const std::string& key) const = 0;
  virtual SettingValue get(const std::string& key, SettingValue default_value) const = 0;
};

class Writer : public BaseIO {
 public:
  // Serialises `pattern` into `stream`, which must be empty; a writer serves one output (an Error
  // otherwise). The pattern is only read: NormalizeForWriter has prepared it. A design the format
  // cannot hold is refused with an Error and leaves `stream` empty.
  virtual void Write(const EmbPattern& pattern, std::vector<std::uint8_t>& stream) = 0;
  // The same into `sink`, as the bytes come: the file is never held whole. After a refusal the
  // sink holds part of a file, which the caller drops.
  virtual void Write(const EmbPattern& pattern, ByteSink& sink) = 0;
  // Whether the file lists a thread for every colour block of the stitch list.
  virtual bool NeedsThreadPerBlock() const = 0;
};

// Gives the pattern, once and before it is written, what `writer` needs of it: filler threads up
// to one per colour block for a format that lists them.
void NormalizeForWriter(EmbPattern& pattern, const Writer& writer);

class EmbWriter : public WriteHelper, public Writer {
 public:
  EmbWriter();

  void SetO(const std::string& key, SettingValue value) override;
  SettingValue get(const std::string& key) const override;
  SettingValue get(const std::string& key, SettingValue default_value) const override;
  std::int32_t getInt(const std::string& key, std::int32_t default_value) const;
  bool getBoolean(const std::string& key, bool default_value) const;

  void Write(const EmbPattern& pattern, std::vector<std::uint8_t>& stream) override;
  void Write(const EmbPattern& pattern, ByteSink& sink) override;

  // The ordinary conversions of dynamically typed values; an Error when a value has no such form.
  static std::int32_t toInt(const SettingValue& value);
  static bool toBoolean(const SettingValue& value);

 protected:
  // The format's serialiser, run once the pattern and stream are bound.
  virtual void Write() = 0;
  // Used by constructors to add or replace a default.
  void setDefault(const std::string& key, SettingValue value) { settings[key] = value; }

  const EmbPattern* pattern = nullptr;
  std::map<std::string, SettingValue> settings;
};

}  // namespace moraveen
