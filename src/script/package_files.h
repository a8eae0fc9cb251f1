#pragma once

#include "scene/asset_source.h"

struct lua_State;

namespace vosa::script {

// Where a package's scripts read their files from. While its constructor runs that is whatever loader built it, and
// `zipfile` shows it. Its callbacks run long after, when no archive is current: they still read from the package's own
// archive, and from nowhere else, so that no callback can read the app's stores; `zipfile` is nil then, as it is
// outside every constructor. App thread only.
class PackageFiles {
public:
    // Makes the archive the source of the state's files whenever C++ calls into it with no archive current.
    static void keep(lua_State* state, std::shared_ptr<scene::Archive> archive);

    // Around a package constructor.
    class [[nodiscard]] Constructing {
    public:
        Constructing() { ++depth_; }
        Constructing(const Constructing&) = delete;
        ~Constructing() { --depth_; }
    };

    // The archive that `zipfile` shows: the current one while a constructor runs, else none.
    static std::shared_ptr<scene::Archive> zipfile() { return depth_ > 0 ? scene::AssetScope::zipfile() : nullptr; }

private:
    static inline int depth_ = 0;
};

} // namespace vosa::script
