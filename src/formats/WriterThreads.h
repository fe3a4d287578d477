#pragma once

// Whether a writer may encode part of a file on a second thread (PES: the PEC section's stitch
// data) while it writes the rest. On by default, for the calling thread only: a batch that keeps
// every core busy with files of its own turns it off in its threads, as does a run asked to use
// one thread. The bytes written are the same either way.

namespace moraveen {

void SetWriterMayUseSecondThread(bool allowed);
bool WriterMayUseSecondThread();

}  // namespace moraveen
