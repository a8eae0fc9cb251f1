#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace vosa::test {

// The most that the process has held at once since the last `resetPeakResident`, from the kernel's own count.
inline std::size_t peakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) << 10;
    }
    return 0;
}

inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace vosa::test
