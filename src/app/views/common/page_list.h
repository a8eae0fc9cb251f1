#pragma once

#include "app/views/common/header_bar.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// The scrolling part of a page, from its header bar to the bottom of the screen.
class PageList final : public widgets::Scrollable {
public:
    PageList() : Scrollable("page list", {screenWidth(), screenHeight() - HeaderBar::kHeight}) {
        setBottom(screenBottom());
        pointerStealer = true;
    }

    // Where the first row begins.
    double contentTop() const { return -height() / 2; }

    void setContentHeight(double wanted) { contentsize.height = std::max(wanted, height()); }

    // A locked list takes no touches, even after the tab has activated its page as a whole.
    void setLocked(bool locked) { locked_ = locked; }

    // A row that has scrolled under the header bar cannot be tapped through it.
    void press(Point point) override {
        if (!locked_ && hit(toRelative(point)))
            Scrollable::press(point);
    }

private:
    bool locked_ = false;
};

} // namespace vosa::app
