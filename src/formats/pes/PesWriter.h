#pragma once

// PES files: a PES part (version 1 or 6, full or truncated) followed by a PEC section.
// "pes version" (1 or 6, default 1) and "truncated" (default false) choose the variant.

#include <memory>
#include <string_view>
#include <vector>

#include "formats/pec/PecWriter.h"

namespace moraveen {

class EmbThread;

class PesWriter : public PecWriter {
 public:
  using PecWriter::Write;

 protected:
  // An unsupported "pes version" is an Error rather than an empty file.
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
};

}  // namespace moraveen
