#pragma once

#include <string>
#include <string_view>

// Joining and splitting names whose pieces are separated by "/".
namespace vosa::host::filesystem_utils {

// An empty side is left out. Otherwise at most one "/" is dropped on each side of the joint.
std::string join(std::string_view path1, std::string_view path2);

struct SplitPath {
    std::string directory;
    std::string last;

    bool operator==(const SplitPath&) const = default;
};

// Cuts at the last "/". A name with none has an empty directory.
SplitPath split(std::string_view path);

// Whether the name stays below the folder that it is joined to: it has no ".." piece and no NUL.
bool staysInside(std::string_view name);

} // namespace vosa::host::filesystem_utils
