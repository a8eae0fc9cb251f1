#pragma once

#include "scene/focusable.h"
#include "widgets/containers/arrival.h"
#include "widgets/containers/lazy_content.h"
#include "widgets/containers/motion.h"
#include "widgets/containers/moving_node.h"
#include "widgets/containers/transition.h"

namespace vosa::widgets {

// What the carousels share. They move no node but their items: `instance` only keeps the offset, and in every frame
// each item is posed by the transition for its distance from the centre, in screens. An item is active within 0.2 of
// the centre and visible within 1. That takes the item's `step`; for work of its own it uses `postStep`.
//
// A carousel uses its own `focus`, `focusdrag`, `defocus` and `step`. `click` and `postStep` are the owner's.
class CarouselBase : public scene::Focusable {
public:
    // Puts every item back to no pose at all. Each takes the new one when it next moves.
    void setTransition(Transition transition);
    const Transition& transition() const { return transition_; }

    // Poses the items now, without waiting for a frame.
    void prepare();

    int itemCount() const { return static_cast<int>(itemcontainer->children().size()); }

    const std::shared_ptr<MovingNode> instance;
    const std::shared_ptr<ItemContainer> itemcontainer; // the items' parent

    const Node& childHolder() const override { return *itemcontainer; }

    double itemsize;  // from one item to the next; set it before adding any
    Size contentsize; // follows the items. While it is just the carousel's size, only `alwaysmove` lets them move
    bool alwaysmove = false;
    bool nevermove = false; // no drag starts
    double movespeed = 1;
    double movethreshold;
    double inertia = 5;
    double unload_distance = 1; // for lazy content

    // At every `moveto`, release and pointer reset, whether anything moved or not.
    Callback<void(int item)> carouselmoved;

protected:
    struct Defaults {
        std::string instanceIdentifier;
        double itemsize;
        double movethreshold;
        Transition transition;
    };

    CarouselBase(std::string identifier, Size size, Defaults defaults);

    void loadByDistance(LazyContent* lazy, double distance) const;

    // `posedAt` is the distance that the item's pose is for. Gives the `transition_value` that the pose set, if any.
    std::optional<double> place(Node& item, double distance, std::optional<double>& posedAt) const;

    // Eases the offset on, at half the rate once the finger is up, and keeps frames coming until a drag has settled.
    void approach(scene::Property& offset, double target, double milliseconds);

    virtual bool canMove() const = 0;
    virtual Motion motion() const = 0;

private:
    Transition transition_;
};

} // namespace vosa::widgets
