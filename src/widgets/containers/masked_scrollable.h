#pragma once

#include "scene/masked_fbo_object.h"
#include "widgets/containers/scrollable.h"

namespace vosa::widgets {

// A scroll container whose content fades out towards the screen's top and bottom. A drag always takes the pointer, and
// only the rows near the centre can be touched.
class MaskedScrollable : public Scrollable {
public:
    explicit MaskedScrollable(std::string identifier, Size size = scene::screenSize());

    double activedistance;

protected:
    void insert(std::shared_ptr<Node> child, std::size_t index) override;

    Rules rules() const override;
    bool takesPointer() const override { return !parentHoldsPointer(); }
    // The scroller's own dragging, not the list's.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    void followFinger(Point point) override { Scroller::followFinger(point); }
    void letGo() override { endDrag(); }
    void noteDistance(Node& child, ViewWatcher*, double distance) override { child.active = distance < activedistance; }

private:
    std::shared_ptr<scene::MaskedFboObject> mask_;
};

} // namespace vosa::widgets
