/*
 * Reads one entry of the ads feed whatever its shape: a member that is missing or of another type
 * becomes an empty text.
 */
#include "content/ads/ad_item.h"

#include "content/packages/package_check.h"

#include <nlohmann/json.hpp>

namespace vosa::content {
namespace {

std::string textOf(const data::Json& item, const char* key) {
    const auto found = item.find(key);
    // get would throw on a number or null, so the type is tested first.
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

AdItem AdItem::of(const data::Json& item) {
    if (!item.is_object())
        return {};
    return {.name = textOf(item, "name"),
            .md5 = textOf(item, "md5"),
            .zip = textOf(item, "zip"),
            .splash = textOf(item, "splash")};
}

bool AdItem::hasDigest() const {
    return isDigest(md5);
}

} // namespace vosa::content
