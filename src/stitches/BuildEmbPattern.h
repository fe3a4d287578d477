#pragma once

// Turns a cross-stitch design into the stitches of an embroidery pattern.

#include <string>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

// Fills the new, empty `pattern` (built with the same settings) with the design's full crosses,
// colour by colour in the order of `colorList` with the colour of the first top-row cross first,
// then, when the settings ask for them, its back stitches; one thread per colour block; an END.
// The pattern is named after the design's title, else after `fileName` without folder and extension;
// `filename` keeps the target's name for formats that label a file by it.
// `sewing` may reorder each colour's cells, add lock stitches and trims; the colours, their
// order and each cell's stitches stay.
// Throws Error, before anything is added, when the settings make no sound embroidery.
void BuildEmbPattern(EmbPattern& pattern, const std::string& fileName, const xkvFile& design,
                     const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                     const SewingOptions& sewing = {});

}  // namespace moraveen
