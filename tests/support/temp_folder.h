#pragma once

#include <filesystem>
#include <string>

namespace vosa::test {

// A new, empty folder that goes with this object.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Makes the folders on the way, and gives the file's path.
    std::filesystem::path write(const std::string& name, std::string_view content) const;

    // Empty for a file that is not there.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

} // namespace vosa::test
