#pragma once

#include "base/c_ptr.h"
#include "host/filesystem.h"
#include "scene/asset_source.h"

#include <vector>

struct zip;

namespace vosa::data {

// A zip archive, held in memory.
class Zip final : public scene::Archive {
public:
    static Result<std::shared_ptr<Zip>> open(const host::Path& path);
    static Result<std::shared_ptr<Zip>> fromBytes(std::string bytes);

    // In the archive's order. One with no entries is a failure.
    Result<std::vector<std::string>> list() const;

    Zip() = default;
    Zip(const Zip&) = delete;
    // Removes the copies.
    ~Zip() override;

    // The first entry of that full name, if its checksum is right.
    Result<std::string> readAll(const std::string& entry) override;

    // Writes the entry to the file for a reader that needs one, such as a video player, and gives the file. The same
    // entry and file are written once, and later calls give the copy. An archive makes at most a few copies of all its
    // entries together, and they are removed when it goes.
    Result<host::Path> copyEntry(const std::string& entry, const host::Path& target);

private:
    struct Copy {
        std::string entry;
        host::Path file;
        std::size_t bytes;
    };

    static void discard(zip* archive);

    std::vector<Copy> copies_;
    std::string bytes_;
    CPtr<zip, discard> archive_;
};

} // namespace vosa::data
