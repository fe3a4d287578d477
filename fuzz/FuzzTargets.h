#pragma once

// The code each fuzz target runs on one input. The libFuzzer programs (fuzz_*.cpp) and the normal
// test suite (which replays the seeds and every regression file) call the same functions.
//
// An input may be rejected with moraveen::Error: that is the program's own, reported outcome. Any
// other exception, a sanitizer report or a broken invariant (thrown as InvariantBroken) is a finding.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace moraveen::fuzz {

using Input = std::span<const std::uint8_t>;

class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// ReadDesignData on the bytes as a design file.
void ReadDesign(Input bytes);
// The bytes as a palette file (*.ctb).
void ReadPalette(Input bytes);
// The bytes as a symbol-set file (*.chr).
void ReadSymbolSet(Input bytes);
// The bytes as the settings file: SettingsFromText, and a saved document must read back the same.
void LoadSettings(Input bytes);
// Design bytes to an output file: the opening's core steps with a library built in memory, the
// conversion with the default settings and EncodeEmbFile. The file signature, which the reader
// never looks at, switches back stitches and cross-like stitching on and picks the format.
void ConvertDesign(Input bytes);
// The bytes as a DST file; what reads is written again and must read back to the same stitches.
void ReadDst(Input bytes);

// The bytes as a PES, PEC, PCS or XXX file, named "fuzz<extension>"; what reads is written again by
// the same format's writer and must read back to the same points, commands and thread colours.
void ReadEmbroidery(Input bytes, std::string_view extension);
// The formats of the format table that ReadEmbroidery fuzzes, each as the target
// "<extension without its dot>_reader": all but DST, which has a target of its own.
std::vector<std::string_view> EmbroideryReaderExtensions();

struct Target {
  std::string name;  // fuzz_<name> is the program, fuzz/corpus/<name> its seeds
  std::function<void(Input)> run;
};

const std::vector<Target>& Targets();

}  // namespace moraveen::fuzz
