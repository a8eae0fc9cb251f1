/*
 * Turns a root and a relative name into file operations. Documents are real files below the host's
 * documents path, reached by system calls and the functions of file_handle.h; resources are read
 * through the host's file system interface and refuse whatever would change them. Before an
 * operation touches the disk, the name must pass isReachable(). Opening and whole writes also go
 * through prepareToOpen(), which makes the parent directories.
 */
#include "host/filesystem.h"

#include "base/c_ptr.h"
#include "base/strings.h"
#include "host/file_handle.h"
#include "host/filesystem_utils.h"
#include "host/runtime.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vosa::host {
namespace {

using filesystem_utils::join;

// Serves only as the text that fullpath() gives for a resource. Finding and opening one goes by
// the bare filename.
constexpr std::string_view kAssetsAddress = "file:///android_asset";
constexpr mode_t kOwnerOnly = 0700;

// A resource open for reading. The handle doubles as the open state: closing drops it, and a null
// one makes reads and sizes fail.
class ResourceFile final : public File {
public:
    explicit ResourceFile(std::unique_ptr<ResourceHandle> handle) : handle_(std::move(handle)) {}

    Result<std::string> read(std::size_t count) override {
        if (!handle_)
            return failure("File has been closed");
        if (count == 0)
            return "";
        return handle_->read(count).map_error([](const auto&) { return std::string("Error while reading file"); });
    }

    Result<> write(std::string_view) override { return failure("Resources are read only files on android."); }

    Result<std::size_t> size() override {
        if (!handle_)
            return failure("File has been closed");
        return handle_->size();
    }

    Result<> close() override {
        handle_.reset();
        return {};
    }

