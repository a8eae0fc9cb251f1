#pragma once

#include "widgets/containers/arrival.h"
#include "widgets/containers/lazy_content.h"
#include "widgets/containers/scroller.h"

namespace vosa::widgets {

// The scroll container of the lists. Add the rows, place them as if nothing were scrolled, and set `contentsize`:
//
//     list = add<Scrollable>("shopping", Size{screenWidth(), 644});
//     list->add<Row>(item)->position.y = -644 / 2.0 + 45;
//     list->contentsize.height = std::max(644.0, rows * 90.0);
//
// The rows are `instance->children()`. In every frame each is shown or hidden by its distance from the screen's centre,
// loaded and unloaded if it is a `LazyContent`, and told that it is seen if it is a `ViewWatcher`. That takes the row's
// `step` and its `visible`: for work of its own a row uses `postStep`.
class Scrollable : public Scroller {
public:
    explicit Scrollable(std::string identifier, Size size = scene::screenSize());

    // The next frame applies the limits.
    void movetox(double offset, Arrival arrival = Arrival::eased);
    void movetoy(double offset, Arrival arrival = Arrival::eased);

    // The target's x, rounded down.
    int selected() const;

    // With `centerslots`, sends the content to the middle of a slot as wide as the screen. A release does this.
    void centeronslots();

    // Finishes all motion now, and brings the rows up to date.
    void prepare();

    // Whether a node reaches within four screens of the centre.
    bool intersectsScreen(const Node& node) const;

    scene::Easing swipefunc = scene::inQuad; // from a fling's speed to its share of `swipespeed`
    double maxspeed = 200;                   // in a frame
    double inertia = 7;
    double zeroposition = 0; // where the content's first column rests
    bool bounce = true;      // false puts the target back on an end at once
    bool enforcelimits = true;

    bool pointerStealer = false; // a drag takes the pointer, so that the row under it gets no click
    bool haxfix = true;          // false ignores drags, but not flings
    bool centerslots = false;
    double itempad = 0; // between the slots

    bool autoload = true; // false leaves loading and unloading to the owner
    double loaddistance = scene::screenHeight();
    std::optional<double> unloaddistance; // up to it, a row beyond `loaddistance` stays as it is
    double visibledistance = loaddistance;
    // A row not yet loaded within it, which the content is not carrying away from the centre, is prepared ahead, the
    // nearest first, while a frame's share of the app thread's processor time lasts (always one row at least). The
    // share is small, so that the rows that a fling turning back, or coming to rest, brings near all at once are made
    // over a few frames: a row costs a third of a millisecond or more, so that a frame makes one, which keeps up with
    // a fling, as the rows are prepared a screen ahead.
    double preparedistance = loaddistance + scene::screenHeight();
    Duration prepareBudget = 250us;

    // In every frame in which a drag holds the content well below its top.
    Callback<void()> loadMoreContent;

protected:
    void insert(std::shared_ptr<Node> child, std::size_t index) override;

    Rules rules() const override;
    double flingReach(double speed) const override { return swipefunc(0, swipespeed, speed); }
    bool takesPointer() const override;
    void followFinger(Point point) override;
    void letGo() override;
    void advance(double milliseconds) override;

    // What a child's distance means beyond its loading and its visibility.
    // `watcher` is the child as a ViewWatcher, if it is one.
    virtual void noteDistance(Node& child, ViewWatcher* watcher, double distance);

    // Looked up in every frame for a child that is no LazyContent itself: the content that it loads and unloads, by
    // default none. It is used at once, before any other child's.
    virtual LazyContent* lazyContentOf(Node& child);

    bool parentHoldsPointer() const;
    void endDrag();

private:
    struct Ahead {
        double distance;
        std::weak_ptr<Node> row;
        LazyContent* lazy;
    };

    void stepChild(Node& child, LazyContent* own, ViewWatcher* watcher);
    void loadByDistance(LazyContent& lazy, double distance) const;
    void prepareAhead();

    std::vector<Ahead> ahead_; // as far as the last frame found them

    Size screenAtCreation_ = scene::screenSize();
};

} // namespace vosa::widgets
