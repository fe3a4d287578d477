#pragma once

// PES files: a PES part (version 1 or 6, full or truncated) followed by a PEC section.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/pec/PecWriter.h"

namespace moraveen {

class EmbThread;

class PesWriter : public PecWriter {
 public:
  // The program writes full files of version 1.
  explicit PesWriter(std::int32_t version = 1, bool truncated = false)
      : version(version), truncated(truncated) {}
  using PecWriter::Write;

 protected:
  // A version other than 1 and 6 is an Error rather than an empty file.
  void Write() override;

 private:
  void writeFullVersion1();
  void writeTruncatedVersion1();
  void writeFullVersion6();
  void writeTruncatedVersion6();
  void writeVersion6Header(const std::vector<std::shared_ptr<EmbThread>>& threads, std::int32_t last);
  void writeThreadRecord(const EmbThread& thread);
  void writePecAppendix(const ColorLists& lists);
  void writeByteString(std::string_view text);
  // Reserves the section-offset field, runs `partBeforePec`, patches the field and writes the PEC
  // section; returns what the PEC header wrote.
  template <typename Part>
  ColorLists writeAroundPec(Part partBeforePec);

  std::int32_t version;
  bool truncated;
};

}  // namespace moraveen
