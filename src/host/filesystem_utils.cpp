/*
 * Cuts and joins names purely as text, without asking whether anything by that name exists.
 */
#include "host/filesystem_utils.h"

#include "base/strings.h"

#include <algorithm>

namespace vosa::host::filesystem_utils {

std::string join(std::string_view path1, std::string_view path2) {
    if (path1.empty() || path2.empty())
        return std::string(path1.empty() ? path2 : path1);
    // The bool counts as 0 or 1, so "a/" and "/b" give "a/b", but "a//" and "b" give "a//b".
    path1.remove_suffix(path1.ends_with('/'));
    path2.remove_prefix(path2.starts_with('/'));
    return std::string(path1).append("/").append(path2);
}

SplitPath split(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {"", std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

bool staysInside(std::string_view name) {
    // Whole pieces are compared, so "a..b" passes and "a/../b" does not.
    return name.find('\0') == std::string_view::npos && std::ranges::count(vosa::split(name, '/'), "..") == 0;
}

} // namespace vosa::host::filesystem_utils
