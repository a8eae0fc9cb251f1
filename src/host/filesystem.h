#pragma once

#include "base/result.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vosa::host {

// An open file of either root. It closes itself.
class File {
public:
    virtual ~File() = default;

    virtual Result<std::string> read(std::size_t count) = 0;
    virtual Result<> write(std::string_view data) = 0;
    virtual Result<std::size_t> size() = 0;
    virtual Result<> close() = 0;
    virtual bool isOpen() const = 0;

    // Writes `length` bytes of the data, from byte `offset` on.
    Result<> writeChunk(std::string_view data, std::size_t offset, std::size_t length);
};

// An asset that the host has opened.
class ResourceHandle {
public:
    virtual ~ResourceHandle() = default;

    virtual std::size_t size() const = 0;

    // Up to `count` bytes.
    virtual Result<std::string> read(std::size_t count) = 0;
};

// The host's read-only assets. Any thread may use them.
class FileSystemFunctions {
public:
    virtual ~FileSystemFunctions() = default;

    // Null when it cannot be opened.
    virtual std::unique_ptr<ResourceHandle> resourceOpen(const std::string& name) const = 0;
    virtual bool resourceExists(const std::string& name) const = 0;
};

enum class Root { resources, documents };
enum class OpenMode { read, write };

struct HandOver;

// A name under one of the two roots, which it cannot leave. Making one touches no file. It is made on the app thread
// and may then be used on any.
class Path {
public:
    Path(const HandOver& host, Root root, std::string filename);

    Root root() const { return root_; }
    const std::string& filename() const { return filename_; }
    std::string name() const;
    std::string fullpath() const;

    bool exists() const;
    Result<bool> isFile() const;
    Result<bool> isDir() const;

    // Makes the missing parent folders of a document, for reading too.
    Result<std::unique_ptr<File>> open(OpenMode mode) const;
    Result<std::string> readAll() const;

    // Replaces the whole file, or else leaves the old one as it was.
    Result<> writeAll(std::string_view data) const;

    Result<> renameTo(const Path& target) const;
    Result<> removeFile() const;

    Result<> createDir() const;
    Result<> createDirs() const;
    Result<> removeDir() const;
    Result<> removeTree() const;
    Result<std::vector<Path>> list(const std::function<bool(const Path&)>& filter = {}) const;

    bool operator==(const Path& other) const { return root_ == other.root_ && filename_ == other.filename_; }
    bool operator<(const Path& other) const { return filename_ < other.filename_; }

private:
    Path sibling(std::string filename) const { return {*host_, root_, std::move(filename)}; }
    bool isReachable() const;
    Result<> prepareToOpen() const;

    const HandOver* host_;
    Root root_;
    std::string filename_;
};

// A file of the app's writable folder.
Path documents(std::string filename);

// One of the assets.
Path resources(std::string filename);

} // namespace vosa::host
