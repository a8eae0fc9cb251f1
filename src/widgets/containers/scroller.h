#pragma once

#include "scene/focusable.h"
#include "widgets/containers/motion.h"
#include "widgets/containers/moving_node.h"

namespace vosa::widgets {

// What the scroll containers share: content that follows a drag, glides on after a fling, may be pulled a quarter of
// the view past its ends, and springs back. It does not clip.
//
// It uses its own `focus`, `focusdrag`, `defocus`, `step` and swipe hooks. `click` and `postStep` are the owner's.
class Scroller : public scene::Focusable {
public:
    // Holds what is added. Its position is the scroll offset: 0 at the start, and negative further on.
    const std::shared_ptr<MovingNode> instance;

    // The owner keeps it up to date, and no smaller than the container. An axis on which the two are equal stands
    // still.
    Size contentsize;

    double movespeed = 1;      // content travel for a unit of finger travel
    double movethreshold = 40; // the content travel at which a press becomes a drag
    double swipespeed = 0;     // how far a fling at full speed carries

    const Node& childHolder() const override { return *instance; }

protected:
    enum class Ends { springBack, snapBack, open };

    struct Rules {
        Size view;
        Range x, y; // where the content may rest
        Motion motion;
        Ends ends = Ends::springBack;
    };

    static constexpr double kLeastStep = 0.01;

    Scroller(std::string identifier, Size size);

    void insert(std::shared_ptr<Node> child, std::size_t index) override;

    virtual Rules rules() const = 0;
    virtual double flingReach(double speed) const = 0;
    virtual bool takesPointer() const = 0; // asked when a drag starts

    virtual void followFinger(Point point);
    virtual void letGo() {}
    // A frame's step. One that comes in the same instant as the last, as the frame of a worker's result may, has no
    // time to move the content in, and leaves it where it is.
    virtual void advance(double milliseconds);
    // Lands the content on its target now, within the ends.
    void finishMotion() { glide(0); }

private:
    void grab(Point point);
    bool fling(scene::Property& target, double reach) const;
    // A motion of no time lands on the target at once.
    void glide(double milliseconds);
    void keepTargetInRange(const Rules& rules, double milliseconds);
};

} // namespace vosa::widgets
