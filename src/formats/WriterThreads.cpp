/*
 * Keeps one permission flag per thread, on until that thread turns it off, for writers to read.
 */
#include "formats/WriterThreads.h"

namespace moraveen {
namespace {

thread_local bool gMayUseSecondThread = true;

}  // namespace

void SetWriterMayUseSecondThread(bool allowed) { gMayUseSecondThread = allowed; }

bool WriterMayUseSecondThread() { return gMayUseSecondThread; }

}  // namespace moraveen
