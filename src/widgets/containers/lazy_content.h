#pragma once

#include <optional>

namespace vosa::widgets {

// A second base for a child of a scroll container or carousel that holds its content only while it is near the screen.
//
//     class Row final : public scene::Node, public widgets::LazyContent { ... };
class LazyContent {
public:
    // A container calls these in every frame in which `loaded` disagrees with the distance, so they must set it.
    virtual void load_content() = 0;
    virtual void unload_content() = 0;

    // Makes ahead, while it is not loaded, the costly part of what `load_content` will add (a text's picture, say), so
    // that a row coming into a flung list's view costs its frame little. Whether there was anything to make; unloading
    // lets go of it.
    virtual bool prepare_content() { return false; }

    bool loaded = false;

    // From the centre, written by the container: layout units in a scroll container, signed screens in a carousel.
    std::optional<double> distance;

protected:
    ~LazyContent() = default;
};

// A second base for a child of a `Scrollable` that wants to know when the user can see it.
class ViewWatcher {
public:
    // Once each time it comes within half a screen's height of the centre.
    virtual void isinView() = 0;

    bool inview = false;

protected:
    ~ViewWatcher() = default;
};

} // namespace vosa::widgets
