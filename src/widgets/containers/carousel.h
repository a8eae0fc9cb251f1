#pragma once

#include "widgets/containers/carousel_base.h"
#include "widgets/containers/carousel_item.h"

namespace vosa::widgets {

// A row of items that is paged through with a finger, and settles on the nearest one. Its offset is counted in items:
// `instance->position.x` is -2 while slot 2, the third item, is centred. A drag takes the pointer, unless another node
// has it.
//
// `itemcontainer` eases towards its own `targetposition.x`, in layout units, for an owner to shift the whole row with.
class Carousel : public CarouselBase {
public:
    explicit Carousel(std::string identifier, Size size = scene::screenSize());

    // These give the item that the child is wrapped in. Slots are counted from 0, and later items move one on.
    std::shared_ptr<CarouselItem> add(std::shared_ptr<Node> child) { return addAt(kOnTop, std::move(child)); }
    std::shared_ptr<CarouselItem> addAt(std::size_t slot, std::shared_ptr<Node> child);

    // Counted from 1. Null outside the row.
    std::shared_ptr<CarouselItem> getItem(int number) const;
    std::vector<std::shared_ptr<CarouselItem>> items() const;

    void moveto(int slot, Arrival arrival = Arrival::eased);

    // What `carouselmoved` was last told. Mind that `moveto` reports its slot, from 0, and a release the nearest item's
    // number, from 1.
    int selected() const { return selecteditem_; }

    double swipespeed = scene::screenWidth(); // a fling at full speed carries one item for each screen's width of it
    scene::Easing swipefunc = scene::outQuad;
    bool wrap = false;              // the first item follows the last
    bool bounceOnWrap = false;      // the row can be pulled twice as far past its ends
    bool moveToSelectedItem = true; // false leaves the row where it is let go

protected:
    void insert(std::shared_ptr<Node> child, std::size_t index) override { addAt(index, std::move(child)); }
    bool canMove() const override { return alwaysmove || contentsize.width != size.width; }
    Motion motion() const override;

private:
    friend class CarouselItem;

    void closeGap(const CarouselItem& removed);
    void renumber();

    double travel(Point point) const;
    void grab(Point point);
    void followFinger(Point point);
    void letGo();
    bool fling(double direction, double speed);
    void select(int item);

    void advance(double milliseconds);
    void wrapAround();
    double distanceOf(int slot) const;
    void stepItem(CarouselItem& item) const;
    void drawNeighbouringLaps() const;

    int selecteditem_ = 1;
};

} // namespace vosa::widgets
