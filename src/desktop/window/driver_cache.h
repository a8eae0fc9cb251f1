#pragma once

#include <cstdint>
#include <filesystem>

namespace vosa::desktop {

// The GL driver keeps the shaders that it has compiled in a cache on the disk, a file of which it maps into memory: a
// page of that file that the disk has no room for ends the app with a bus error when the driver writes to it. So the
// cache lies in a folder of the app's own, whose files are given their whole room on the disk before the driver
// writes to them, and it is off where the disk has too little room.
class DriverCache {
public:
    static constexpr std::uintmax_t kLeastRoom = 64 << 20;

    // Before the GL context is made. A folder that the user has named for the cache is taken as it is.
    static void place(const std::filesystem::path& folder, std::uintmax_t leastRoom = kLeastRoom);

    // Once the context is made, and again after the first shaders, for the files that the driver has made meanwhile.
    static void reserve();

    static bool isOn();
};

} // namespace vosa::desktop
