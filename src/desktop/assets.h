#pragma once

#include "host/filesystem.h"

#include <filesystem>

namespace vosa::desktop {

// The app's assets, read from a folder. Any thread may use them.
class Assets final : public host::FileSystemFunctions {
public:
    // The asset "ca-bundle.crt" is the given file, or else the system's bundle.
    explicit Assets(std::filesystem::path folder, std::filesystem::path caBundle = {});

    std::unique_ptr<host::ResourceHandle> resourceOpen(const std::string& name) const override;
    bool resourceExists(const std::string& name) const override;

    // Where the asset is, or would be.
    std::filesystem::path locate(const std::string& name) const;
    const std::filesystem::path& caBundle() const { return caBundle_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path caBundle_;
};

} // namespace vosa::desktop
