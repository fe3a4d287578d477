#pragma once

// A shipped sample, opened with the sample library and converted with the default settings for
// one output file name.

#include <filesystem>
#include <memory>
#include <string>

#include "open/OpenDesign.h"
#include "settings/uTargetCore.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"

namespace moraveen::test {

inline std::unique_ptr<EmbPattern> SamplePattern(const std::string& name, const std::string& extension) {
  const std::filesystem::path samples = std::filesystem::path(MORAVEEN_SOURCE_DIR) / "samples";
  DesignSession session({samples / "library" / "Palettes", samples / "library" / "Characters"}, nullptr,
                        {});
  session.OpenDesignFile((samples / (name + ".xkv")).string(), "");
  const TTargetSettings settings = DefaultTargetSettings();
  auto pattern = std::make_unique<EmbPattern>();
  BuildEmbPattern(*pattern, "out/" + name + extension, *session.CurrentDesignFile(),
                  *session.ColorSymbolList(), settings);
  return pattern;
}

}  // namespace moraveen::test
