/*
 * Mounts a tmpfs of limited size over a folder, and uses up its space with one filler file that
 * can be removed again.
 */
#include "support/small_disk.h"

#include "base/scope_exit.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>

namespace vosa::test {
namespace {

constexpr const char* kFiller = "filler";

} // namespace

SmallDisk::SmallDisk(std::filesystem::path folder, std::size_t bytes) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = fmt::format("size={},mode=0700", bytes);
    // A failure is only noted, so that the test can skip.
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while a file on the disk is still open.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() {
    const int descriptor = ::open((folder_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    const ScopeExit close([descriptor] { ::close(descriptor); });
    const std::array<char, 4096> block{};
    // Whole blocks go quickly; the single bytes after them take what is too small for a block.
    while (::write(descriptor, block.data(), block.size()) > 0) {
    }
    while (::write(descriptor, block.data(), 1) > 0) {
    }
    // Makes sure that the writing ended for lack of space and not through another error.
    ASSERT_EQ(errno, ENOSPC);
}

void SmallDisk::free() {
    std::filesystem::remove(folder_ / kFiller);
}

} // namespace vosa::test
