#include "content/files.h"

#include "base/rates.h"
#include "base/strings.h"
#include "data/files/zip.h"
#include "host/filesystem_utils.h"
#include "host/log.h"
#include "scene/asset_source.h"

#include <ranges>

namespace vosa::content {
namespace {

// The stores and the feed, the packages, the pictures, and what becomes of them while they are written or set aside.
constexpr std::string_view kOwnEndings[] = {".json", ".zip", ".jpg", ".png", ".crt"};
constexpr std::string_view kOwnFolders[] = {"certs", "host"};

bool isAppsOwn(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(asciiLower(name)).relative_path().lexically_normal();
    const std::string file = path.filename();
    return !path.has_extension() || std::ranges::count(kOwnFolders, path.begin()->string()) > 0 ||
           std::ranges::any_of(kOwnEndings, [&file](std::string_view ending) { return contains(file, ending); });
}

} // namespace

Result<std::string> readContentFile(const std::string& name) {
    if (!host::filesystem_utils::staysInside(name))
        return failure("'{}' leaves its folder", name);
    if (const host::Path document = host::documents(name); !scene::AssetScope::zipfile() && document.exists())
        return document.readAll();
    return scene::readAsset(name);
}

Result<host::Path> unpackVideo(const std::string& name) {
    if (!host::filesystem_utils::staysInside(name) || isAppsOwn(name))
        return failure("'{}' is no name for a video", name);
    const host::Path target = host::documents(name);
    const auto zipfile = std::dynamic_pointer_cast<data::Zip>(scene::AssetScope::zipfile());
    if (!zipfile)
        return target;
    const auto entries = zipfile->list().value_or(std::vector<std::string>());
    for (const std::string& entry : entries | std::views::reverse) {
        if (contains(entry, name))
            return zipfile->copyEntry(entry, target);
    }
    return target;
}

void logUnpackFailure(const std::string& reason) {
    host::log("Could not open file: {}{}", std::string_view(reason).substr(0, rates::kLongestLoggedUnpackReason),
              reason.size() > rates::kLongestLoggedUnpackReason ? "..." : "");
}

} // namespace vosa::content
