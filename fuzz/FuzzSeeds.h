#pragma once

// The seed corpus of every fuzz target: small valid files, made by the test suite's design-file
// builder and written out here, so that `make fuzz-corpus` reproduces fuzz/corpus/ byte for byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moraveen::fuzz {

struct Seed {
  std::string name;  // file name inside fuzz/corpus/<target>/
  std::vector<std::uint8_t> bytes;
};

// The seeds of one target (a name of Targets()); none for an unknown name.
std::vector<Seed> SeedsFor(std::string_view target);

}  // namespace moraveen::fuzz
