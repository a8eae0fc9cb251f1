#pragma once

#include <cstdint>

namespace vosa::host {

// In bytes.
struct HeapFigures {
    std::int32_t nativeHeapAllocated = 0;
    std::int32_t nativeHeapSize = 0;
    std::int32_t dalvikHeapAllocated = 0;
    std::int32_t dalvikHeapSize = 0;
    std::int32_t dalvikHeapMaximumSize = 0;
};

// How much memory the process uses and may use.
class HeapInfo {
public:
    virtual ~HeapInfo() = default;

    // All 0 on iOS.
    HeapFigures getInfo() const;

private:
    virtual HeapFigures measure() const = 0;
};

// All five figures on one line, before or after work that takes a lot of memory.
void logHeapFigures();

} // namespace vosa::host
