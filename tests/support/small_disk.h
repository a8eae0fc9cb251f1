#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace vosa::test {

// A small file system of a test's own, mounted over a folder for as long as it lasts, which the test fills and frees:
// a tmpfs, which only root may mount. A test skips where it cannot be mounted.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder, std::size_t bytes = 1 << 20);
    SmallDisk(const SmallDisk&) = delete;
    ~SmallDisk();

    bool isMounted() const { return mounted_; }

    // Leaves no byte free, and gives back what it took.
    void fill();
    void free();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

#define SKIP_WITHOUT(disk)                                                                                             \
    if (!(disk).isMounted())                                                                                           \
    GTEST_SKIP() << "A small disk of the test's own could not be mounted: that takes root"

} // namespace vosa::test
