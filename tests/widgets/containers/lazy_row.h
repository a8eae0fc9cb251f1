#pragma once

#include "scene/focusable.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::widgets {

// A child that counts what its container does to it.
struct LazyRow final : scene::Focusable, LazyContent, ViewWatcher {
    explicit LazyRow(double y = 0) : Focusable("row", {480, 300}) {
        position.y = y;
        click = [this] { ++clicks; };
    }

    void load_content() override {
        loaded = true;
        ++loads;
    }
    void unload_content() override { loaded = false; }
    void isinView() override { ++sightings; }

    int loads = 0;
    int sightings = 0;
    int clicks = 0;
};

} // namespace vosa::widgets
