#pragma once

#include "app/common.h"
#include "scene/focusable.h"
#include "scene/label.h"

namespace vosa::app::activities {

// A row of the event editor: a caption over a time, or over the invitation to choose one. Assign `click`.
class TimeRow final : public scene::Focusable {
public:
    static constexpr double kHeight = 90;

    enum class Switch { no, yes }; // the picture of one, which is on while there is a time

    TimeRow(std::string identifier, const std::string& caption, std::string placeholder, Switch withSwitch);

    void showTime(Maybe<Timestamp> time);

private:
    std::string placeholder_;
    std::shared_ptr<scene::Label> value_;
    std::shared_ptr<Node> switchOff_, switchOn_; // null without a switch
};

} // namespace vosa::app::activities
