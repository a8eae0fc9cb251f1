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

    // The first entry of that full name, if its checksum is right.
    Result<std::string> readAll(const std::string& entry) override;

private:
    static void discard(zip* archive);

    std::string bytes_;
    CPtr<zip, discard> archive_;
};

} // namespace vosa::data
