#include "data/files/json_file.h"

#include "host/filesystem.h"
#include "host/log.h"
#include "scene/asset_source.h"

namespace vosa::data {

JsonFile JsonFile::open(std::string filename) {
    const host::Path document = host::documents(filename);
    return parse(std::move(filename),
                 !scene::AssetScope::zipfile() && document.exists() ? document.readAll() : scene::readAsset(filename));
}

JsonFile JsonFile::parse(std::string filename, const Result<std::string>& text) {
    // A store holds what the gateway sent some levels further down.
    Json json = parseJson(text.value_or(""), 2 * kDeepestNesting);
    if (json.is_discarded() || json.is_null()) {
        host::log("WARNING: opening empty json\t{}", filename);
        json = nullptr;
    }
    return {std::move(filename), std::move(json)};
}

void JsonFile::save() const {
    if (json.is_null())
        return;
    if (const auto written = host::documents(filename).writeAll(jsonText(json)); !written)
        host::logError("Could not save {}: {}", filename, written.error());
}

} // namespace vosa::data
