#pragma once

#include "app/views/map/header_section.h"
#include "widgets/controls/button.h"
#include "widgets/fields/input.h"

namespace vosa::app {

// The editor's last step: the field for the geofence's name, and a button that shows what ending the edit would do.
class NameSection final : public HeaderSection {
public:
    enum class Action { remove, save };

    NameSection();

    std::string name() const;

    Action action() const { return action_; }
    void setAction(Action action);

    const std::shared_ptr<widgets::Input> input;
    const std::shared_ptr<widgets::Button> submit;

private:
    const std::shared_ptr<scene::Image> okPicture_ = make<scene::Image>("paw/okbtn.png");
    const std::shared_ptr<scene::Image> removePicture_ = make<scene::Image>("paw/removebtn.png");
    Action action_ = Action::remove;
};

} // namespace vosa::app
