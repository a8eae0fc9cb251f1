/*
 * Points the GL driver's shader cache at a folder by way of environment variables and reserves
 * disk space for the files in it, or turns the cache off where place cannot do so. The class holds
 * no state: the environment tells place and reserve alike which folder is in use and whether the
 * cache is on.
 */
#include "desktop/window/driver_cache.h"

#include "base/scope_exit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

// The names by which the driver reads its settings, older and newer.
constexpr const char* kFolderSettings[] = {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR"};
constexpr const char* kOffSettings[] = {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"};

fs::path folderInUse() {
    const char* folder = std::getenv(kFolderSettings[0]);
    return folder ? fs::path(folder) : fs::path();
}

bool hasRoom(const fs::path& folder, std::uintmax_t leastRoom) {
    // Counts the blocks that are free to ordinary users: 16384 blocks of 4096 bytes are just the
    // 64 MiB of kLeastRoom. The count is widened before it is multiplied, so that a large disk
    // cannot overflow it.
    struct statvfs disk = {};
    return ::statvfs(folder.c_str(), &disk) == 0 && ::access(folder.c_str(), W_OK) == 0 &&
           static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize >= leastRoom;
}

// Takes the disk's room for the whole of a file, holes and all, so that no page of it is without room later.
bool reserveFile(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const ScopeExit close([descriptor] { ::close(descriptor); });
    struct stat status = {};
    // posix_fallocate refuses a length of zero, so an empty file counts as reserved without it.
    return ::fstat(descriptor, &status) == 0 &&
           (status.st_size == 0 || ::posix_fallocate(descriptor, 0, status.st_size) == 0);
}

bool reserveAll(const fs::path& folder) {
    std::error_code error;
    bool reserved = true;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // The call stands before "&& reserved", so that one file's failure does not keep the later
        // ones from being reserved.
        if (entry->is_regular_file(error))
            reserved = reserveFile(entry->path()) && reserved;
    }
    return reserved && !error;
}

void turnOff() {
    for (const char* setting : kOffSettings)
        ::setenv(setting, "true", 1);
}

} // namespace

void DriverCache::place(const fs::path& folder, std::uintmax_t leastRoom) {
    if (!isOn())
        return;
    fs::path chosen = folderInUse();
    if (chosen.empty()) {
        chosen = folder;
        for (const char* setting : kFolderSettings)
            ::setenv(setting, chosen.c_str(), 1);
    }
    // The error can be ignored because hasRoom fails on a folder that is not there, which turns
    // the cache off.
    std::error_code ignored;
    fs::create_directories(chosen, ignored);
    if (!hasRoom(chosen, leastRoom) || !reserveAll(chosen))
        turnOff();
}

void DriverCache::reserve() {
    if (isOn() && !folderInUse().empty())
        reserveAll(folderInUse());
}

bool DriverCache::isOn() {
    // A setting that is missing, empty or "false" leaves the cache on, and any other value of
    // either name turns it off.
    for (const char* setting : kOffSettings) {
        if (const char* off = std::getenv(setting); off && std::string_view(off) != "false" && *off)
            return false;
    }
    return true;
}

} // namespace vosa::desktop
