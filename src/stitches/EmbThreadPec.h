#pragma once

// The fixed thread set of the PEC format.

#include <memory>
#include <vector>

#include "stitches/EmbThread.h"

namespace moraveen {

class EmbThreadPec : public EmbThread {
 public:
  using EmbThread::EmbThread;
  explicit EmbThreadPec(const EmbThread& thread) : EmbThread(thread) {}

  // A fresh list of the 65 PEC threads in index order (index 0 is the "Unknown" placeholder);
  // callers may blank out entries of their copy.
  static std::vector<std::shared_ptr<EmbThread>> getThreadSet();
};

}  // namespace moraveen
