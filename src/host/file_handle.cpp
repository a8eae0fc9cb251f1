/*
 * Reads and writes files piecemeal through a stdio stream, counted per thread from construction to
 * close, and writes whole ones through a raw descriptor. A replacement goes to a temporary name
 * and is then renamed over the target, while an addition is cut back to the old length when it
 * fails.
 */
#include "host/file_handle.h"

#include "base/scope_exit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace vosa::host {
namespace {

constexpr std::size_t kReadBufferSize = 4096;
// Begins the failures that isForWantOfRoom() recognises, so a caller that puts its own words in
// front of one hides the cause.
constexpr std::string_view kNoRoom = "There is no room on the disk for";
constexpr mode_t kOwnerOnly = 0600;

thread_local int openHandles = 0;

// Owns the descriptor from here on: it passes to the stream, or is closed when no stream can be
// made. A negative one gives null.
std::unique_ptr<FileHandle> adopt(int descriptor, const char* mode) {
    if (descriptor < 0)
        return nullptr;
    if (std::FILE* stream = fdopen(descriptor, mode))
        return std::make_unique<FileHandle>(stream);
    ::close(descriptor);
    return nullptr;
}

} // namespace

std::unique_ptr<FileHandle> FileHandle::open(const std::string& fullpath, OpenMode mode) {
    if (mode == OpenMode::read)
        return adopt(::open(fullpath.c_str(), O_RDONLY | O_CLOEXEC), "r");
    return adopt(::open(fullpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly), "w");
}

int FileHandle::fileHandleCount() {
    return openHandles;
}

FileHandle::FileHandle(std::FILE* stream) : stream_(stream) {
    ++openHandles;
}

FileHandle::~FileHandle() {
    close();
}

Result<std::string> FileHandle::read(std::size_t count) {
    if (!stream_)
        return failure("File has been closed");
    // Piece by piece, so that a count beyond the file's end reserves nothing.
    std::string bytes;
    std::array<char, kReadBufferSize> buffer;
    while (bytes.size() < count) {
        const std::size_t got = std::fread(buffer.data(), 1, std::min(count - bytes.size(), buffer.size()), stream_);
        // The end of the file counts as an error here, since fewer bytes are left than were asked
        // for.
        if (got == 0)
            return failure("Error while reading file.");
        bytes.append(buffer.data(), got);
    }
    return bytes;
}

Result<> FileHandle::write(std::string_view data) {
    if (!stream_)
        return failure("File has been closed");
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), stream_) != data.size())
        return failure("Error while writing to a file");
    return {};
}

Result<std::size_t> FileHandle::size() {
    if (!stream_)
        return failure("File has been closed");
    // The position is put back below, so asking for the size between two reads does not disturb
    // them.
    const long position = std::ftell(stream_);
    const long end = std::fseek(stream_, 0, SEEK_END) == 0 ? std::ftell(stream_) : -1;
    if (end < 0 || std::fseek(stream_, position, SEEK_SET) != 0)
        return failure("Error while reading file.");
    return end;
}

Result<> FileHandle::close() {
    if (!stream_)
        return {};
    --openHandles;
    // fclose gives up the stream even when it fails, so the pointer is cleared first and a second
    // close does nothing. Buffered writes may fail only here.
    if (std::fclose(std::exchange(stream_, nullptr)) != 0)
        return failure("Erro while closing file.");
    return {};
}

Result<> replaceFile(const std::string& fullpath, std::string_view data) {
    // In the target's own directory, so that the rename stays on one file system and swaps the
    // file in a single step.
    std::string temporary = fullpath + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOSPC || errno == EDQUOT ? failure("{} '{}'", kNoRoom, fullpath)
                                                  : failure("Could not open file: '{}'", fullpath);
    const ScopeExit removeLeftover([&] { ::unlink(temporary.c_str()); });

    int error = 0;
    // A write may take only part: of 10 bytes, 6 and then 4. A failed one gives -1, which must
    // count as 0, or the prefix to remove would wrap to a huge number.
    for (ssize_t written = 1; !data.empty() && written > 0; data.remove_prefix(std::max<ssize_t>(written, 0))) {
        written = TEMP_FAILURE_RETRY(::write(descriptor, data.data(), data.size()));
        error = written < 0 ? errno : 0;
    }
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    const bool complete = data.empty() && ::fdatasync(descriptor) == 0;
    if (data.empty() && !complete)
        error = errno;
    const bool noRoom = error == ENOSPC || error == EDQUOT;
    const bool closed = ::close(descriptor) == 0;

    if (noRoom)
        return failure("{} '{}'", kNoRoom, fullpath);
    if (complete && !closed)
        return failure("Erro while closing file.");
    if (!complete || std::rename(temporary.c_str(), fullpath.c_str()) != 0)
        return failure("Error while writing to a file");
    return {};
}

Result<> appendWhole(const std::string& fullpath, std::string_view data) {
    const int descriptor = ::open(fullpath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (descriptor < 0)
        return failure("Could not open file: '{}'", fullpath);
    const ScopeExit close([descriptor] { ::close(descriptor); });
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return failure("Could not open file: '{}'", fullpath);

    // The size taken above is where a failed append is cut back to: if 30 of 50 bytes reach a file
    // of 100, it is cut to 100 again.
    int error = 0;
    for (ssize_t written = 1; !data.empty() && written > 0; data.remove_prefix(std::max<ssize_t>(written, 0))) {
        written = TEMP_FAILURE_RETRY(::write(descriptor, data.data(), data.size()));
        error = written < 0 ? errno : 0;
    }
    if (data.empty())
        return {};
    // Nothing else writes to the file meanwhile.
    if (::ftruncate(descriptor, status.st_size) != 0)
        return failure("A line of '{}' is cut short", fullpath);
    return error == ENOSPC || error == EDQUOT ? failure("{} '{}'", kNoRoom, fullpath)
                                              : failure("Error while writing to a file");
}

bool isForWantOfRoom(std::string_view error) {
    return error.starts_with(kNoRoom);
}

Result<std::string> readFile(const std::string& fullpath) {
    const auto file = FileHandle::open(fullpath, OpenMode::read);
    if (!file)
        return failure("Could not open file: '{}'", fullpath);
    return file->size().and_then([&](std::size_t size) { return file->read(size); });
}

} // namespace vosa::host
