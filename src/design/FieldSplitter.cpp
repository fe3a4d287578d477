/*
 * Walks the line once with one cursor, taking either a quoted or a bare field, then skipping
 * blanks and at most one comma before the next field.
 */
#include "design/FieldSplitter.h"

namespace moraveen {
namespace {

bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x01 && u <= 0x20;
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  const std::size_t n = line.size();
  auto skipBlanks = [&] {
    while (pos < n && IsBlank(line[pos])) ++pos;
  };

  skipBlanks();
  while (pos < n) {
    if (line[pos] == '"') {
      std::string field;
      ++pos;
      while (pos < n) {
        if (line[pos] == '"') {
          if (pos + 1 < n && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field += line[pos++];
      }
      fields.push_back(std::move(field));
    } else {
      // A comma right after another comma gives an empty field here, so "a,,b" yields a, an empty
      // field and b.
      const std::size_t start = pos;
      while (pos < n && line[pos] != ',' && !IsBlank(line[pos])) ++pos;
      fields.emplace_back(line.substr(start, pos - start));
    }
    skipBlanks();
    if (pos < n && line[pos] == ',') {
      // Only a comma that is the very last byte adds this field: "a," gives two fields but "a, "
      // gives one.
      if (pos == n - 1) fields.emplace_back();
      ++pos;
      skipBlanks();
    }
  }
  return fields;
}

}  // namespace moraveen
