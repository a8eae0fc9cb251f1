/*
 * Builds content from a factory and clears all of it away on unloading, ready for the next build.
 */
#include "widgets/containers/lazy_loader.h"

#include "host/log.h"

namespace vosa::widgets {

LazyLoader::LazyLoader(std::string identifier, Factory factory)
    : Node(std::move(identifier)), factory_(std::move(factory)) {}

void LazyLoader::unload_content() {
    // Goes over a copy, as `removeSelf` may change the list of children.
    for (const auto& child : Children(children()))
        child->removeSelf();
    detachChildren();
    loaded = false;
    content = nullptr;
}

std::shared_ptr<scene::Node> LazyLoader::build() const {
    if (auto built = factory_())
        return built;
    host::logError("CONTENT ERROR");
    return scene::make<Node>("EMPTY CONTENT");
}

} // namespace vosa::widgets
