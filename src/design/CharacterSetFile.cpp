#include "design/CharacterSetFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/TextCodec.h"
#include "design/FieldSplitter.h"
#include "design/LibraryFolders.h"
#include "design/LibraryText.h"
#include "design/TStitch.h"

namespace moraveen {
namespace {

constexpr std::size_t kFirstCodeLine = 3;

// Codes 128..159 name bytes of the 8-bit code page (128 is the euro sign); every other code is
// the character itself.
char16_t SymbolForCode(std::int32_t code) {
  if (code >= 128 && code <= 159) return CodePageToUnicode(static_cast<std::uint8_t>(code));
  return static_cast<char16_t>(code);
}

// The first of "Name", "Name (1)", "Name (2)", ... that the library lacks. Names are only added
// between two clears, so the first free number of a name never goes down: each search starts
// where the last one for that name ended, and many sets of one name load in linear time.
std::string UniqueName(TStitch& document, const std::string& name) {
  if (!document.characters.contains(name)) return name;
  int& k = document.characterNameSuffixes[name];
  for (k = std::max(k, 1);; ++k) {
    std::string candidate = name + " (" + std::to_string(k) + ")";
    if (!document.characters.contains(candidate)) return candidate;
  }
}

}  // namespace

void LoadCharacterSets(TStitch& document, const std::filesystem::path& folder) {
  document.CharactersPath = folder;
  document.characters.clear();
  document.characterNameSuffixes.clear();
  for (const auto& file : ListLibraryFiles(folder, ".chr")) LoadCharacterSetFile(document, file);
}

void LoadCharacterSetFile(TStitch& document, const std::filesystem::path& file) {
  LoadCharacterSetLines(document, ReadTextLines(file), PathToUtf8(file));
}

void LoadCharacterSetLines(TStitch& document, const std::vector<std::string>& lines,
                           const std::string& fileName) {
  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };

  TCharacterInfo info;
  info.fileName = fileName;
  info.Name = line(0);
  info.altName = line(1);
  const std::vector<std::string> font = SplitFields(line(2));
  if (!font.empty()) info.fontName = font[0];
  // Nothing reads style and character set; a missing or odd field gives 0.
  if (font.size() > 1) info.fontStyle = ParseInt32(font[1]).value_or(0);
  if (font.size() > 2) info.fontCharset = ParseInt32(font[2]).value_or(0);

  for (std::size_t i = kFirstCodeLine; i < lines.size(); ++i) {
    const std::int32_t code = StrToInt(lines[i], LineOf(fileName, i));
    if (code < 0 || code > 0xFFFF) {
      throw Error(LineOf(fileName, i) + ": character code " + std::to_string(code) + " is outside 0..65535");
    }
    info.characters += SymbolForCode(code);
  }

  std::string name = UniqueName(document, info.Name);
  info.Name = name;
  document.characters.emplace(std::move(name), std::move(info));
}

}  // namespace moraveen
