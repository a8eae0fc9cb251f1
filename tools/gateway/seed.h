#pragma once

#include "base/time.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace vosa::gateway {

// The state that a family file stands for: its relative times ("now-90m", "now+2d", "now+2d@18:30" in local time)
// worked out, a hash made for each phone in use, and the lists that it leaves out empty. Throws if it is malformed.
nlohmann::json seedState(std::string_view familyFile, Timestamp now);

} // namespace vosa::gateway