    bool isOpen() const override { return handle_ != nullptr; }

private:
    std::unique_ptr<ResourceHandle> handle_;
};

// Returns the bare failure, which converts to whichever Result the caller gives.
auto unsupported() {
    return failure("Operation not supported");
}

// The kind of entry, or 0 when there is none. `lstat` tells of a symbolic link itself.
mode_t typeOf(const std::string& fullpath, decltype(&::stat) examine = ::stat) {
    struct stat status = {};
    return examine(fullpath.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

Result<> File::writeChunk(std::string_view data, std::size_t offset, std::size_t length) {
    // The length is compared with what is left after the offset, as a sum of the two could
    // overflow: of 10 bytes, offset 4 and length 7 fail, since 7 is more than 6. A closed file
    // skips the check so that `write` can report it as closed, and the `min` below then keeps
    // `substr` from throwing.
    if (isOpen() && (offset > data.size() || length > data.size() - offset))
        return failure("Error while writing to a file");
    return write(data.substr(std::min(offset, data.size()), length));
}

// Keeps a pointer to the host, which must outlive the path and its copies.
Path::Path(const HandOver& host, Root root, std::string filename)
    : host_(&host), root_(root), filename_(std::move(filename)) {}

std::string Path::name() const {
    return filesystem_utils::split(filename_).last;
}

std::string Path::fullpath() const {
    return join(root_ == Root::resources ? kAssetsAddress : host_->properties.documents_path, filename_);
}

// A name that leads outside its root counts as absent, as does a link whose target is missing.
bool Path::exists() const {
    if (!isReachable())
        return false;
    return root_ == Root::resources ? host_->fileSystem.resourceExists(filename_)
                                    : ::access(fullpath().c_str(), F_OK) == 0;
}

Result<bool> Path::isFile() const {
    if (root_ == Root::resources)
        return unsupported();
    return isReachable() && typeOf(fullpath()) == S_IFREG;
}

Result<bool> Path::isDir() const {
    if (root_ == Root::resources)
        return unsupported();
    return isReachable() && typeOf(fullpath()) == S_IFDIR;
}

Result<std::unique_ptr<File>> Path::open(OpenMode mode) const {
    if (root_ == Root::resources && mode != OpenMode::read)
        return failure("Resources are read only files on android.");
    // This holds for reading too: opening a missing "a/b.txt" among the documents fails, but
    // leaves the directory "a" behind.
    if (const auto prepared = prepareToOpen(); !prepared)
        return failure(prepared);

    if (root_ == Root::documents) {
        if (auto file = FileHandle::open(fullpath(), mode))
            return file;
        return failure("Could not open file: '{}'", fullpath());
    }
    // A name that leads outside gives the same failure as a missing resource.
    if (auto handle = isReachable() ? host_->fileSystem.resourceOpen(filename_) : nullptr)
        return std::make_unique<ResourceFile>(std::move(handle));
    return failure("Could not open resource: '{}'", filename_);
}

Result<std::string> Path::readAll() const {
    const auto file = open(OpenMode::read);
    if (!file)
        return failure(file);
    return (*file)->size().and_then([&](std::size_t size) { return (*file)->read(size); });
}

Result<> Path::writeAll(std::string_view data) const {
    if (root_ == Root::resources)
        return failure("Resources are read only files on android.");
    // The old content stays in place until the new one is complete, so a failed write does not
    // lose it.
    return prepareToOpen().and_then([&] { return replaceFile(fullpath(), data); });
}

Result<> Path::renameTo(const Path& target) const {
    if (root_ == Root::resources || target.root_ == Root::resources)
        return unsupported();
    // The order matters: the target's parent directories must exist before the rename. A file
    // already at the target is replaced.
    if (!isReachable() || !target.prepareToOpen() || std::rename(fullpath().c_str(), target.fullpath().c_str()) != 0)
        return failure("Error while renaming file: {}", filename_);
    return {};
}

Result<> Path::removeFile() const {
    if (root_ == Root::resources)
        return unsupported();
    if (!isReachable() || ::unlink(fullpath().c_str()) != 0)
        return failure("Error while removing file: {}", filename_);
    return {};
}

// Makes one level only, and fails when the directory is already there; createDirs() accepts that.
Result<> Path::createDir() const {
    if (root_ == Root::resources)
        return unsupported();
    if (!isReachable() || ::mkdir(fullpath().c_str(), kOwnerOnly) != 0)
        return failure("Error while creating directory: {}", filename_);
    return {};
}

Result<> Path::createDirs() const {
    if (root_ == Root::resources)
        return unsupported();
    // createDir() refuses such a name before it touches the disk, and is called just for its error
    // text.
    if (!isReachable())
        return failure("Error while creating sub-directory: '{}'", createDir().error());

    // Grows from the root by one piece at a time: "a/b/c" tries "a", "a/b" and "a/b/c".
    Path prefix = sibling("");
    for (const std::string_view piece : split(filename_, '/')) {
        prefix.filename_ = join(prefix.filename_, piece);
        // Needs no check before the dereference, as isFile() fails only for resources, which were
        // turned away above.
        if (*prefix.isFile())
            return failure("Path refers to a file: '{}'", prefix.filename_);
        if (prefix.exists())
            continue;
        // Another thread may have made it in the meantime.
        if (const auto created = prefix.createDir(); !created && !*prefix.isDir())
            return failure("Error while creating sub-directory: '{}'", created.error());
    }
    return {};
}

Result<> Path::removeDir() const {
    if (root_ == Root::resources)
        return unsupported();
    if (!isReachable() || ::rmdir(fullpath().c_str()) != 0)
        return failure("Error while removing directory: {}", filename_);
    return {};
}

Result<> Path::removeTree() const {
    if (root_ == Root::resources)
        return unsupported();
    // A name that ends in "/" or "/." would have even `lstat` follow a link.
    std::string top = fullpath();
    // Shortens "x/." to "x/" and then to "x".
    while (top.size() > 1 && (top.ends_with('/') || top.ends_with("/.")))
        top.pop_back();
    // A link to a directory is refused here, so that the directory it points to is not emptied.
    if (!isReachable() || typeOf(top, ::lstat) != S_IFDIR)
        return failure("Invalid parameter, not a directory: {}", filename_);

    // The whole list is taken before anything is removed, so the directory does not change while
    // it is being read.
    const auto entries = list();
    if (!entries)
        return failure("Error while listing directory: {}", entries.error());
    for (const Path& entry : *entries) {
        // With `lstat` a link inside the tree is removed itself, and what it points to is left
        // alone.
        const mode_t type = typeOf(entry.fullpath(), ::lstat);
        if (type == S_IFDIR) {
            if (const auto removed = entry.removeTree(); !removed)
                return failure("Error while removign sub-directory: {}", removed.error());
        } else if (type == S_IFREG || type == S_IFLNK) {
            if (const auto removed = entry.removeFile(); !removed)
                return removed;
        }
    }
    // Entries of other kinds, such as sockets, were passed over, and make this fail because the
    // directory is not empty.
    return removeDir();
}

Result<std::vector<Path>> Path::list(const std::function<bool(const Path&)>& filter) const {
    if (root_ == Root::resources)
        return unsupported();
    const CPtr<DIR, ::closedir> directory(isReachable() ? ::opendir(fullpath().c_str()) : nullptr);
    if (!directory)
        return failure("Could not list directory: {}", filename_);

    std::vector<Path> entries;
    while (const dirent* found = ::readdir(directory.get())) {
        const std::string_view name = found->d_name;
        Path entry = sibling(join(filename_, name));
        // The two special names are dropped before the filter sees them; without that,
        // removeTree() would walk into "." and "..".
        if (name != "." && name != ".." && (!filter || filter(entry)))
            entries.push_back(std::move(entry));
    }
    return entries;
}

// fullpath() does not ask this, so a new operation must do so before it uses that path.
bool Path::isReachable() const {
    return filesystem_utils::staysInside(filename_);
}

Result<> Path::prepareToOpen() const {
    if (filename_.empty() || filename_ == "/")
        return failure("Filename is empty");
    // Resources have no directories to make, and open() checks their names itself.
    if (root_ == Root::resources)
        return {};
    if (!isReachable())
        return failure("Could not open file: '{}'", fullpath());
    if (const auto created = sibling(filesystem_utils::split(filename_).directory).createDirs(); !created)
        return failure("Could not create parent directories: {}", created.error());
    return {};
}

Path documents(std::string filename) {
    return {services(), Root::documents, std::move(filename)};
}

Path resources(std::string filename) {
    return {services(), Root::resources, std::move(filename)};
}

} // namespace vosa::host
