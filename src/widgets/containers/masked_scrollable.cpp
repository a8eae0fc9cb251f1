/*
 * Slips a mask layer between the scroll container and its content, and redraws that layer when a
 * child is added.
 */
#include "widgets/containers/masked_scrollable.h"

namespace vosa::widgets {

MaskedScrollable::MaskedScrollable(std::string identifier, Size size)
    : Scrollable(std::move(identifier), size), activedistance(size.height),
      mask_(scene::make<scene::MaskedFboObject>("mask", scene::screenSize(), scene::ImageSource("mask_scroll.jpg"))) {
    mask_->maskChannel = scene::MaskedFboObject::Channel::red;
    // Taken out first, because the mask becomes its parent below.
    detach(*instance);
    // The mask goes beside the content, not into it.
    Node::insert(mask_, kOnTop); // NOLINT(bugprone-parent-virtual-call)
    mask_->add(instance);
    mask_->updateFbo();
}

void MaskedScrollable::insert(std::shared_ptr<Node> child, std::size_t index) {
    Scrollable::insert(std::move(child), index);
    // Has to follow the insertion, so that the layer is drawn with the new child.
    mask_->updateFbo();
}

Scroller::Rules MaskedScrollable::rules() const {
    Rules rules = Scrollable::rules();
    // With a width of 300, content of 900 and a `zeroposition` of 0, the least x is -600.
    rules.x.least = size.width - contentsize.width - zeroposition;
    return rules;
}

} // namespace vosa::widgets
