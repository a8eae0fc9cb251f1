/*
 * Wraps a child for its carousel, and takes the wrapper apart before the carousel closes the gap.
 */
#include "widgets/containers/carousel_item.h"

#include "widgets/containers/carousel.h"

namespace vosa::widgets {

CarouselItem::CarouselItem(Carousel& carousel, std::shared_ptr<Node> wrapped)
    : Focusable("carousel item container"), child(add(std::move(wrapped))), carousel_(&carousel) {}

void CarouselItem::removeSelf() {
    // Cleared before anything else, so a repeated call, even from within the unloading, ends at
    // the null check.
    Carousel* carousel = std::exchange(carousel_, nullptr).get();
    if (!carousel)
        return;
    anim.stop();
    step = nullptr;
    unloadtree();
    detachChildren();
    visible = false;
    carousel->closeGap(*this);
}

} // namespace vosa::widgets
