#pragma once

#include "app/common.h"

namespace vosa::app::activities {

// Carries a date-and-time picker up over everything below the header, and down again once its OK has been tapped.
class PickerBox final : public scene::Node {
public:
    struct Request {
        std::string caption;
        Maybe<Timestamp> preselected;
        Duration linger{}; // after the OK
        Callback<void(Timestamp)> chosen;
        Callback<void()> gone;
    };

    PickerBox();

    void open(const Request& request);

    // At once, with nothing chosen and nobody told.
    void dismiss();

    bool isOpen() const { return visible; }

private:
    void slideTo(double edge, Duration delay, Callback<void()> arrived);
};

} // namespace vosa::app::activities
