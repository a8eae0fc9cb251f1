/*
 * Fades a panel in or out on a click, and can slide the siblings after it by the same amount in
 * the same time. The panel's visibility tells which way the next click goes.
 */
#include "widgets/containers/dropdown.h"

namespace vosa::widgets {

Dropdown::Dropdown(std::shared_ptr<scene::Focusable> mainbutton, std::shared_ptr<Node> panel,
                   const DropdownOptions& options)
    : Node("dropdown", {mainbutton->width(), mainbutton->height()}), closeHeight(mainbutton->height()),
      openHeight(closeHeight + panel->height()), panel_(std::move(panel)), options_(options) {
    add(std::move(mainbutton))->click = guarded([this] { toggle(); });
    add(panel_);
    // Puts the panel right under the button: heights of 40 and 100 give 140 / 2 = 70, which is 20
    // + 50.
    panel_->position.y = openHeight / 2;
    panel_->alpha = 0;
    panel_->visible = panel_->active = false;
}

void Dropdown::toggle() {
    // The siblings shift from where they stand, so a click during a fold would leave them out of
    // place.
    if (moving_ || !panel_->anim.isIdle())
        return;
    const bool opening = !panel_->visible;
    if (options_.useautomove)
        pushLaterSiblings((opening ? 1 : -1) * (panel_->height() + options_.openpad));

    moving_ = true;
    // Shown while closing too, or the fade could not be seen.
    panel_->visible = panel_->active = true;
    const auto finished = guarded([this, opening] {
        moving_ = false;
        panel_->visible = panel_->active = opening;
    });
    panel_->anim.animate({to(panel_->alpha, opening ? 1 : 0)},
                         {.time = options_.openspeed, .ease = scene::inOutQuad, .onComplete = finished});
}

void Dropdown::pushLaterSiblings(double distance) const {
    if (!parent())
        return;
    bool later = false;
    for (const auto& sibling : parent()->children()) {
        if (later)
            sibling->anim.animate({to(sibling->position.y, sibling->y() + distance)},
                                  {.time = options_.openspeed, .ease = scene::inOutQuad});
        // Updated after the move, so the dropdown itself stays put.
        later = later || sibling.get() == this;
    }
}

} // namespace vosa::widgets
