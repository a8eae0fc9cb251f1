#pragma once

#include "app/common.h"
#include "scene/focusable.h"

namespace vosa::app {

// The face of a row that a finger pulls to the left, which brings a box of actions in from beyond the screen's right
// edge. Let go, it settles open or shut, whichever is nearer. It draws nothing itself:
//
//     face_ = add<SlidingRow>(SlidingRow::Options{.height = 90, .boxWidth = 130});
//     face_->add<scene::Rectangle>(Size{screenWidth(), 90}, color);
//     face_->box->add<widgets::Button>("icons/del.png")->click = guarded([this] { remove(); });
//
// It uses its own `focus`, `focusdrag`, `defocus` and `postActivate`. `click` is the owner's.
class SlidingRow final : public scene::Focusable {
public:
    enum class Follow {
        exactly,  // a finger that has gone past a stop must come back to it
        slipping, // the hold slips at a stop, so that a drag back starts at once
        lagging,  // each move covers most of the way to the finger
    };

    struct Options {
        double height = 90;
        double boxWidth = 130;
        double extraWidth = 0; // of the area that can be grabbed, beyond the screen's
        Follow follow = Follow::exactly;
    };

    explicit SlidingRow(const Options& options);

    bool isOpen() const { return open_; }

    // At once.
    void shut();

    const std::shared_ptr<Node> box; // active only while the row is open, whoever activates the row

    Callback<bool()> locked; // while it gives true, the row ignores the finger

private:
    void followFinger(double fingerX);
    void settle();
    void setOpen(bool open);

    Follow follow_;
    double hold_ = 0; // where the finger has the row, from its centre
    bool open_ = false;
};

} // namespace vosa::app
