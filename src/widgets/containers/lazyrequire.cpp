/*
 * Loads content as a child and takes over its size.
 */
#include "widgets/containers/lazyrequire.h"

namespace vosa::widgets {

LazyRequire::LazyRequire(Factory factory, std::string identifier)
    : LazyLoader(std::move(identifier), std::move(factory)) {}

void LazyRequire::load_content() {
    // Set before building, so a nested call from the factory does not load twice.
    if (std::exchange(loaded, true))
        return;
    content = add(build());
    resize(content->width(), content->height());
    loadlistener();
}

} // namespace vosa::widgets
