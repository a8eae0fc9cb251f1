#pragma once

#include "app/views/common/accordion.h"
#include "app/views/common/row_style.h"
#include "app/views/rights/level_rules.h"

namespace vosa::app {

// Somebody's right to one of my devices. The row slides to the left to show a level button and a delete button.
class HolderRow final : public scene::Node {
public:
    HolderRow(Weak<Accordion> list, Ref<data::PermissionEntry> entry, OwnCountsAsWrite own, rows::Caption caption);

    // Shows the level that the entry has now.
    void changeIcons();

    void glideClosed(Duration time) { glideTo(0, time); }

    const Ref<data::PermissionEntry> entry;

    Callback<void()> levelPressed, deletePressed;

private:
    void addButton(std::string name, const char* picture, double left, const Callback<void()>& pressed);
    bool canSlide() const { return slider_->focused && list_ && !list_->animating(); }
    void follow(double fingerX);
    bool flung(double offset);
    void glideTo(double offset, Duration time);

    Weak<Accordion> list_;
    OwnCountsAsWrite own_;
    std::shared_ptr<scene::Focusable> slider_;
    std::shared_ptr<Node> pictures_;
    double fingerX_ = 0; // from the screen's centre, at the last event
};

} // namespace vosa::app
