#pragma once

#include <cstdlib>
#include <string_view>

namespace vosa::test {

// `./test` runs these briefly. With VOSA_ENDURANCE=long in the environment they run as long as a release deserves:
//
//     VOSA_ENDURANCE=long ctest --preset asan -L endurance
inline bool longRun() {
    const char* length = std::getenv("VOSA_ENDURANCE");
    return length && std::string_view(length) == "long";
}

} // namespace vosa::test
