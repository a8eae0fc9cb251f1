#pragma once

#include "scene/focusable.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::widgets {

class Carousel;

// What a `Carousel` wraps each of its children in, and poses.
class CarouselItem final : public scene::Focusable {
public:
    CarouselItem(Carousel& carousel, std::shared_ptr<Node> wrapped);

    // Unloads the item and takes it out at once, and the later ones close the gap. A second call does nothing.
    void removeSelf() override;

    // Counted from 0, as `moveto` counts.
    int itemposition() const { return itemposition_; }

    // Its place in the list, from 1, when it was added. An item added before it leaves it, and one removed before it
    // lowers it by one.
    int index() const { return index_; }

    // From the centre, in items, as its pose was last worked out for; none before its first frame.
    std::optional<double> distance() const { return distance_; }

    const std::shared_ptr<Node> child;

    // Content to load and unload by this item's distance. The carousel does not look for it in `child` by itself.
    std::shared_ptr<LazyContent> lazy;

private:
    friend class Carousel;

    Weak<Carousel> carousel_;
    int itemposition_ = 0;
    int index_ = 0;
    std::optional<double> distance_;
};

} // namespace vosa::widgets
