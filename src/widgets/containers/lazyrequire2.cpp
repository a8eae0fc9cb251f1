/*
 * Loads a screen either directly or inside a cached layer, and switches that layer between cached
 * and live drawing. The check runs before each draw, from the distance that the container last
 * wrote.
 */
#include "widgets/containers/lazyrequire2.h"

namespace vosa::widgets {
namespace {

constexpr Duration kCacheInterval = 500ms;

} // namespace

LazyRequire2::LazyRequire2(std::string source, Factory factory)
    : LazyLoader("lazyrequire2(" + source + ")", std::move(factory)), source(std::move(source)) {
    visible = false;
    preDraw = [this] { drawLiveWhileCentred(); };
}

void LazyRequire2::load_content() {
    if (content || sourcecontainer)
        return;
    if (useCache) {
        const auto cache = sourcecontainer = add<scene::FboObject>("source cache" + source);
        content = cache->add(build());
        cache->updateFbo();
        cache->updateInterval = kCacheInterval;
    } else {
        content = add(build());
    }
    loaded = true;
    loadlistener();
}

void LazyRequire2::unload_content() {
    // Only the reference goes here; the layer is a child, and the base removes it with the others.
    sourcecontainer = nullptr;
    LazyLoader::unload_content();
}

void LazyRequire2::drawLiveWhileCentred() {
    if (!sourcecontainer || !content)
        return;
    // An unset distance is not equal to 0, so it counts as off centre, as does 0.01.
    const bool centred = distance == 0.0;
    // Acts on a change only, so the hooks are not called in every draw. `allowBypass` holds back
    // the start, never the end.
    if (centred == sourcecontainer->dobypassFbo || (centred && !allowBypass))
        return;

    sourcecontainer->bypassFbo(centred);
    sourcecontainer->updateInterval = centred ? Duration::zero() : kCacheInterval;
    if (ScreenHooks* hooks = screen())
        centred ? hooks->bypassStarted() : hooks->bypassEnded();
}

} // namespace vosa::widgets
