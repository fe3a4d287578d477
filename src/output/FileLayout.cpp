#include "output/FileLayout.h"

#include <utility>

#include "common/AsciiText.h"
#include "common/ByteOrder.h"

namespace moraveen {
namespace {

constexpr std::size_t PecHeaderSize = 512;  // from the "LA:" label to the stitch block
constexpr std::size_t PecBlockHeaderSize = 20;
constexpr std::size_t PecIconSize = 228;
constexpr std::size_t DstHeaderSize = 512;
constexpr std::size_t DstRecordSize = 3;
constexpr std::size_t PcsRecordSize = 9;
constexpr std::size_t PcsNameSize = 12 + 2;  // the name and the two bytes after it
constexpr std::size_t XxxStitchStart = 0x100;

// Lays regions end to end from the start of the file. Once a region would run past the end, the
// rest of the bytes becomes one region and nothing more is added.
class Layout {
 public:
  explicit Layout(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Stopped() const { return stopped_; }
  std::size_t At() const { return at_; }
  std::size_t Size() const { return bytes_.size(); }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  void Add(std::string name, std::size_t size, bool stitches = false, std::size_t recordSize = 0) {
    if (stopped_) return;
    if (size > bytes_.size() - at_) {
      Rest();
      return;
    }
    regions_.push_back({std::move(name), at_, at_ + size, stitches, recordSize});
    at_ += size;
  }
  void AddUpTo(std::string name, std::size_t end, bool stitches = false, std::size_t recordSize = 0) {
    if (end < at_) {
      Rest();
      return;
    }
    Add(std::move(name), end - at_, stitches, recordSize);
  }
  // What follows what the format describes.
  void Trailing(const std::string& name) {
    if (!stopped_ && at_ < bytes_.size()) Add(name, bytes_.size() - at_);
  }
  void Rest() {
    if (stopped_) return;
    if (at_ < bytes_.size()) regions_.push_back({"the rest of the file", at_, bytes_.size()});
    at_ = bytes_.size();
    stopped_ = true;
  }
  std::vector<FileRegion> Take() {
    Rest();
    return std::move(regions_);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::vector<FileRegion> regions_;
  std::size_t at_ = 0;
  bool stopped_ = false;
};

// The PEC section from its "LA:" label on; `prefix` names the section inside a PES file.
void PecSection(Layout& layout, const std::string& prefix) {
  layout.Add(prefix + "header: label", 20);
  layout.Add(prefix + "header: fields before the thread list", 28);
  layout.Add(prefix + "header: thread list", PecHeaderSize - 48);
  const std::size_t block = layout.At();
  layout.Add(prefix + "stitch block: fields", 2);
  if (layout.Stopped() || layout.Size() - layout.At() < 3) return layout.Rest();
  const std::size_t length = LoadLE(layout.Bytes().data() + layout.At(), 3);
  layout.Add(prefix + "stitch block: length", 3);
  layout.Add(prefix + "stitch block: width, height and origin", PecBlockHeaderSize - 5);
  if (length < PecBlockHeaderSize) return layout.Rest();
  layout.AddUpTo(prefix + "stitch data", block + length, true);
  for (int icon = 0; !layout.Stopped() && layout.Size() - layout.At() >= PecIconSize; ++icon) {
    layout.Add(prefix + (icon == 0 ? "thumbnail of the whole design" : "thumbnail " + std::to_string(icon)),
               PecIconSize);
  }
  layout.Trailing(prefix + "after the thumbnails");
}

void Pec(Layout& layout) {
  layout.Add("signature", 8);
  PecSection(layout, "");
}

void Pes(Layout& layout) {
  layout.Add("signature", 8);
  if (layout.Size() < 12) return layout.Rest();
  const std::size_t section = LoadLE(layout.Bytes().data() + 8, 4);
  layout.Add("PEC section offset", 4);
  layout.AddUpTo("PES part", section);
  PecSection(layout, "PEC section: ");
}

void Dst(Layout& layout) {
  // Each field is a label, its value and a carriage return.
  static constexpr std::pair<const char*, std::size_t> fields[] = {{"LA (label)", 20},
                                                                   {"ST (record count)", 11},
                                                                   {"CO (colour changes)", 7},
                                                                   {"+X (extent right)", 9},
                                                                   {"-X (extent left)", 9},
                                                                   {"+Y (extent up)", 9},
                                                                   {"-Y (extent down)", 9},
                                                                   {"AX (last position x)", 10},
                                                                   {"AY (last position y)", 10},
                                                                   {"MX", 10},
                                                                   {"MY", 10},
                                                                   {"PD", 10}};
  for (const auto& [name, size] : fields) layout.Add(std::string("header field ") + name, size);
  layout.AddUpTo("header padding", DstHeaderSize);
  // The records up to and including the end record.
  std::size_t end = layout.At();
  const auto bytes = layout.Bytes();
  while (end + DstRecordSize <= bytes.size() &&
         !(bytes[end] == 0x00 && bytes[end + 1] == 0x00 && bytes[end + 2] == 0xF3)) {
    end += DstRecordSize;
  }
  if (end + DstRecordSize > bytes.size()) return layout.Rest();
  layout.AddUpTo("stitch records", end + DstRecordSize, true, DstRecordSize);
  layout.Trailing("after the end record");
}

void Pcs(Layout& layout) {
  layout.Add("header: version and hoop", 2);
  layout.Add("header: colour slot count", 2);
  for (int slot = 1; slot <= 16; ++slot) layout.Add("colour slot " + std::to_string(slot), 4);
  layout.Add("header: record count", 2);
  if (layout.Stopped() || layout.Size() < layout.At() + PcsNameSize) return layout.Rest();
  layout.AddUpTo("stitch records", layout.Size() - PcsNameSize, true, PcsRecordSize);
  layout.Add("name", PcsNameSize);
}

void Xxx(Layout& layout) {
  static constexpr std::pair<const char*, std::size_t> fields[] = {{"header bytes 0x00-0x16", 23},
                                                                   {"header: point count", 4},
                                                                   {"header bytes 0x1B-0x26", 12},
                                                                   {"header: thread count", 4},
                                                                   {"header bytes 0x2B-0x2C", 2},
                                                                   {"header: width", 2},
                                                                   {"header: height", 2},
                                                                   {"header: last point", 4},
                                                                   {"header: left and bottom edges", 4},
                                                                   {"header bytes 0x39-0xFB", 195},
                                                                   {"header: end of the stitch data", 4}};
  for (const auto& [name, size] : fields) layout.Add(name, size);
  if (layout.Stopped() || layout.At() != XxxStitchStart) return layout.Rest();
  const std::size_t end = LoadLE(layout.Bytes().data() + XxxStitchStart - 4, 4);
  layout.AddUpTo("stitch data", end, true);
  layout.Trailing("thread table");
}

}  // namespace

std::vector<FileRegion> FileLayoutOf(std::string_view asked, std::span<const std::uint8_t> bytes) {
  const std::string extension = AsciiLowered(std::string(asked));
  Layout layout(bytes);
  if (extension == ".pec")
    Pec(layout);
  else if (extension == ".pes")
    Pes(layout);
  else if (extension == ".dst")
    Dst(layout);
  else if (extension == ".pcs")
    Pcs(layout);
  else if (extension == ".xxx")
    Xxx(layout);
  return layout.Take();
}

}  // namespace moraveen
