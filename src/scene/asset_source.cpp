/*
 * Reads a named file from the innermost scope's archive, or from the app's resources when there is
 * none.
 */
#include "scene/asset_source.h"

#include "host/filesystem.h"

namespace vosa::scene {

Result<std::string> readAsset(const std::string& name) {
    if (const auto zipfile = AssetScope::zipfile())
        return zipfile->readAll(name);
    return host::resources(name).readAll();
}

} // namespace vosa::scene
