#pragma once

// Writing a pattern with one format's writer and reading it back with that format's reader, and
// what a format keeps of a pattern: its points in the unit the file rounds to, its commands, its
// thread colours.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/FormatTable.h"
#include "formats/WriterTestSupport.h"
#include "formats/pes/PesWriter.h"
#include "stitches/EmbThreadPec.h"

namespace moraveen::test {

struct ReadBackFormat {
  std::string name;  // for test names
  std::string extension;
  int pesVersion = 0;  // PES only
  bool truncated = false;
  double unitsPerTenth = 1;  // PCS stores sixths of a millimetre
  bool pecThreads = false;   // the file names PEC threads, not the design's colours

  const EmbFormat& Row() const {
    for (const EmbFormat& format : EmbFormats()) {
      if (format.extension == extension) return format;
    }
    throw std::runtime_error("no format " + extension);
  }

  // Normalises the pattern for the writer first, as the output stage does.
  Bytes Write(EmbPattern& pattern) const {
    if (extension != ".pes") return Encode(*Row().create(), pattern);
    PesWriter writer(pesVersion != 0 ? pesVersion : 1, truncated);
    return Encode(writer, pattern);
  }

  std::unique_ptr<EmbPattern> Read(const Bytes& bytes) const { return Row().read(bytes, "rose" + extension); }
};

inline std::vector<ReadBackFormat> ReadBackFormats() {
  return {{"pes1", ".pes", 1, false, 1, true},  {"pes1_truncated", ".pes", 1, true, 1, true},
          {"pes6", ".pes", 6, false, 1, false}, {"pes6_truncated", ".pes", 6, true, 1, false},
          {"pec", ".pec", 0, false, 1, true},   {"pcs", ".pcs", 0, false, 0.6, false},
          {"xxx", ".xxx", 0, false, 1, false}};
}

inline Cmd CmdOf(std::int32_t code) {
  switch (code & 0xFF) {
    case STITCH:
      return Cmd::Stitch;
    case JUMP:
      return Cmd::Jump;
    case COLOR_CHANGE:
      return Cmd::ColorChange;
    case END:
      return Cmd::End;
    default:
      return Cmd::Other;
  }
}

// The points in the file's unit: `written` rounds up as the writers compute it, otherwise a read
// point, which must lie on a whole unit, is rounded to the nearest.
inline std::vector<Decoded> InFileUnits(const EmbPattern& pattern, double unitsPerTenth, bool written) {
  const auto unit = [&](double v) {
    return written ? static_cast<std::int64_t>(std::ceil(unitsPerTenth * v))
                   : std::llround(unitsPerTenth * v);
  };
  std::vector<Decoded> out;
  for (std::int32_t i = 0; i < pattern.size(); ++i)
    out.push_back({unit(pattern.getX(i)), unit(pattern.getY(i)), CmdOf(pattern.getData(i))});
  return out;
}

inline std::vector<std::uint32_t> ColorsOf(const EmbPattern& pattern) {
  std::vector<std::uint32_t> colors;
  for (const auto& thread : pattern.ThreadList) colors.push_back(thread->color & 0xFFFFFF);
  return colors;
}

// Threads read back as the format keeps them: the same colours, or, where the file names PEC
// threads, one PEC thread per thread such that equal colours share one and different colours don't.
inline ::testing::AssertionResult SameThreads(const EmbPattern& written, const EmbPattern& read,
                                              bool pecThreads) {
  const auto want = ColorsOf(written);
  const auto got = ColorsOf(read);
  if (!pecThreads) {
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "thread colours differ";
  }
  if (want.size() != got.size())
    return ::testing::AssertionFailure() << got.size() << " threads instead of " << want.size();
  std::vector<std::uint32_t> pec;
  for (const auto& thread : EmbThreadPec::getThreadSet()) pec.push_back(thread->color & 0xFFFFFF);
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::find(pec.begin(), pec.end(), got[i]) == pec.end())
      return ::testing::AssertionFailure() << "thread " << i << " is no PEC thread";
    for (std::size_t j = 0; j < i; ++j) {
      if ((want[i] == want[j]) != (got[i] == got[j]))
        return ::testing::AssertionFailure() << "threads " << j << " and " << i << " are matched differently";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace moraveen::test
