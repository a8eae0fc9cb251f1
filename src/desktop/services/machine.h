#pragma once

#include "host/heap_info.h"
#include "host/iphone.h"

#include <optional>

// What the desktop can tell of itself where a phone would.
namespace vosa::desktop {

// From 0 to 100, or nothing on a machine that has no battery or no sound. Any thread may ask.
std::optional<int> batteryLevel();
std::optional<int> volumeLevel();

// There is one heap here, which stands for both of a phone's and may grow as far as the machine's memory.
class ProcessHeap final : public host::HeapInfo {
    host::HeapFigures measure() const override;
};

// Marks a folder with the tag that backup programs skip.
class BackupTags final : public host::iPhoneFunctions {
public:
    bool excludeDirectoryFromBackup(const std::string& fullpath, bool exclude) override;
};

} // namespace vosa::desktop
