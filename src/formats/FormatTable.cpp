#include "formats/FormatTable.h"

#include "common/FileKinds.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstWriter.h"
#include "formats/pcs/PcsReader.h"
#include "formats/pcs/PcsWriter.h"
#include "formats/pec/PecReader.h"
#include "formats/pec/PecWriter.h"
#include "formats/pes/PesReader.h"
#include "formats/pes/PesWriter.h"
#include "formats/xxx/XxxReader.h"
#include "formats/xxx/XxxWriter.h"

namespace moraveen {
namespace {

template <typename W>
std::shared_ptr<Writer> Create() {
  return std::make_shared<W>();
}

// The filters are the texts users have always seen, spacing included.
const EmbFormat Formats[] = {
    {".pes", "Brother File PES (130x180 mm) (*.pes)", "Brother", 130, 180, true, Create<PesWriter>,
     ReadPesData, kPesSignature},
    {".pec", "Brother File PEC(100x100 mm) (*.pec)", "Brother", 100, 100, true, Create<PecWriter>,
     ReadPecData, kPecSignature},
    {".pcs", "Pfaff Home File PCS(120x115 mm) (*.pcs)", "Pfaff", 120, 115, false, Create<PcsWriter>,
     ReadPcsData, "\x32\x03"},
    {".xxx", "Singer File XXX (250x450 mm) (*.xxx)", "Singer", 250, 450, true, Create<XxxWriter>, ReadXxxData,
     ""},
    // Read by nearly every commercial machine; the hoop is only a default for the fit check.
    {".dst", "Tajima File DST (200x300 mm) (*.dst)", "Tajima", 200, 300, false, Create<DstWriter>,
     ReadDstData, kDstSignature},
};

}  // namespace

std::span<const EmbFormat> EmbFormats() { return Formats; }

}  // namespace moraveen
