#pragma once

#include "base/result.h"
#include "host/hand_over.h"

namespace vosa::app {

// Starts what a host is to run, which then lives as long as the result is held. Why a start failed is logged, unless
// the program had silenced its log by then.
//
//     main               the app
//     main2              the app with its older start-up
//     main__             a test of the web view
//     mainapplication    the smallest sample of a scene
Result<std::shared_ptr<void>> startProgram(std::string_view name, const host::HandOver& handOver);

} // namespace vosa::app
