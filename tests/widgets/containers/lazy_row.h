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
        prepared = false; // taken into the content
        ++loads;
    }
    void unload_content() override { loaded = prepared = false; }
    bool prepare_content() override {
        if (loaded || prepared)
            return false;
        prepared = true;
        return true;
    }
    void isinView() override { ++sightings; }

    bool prepared = false;
    int loads = 0;
    int sightings = 0;
    int clicks = 0;
};

} // namespace vosa::widgets
