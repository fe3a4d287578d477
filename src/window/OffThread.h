#pragma once

// Long commands (Convert, Split) run their work on a thread of their own while the window's event
// loop goes on: it repaints and answers the user throughout, and the command still reads as one
// sequence of steps.

#include <functional>

namespace moraveen {

// Runs `work` on a thread of its own and returns when it is done, the window's events handled
// meanwhile; an exception it throws is thrown here. `work` must not touch widgets, and what it reads
// must not change meanwhile (give it copies).
void RunOffThread(const std::function<void()>& work);

}  // namespace moraveen
