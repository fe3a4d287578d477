/*
 * Opens a path as an embroidery file when EmbroideryFormatOf names a format, otherwise as a design
 * in the session; only refused content is reworded into one Error.
 */
#include "input/OpenInput.h"

#include "common/Error.h"
#include "open/OpenDesign.h"

namespace moraveen {

InputDocument OpenInput(const std::string& path, DesignSession& designs, const std::string& folder) {
  InputDocument input;
  try {
    if (const EmbFormat* format = EmbroideryFormatOf(path)) {
      input.embroidery = ReadEmbroideryFile(path, *format);
    } else {
      designs.OpenDesignFile(path, folder);
    }
  } catch (const UnreadableContent& refused) {
    throw Error(refused.File() + " is not a design or embroidery file: " + refused.Detail());
  }
  return input;
}

}  // namespace moraveen
