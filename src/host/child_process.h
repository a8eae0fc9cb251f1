#pragma once

#include "base/result.h"
#include "base/time.h"

#include <functional>
#include <stop_token>
#include <string>

namespace vosa::host {

// Runs work that may crash, hang or take all memory in a process of its own, forked from the calling thread, and gives
// what the work wrote. The child is killed once it has used the processor for the time given, or the stop is
// requested, and whatever happens to it leaves this process as it was. Any thread may call it; it blocks until the
// child has gone.
//
// The child runs no other thread of this process, so its work must take no lock that another thread may hold. It
// leaves by _exit, and frees nothing.
Result<std::string> runInChild(const std::function<std::string()>& work, Milliseconds limit,
                               const std::stop_token& stop = {});

} // namespace vosa::host
