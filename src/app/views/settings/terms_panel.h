#pragma once

#include "app/common.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// The terms of use, scrolling in a window of their own, with a knob that shows how far one has read.
class TermsPanel final : public scene::Node {
public:
    TermsPanel();

private:
    void addText();
    void addIndicator();
    void placeKnob();

    std::shared_ptr<widgets::Scrollable> scroller_;
    std::shared_ptr<Node> knob_;
};

} // namespace vosa::app
