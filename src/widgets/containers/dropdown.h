#pragma once

#include "scene/focusable.h"

namespace vosa::widgets {

struct DropdownOptions {
    bool useautomove = false; // the nodes after the dropdown in its parent make room for the panel
    Duration openspeed = 450ms;
    double openpad = 0; // how much more room they make
};

// A button that folds a panel out below itself, and away again. It takes the button's `click`, and has its size.
class Dropdown : public scene::Node {
public:
    Dropdown(std::shared_ptr<scene::Focusable> mainbutton, std::shared_ptr<Node> panel,
             const DropdownOptions& options = {});

    bool moving() const { return moving_; }

    const double closeHeight;
    const double openHeight;

private:
    void toggle();
    void pushLaterSiblings(double distance) const;

    std::shared_ptr<Node> panel_;
    DropdownOptions options_;
    bool moving_ = false;
};

} // namespace vosa::widgets
