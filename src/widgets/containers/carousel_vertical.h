#pragma once

#include "widgets/containers/carousel_base.h"

namespace vosa::widgets {

class CarouselVertical;

// A second base for an `openitem` that can have something open inside itself.
class ZoomHost {
public:
    // Its own zoom carousel, or null while it has none.
    virtual const CarouselVertical* zoomCarousel() const = 0;

protected:
    ~ZoomHost() = default;
};

// Pages through its children with a vertical drag, which takes the pointer, and settles on the nearest; a fling adds
// nothing. Its offset is in layout units: `instance->position.y` is -2 × `itemsize` while item 2, the third, is
// centred. Items are counted from 0 in the order of adding, also for `carouselmoved`.
//
// An item's distance is in screen heights whatever `itemsize` is. An item may be a `LazyContent`, and a
// `TransitionItem`.
class CarouselVertical : public CarouselBase {
public:
    explicit CarouselVertical(std::string identifier, Size size = scene::screenSize());

    void moveto(int index, Arrival arrival = Arrival::eased);

    // The item nearest to the target.
    int selected() const;

    std::optional<Point> pressStarted; // the last press, from the centre

    // What the owner has opened. While that is a `ZoomHost` with something open of its own, no drag starts here.
    Weak<scene::Node> openitem;

    Callback<void()> stolePointers; // a drag has started

    // Tells the owner of an item the fields that it would read on the item itself: its `itemposition` as it is added,
    // and each `transition_value` that the transition gives it. A `TransitionItem` keeps the latter itself too.
    Callback<void(Node& item, const char* field, double value)> itemField;

protected:
    void insert(std::shared_ptr<Node> child, std::size_t index) override;
    bool canMove() const override { return alwaysmove || contentsize.height != size.height; }

    // Asked once, as a child is added: the content that it loads and unloads, by default the child itself if it is a
    // LazyContent. It must live as long as the carousel.
    virtual LazyContent* lazyContentOf(Node& child) { return dynamic_cast<LazyContent*>(&child); }
    Motion motion() const override;

    // `shift` is added to the point, and to the offset at which a moving carousel is caught.
    void grab(Point point, double shift = 0);

    // False if the drag may not start.
    virtual bool claimGesture();

    // False if the offset is to stand still in this frame.
    virtual bool keepTargetInRange(double milliseconds);

    virtual double distanceOf(double itemposition) const;

    // The offsets from the last item's to the first's.
    Range range() const { return {itemsize - contentsize.height, 0}; }

private:
    bool openItemIsZoomed() const;
    void followFinger(Point point);
    void advance(double milliseconds);
};

} // namespace vosa::widgets
