/*
 * Holds the table of written formats, built once on first call, so the returned span stays valid
 * for the whole run.
 */
#include "formats/FormatTable.h"

#include "formats/dst/DstFormat.h"
#include "formats/pcs/PcsFormat.h"
#include "formats/pec/PecFormat.h"
#include "formats/pes/PesFormat.h"
#include "formats/xxx/XxxFormat.h"

namespace moraveen {

std::span<const EmbFormat> EmbFormats() {
  static const EmbFormat formats[] = {PesFormat(), PecFormat(), PcsFormat(), XxxFormat(), DstFormat()};
  return formats;
}

}  // namespace moraveen
