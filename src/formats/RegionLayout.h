#pragma once

// The parts of a written embroidery file by name and byte range, as each format lays them out (the
// row's layOut), so that a difference between two files can be said in the format's own words.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace moraveen {

struct FileRegion {
  std::string name;  // unique within a layout
  std::size_t start = 0;
  std::size_t end = 0;  // one past the last byte
  bool stitches = false;
  std::size_t recordSize = 0;  // of the stitch records, when they all have one size
};

// Lays regions end to end from the start of the file. Once a region would run past the end, the
// rest of the bytes becomes one region and nothing more is added.
class RegionLayout {
 public:
  explicit RegionLayout(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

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

}  // namespace moraveen
