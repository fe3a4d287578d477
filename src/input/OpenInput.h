#pragma once

// The one way to open a file given to the window or a command: a design, or an embroidery file.

#include <optional>
#include <string>

#include "output/ReadEmbFile.h"

namespace moraveen {

class DesignSession;

// What was opened: an embroidery file as read, or (none) a design, now open in the caller's session.
struct InputDocument {
  std::optional<EmbroideryFile> embroidery;

  bool IsDesign() const { return !embroidery.has_value(); }
};

// Opens `path` (UTF-8) by the rule that tells designs and embroidery files apart by their content
// (EmbroideryFormatOf). A design opens in `designs` (with `folder` as the folder it was opened
// from), which keeps the design it had when the open fails; an embroidery file leaves `designs` as
// it is. Bytes that the chosen reader refuses are refused as "<file> is not a design or embroidery
// file: <what the reader found>", the file named as its reader names it; a file that cannot be
// read at all (missing, a folder, too large) keeps the reason it could not.
InputDocument OpenInput(const std::string& path, DesignSession& designs, const std::string& folder = "");

}  // namespace moraveen
