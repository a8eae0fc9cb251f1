#pragma once

#include "host/filesystem.h"

#include <cstdio>

namespace vosa::host {

// An open document, used by the thread that opened it.
class FileHandle final : public File {
public:
    // Null when it cannot be opened. A new file is for its owner alone.
    static std::unique_ptr<FileHandle> open(const std::string& fullpath, OpenMode mode);

    // How many this thread has open.
    static int fileHandleCount();

    explicit FileHandle(std::FILE* stream);
    FileHandle(const FileHandle&) = delete;
    ~FileHandle() override;

    // Exactly `count` bytes, or a failure.
    Result<std::string> read(std::size_t count) override;
    Result<> write(std::string_view data) override;
    Result<std::size_t> size() override;
    Result<> close() override;
    bool isOpen() const override { return stream_ != nullptr; }

private:
    std::FILE* stream_;
};

// Writes a temporary file beside the target and renames it once all of it is on the disk.
Result<> replaceFile(const std::string& fullpath, std::string_view data);

// Adds to the end of a file, which it makes where there is none, all of the data or none of it: a disk that fills up
// midway leaves the file as it was, with no line cut short.
Result<> appendWhole(const std::string& fullpath, std::string_view data);

// Whether a write failed because its disk is full, which the user can mend, and which may mend itself.
bool isForWantOfRoom(std::string_view error);

// The whole content of a file anywhere, for a host's own files.
Result<std::string> readFile(const std::string& fullpath);

} // namespace vosa::host
