// Writes the seed corpus of every fuzz target: make_fuzz_corpus <folder> (normally fuzz/corpus).

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FuzzSeeds.h"
#include "FuzzTargets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  for (const auto& target : moraveen::fuzz::Targets()) {
    const fs::path folder = fs::path(argv[1]) / target.name;
    // The folder is emptied first, so seeds that SeedsFor no longer returns do not stay in the
    // corpus.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& seed : moraveen::fuzz::SeedsFor(target.name)) {
      std::ofstream out(folder / seed.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                static_cast<std::streamsize>(seed.bytes.size()));
      // A failed open and a failed write both show up here. The program stops at the first file it
      // cannot write and exits with code 1.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).string().c_str());
        return 1;
      }
    }
  }
  return 0;
}
