#pragma once

#include "scene/circle.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::widgets {

// The toggle of a shared list's item. Ticked, it shows the colour of the member who did it, and only they can untick
// it. Dimming does not disable it.
//
// The owner keeps the item: in `hasClicked` it writes the status and sets or clears who modified it, and it clears that
// too whenever it shows an item as not done.
class Tick final : public ToggleButton {
public:
    struct Member {
        std::optional<Color> color; // white when there is none
        bool isMe = false;
    };

    struct Options {
        bool done = false;
        bool allow = true;
        std::optional<Color> ownColor;
        Callback<Member()> modifiedBy; // asked whenever it matters, so it can follow a newer copy of the item
    };

    explicit Tick(Options options);

    // Shows the item as done or not, with no tap and no `hasClicked`.
    void changeStatus(bool done);

    const std::shared_ptr<scene::Circle> userColor;

private:
    bool acceptsTap(const Button& face) const override;
    void flip() override;
    void showColor(std::optional<Color> color);

    std::optional<Color> ownColor_;
    Callback<Member()> modifiedBy_;
};

} // namespace vosa::widgets
