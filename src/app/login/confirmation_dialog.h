#pragma once

#include "app/common.h"
#include "widgets/controls/circle_button.h"
#include "widgets/controls/loading.h"

namespace vosa::app {

// What covers the profile form while a phone number is being confirmed. It only shows things; the step decides.
class ConfirmationDialog final : public scene::Node {
public:
    enum class Kind { attempt, error };

    explicit ConfirmationDialog(Kind kind);

    Kind kind() const { return kind_; }
    void setHeader(const std::string& text);

    // A pulsing box with the number that the user is to call.
    void showCall(const std::string& number, Callback<void()> tapped);

    // The number that a text has been sent to.
    void showSms(const std::string& number);

    void showFailure();
    bool showsFailure() const { return failed_; }

    std::shared_ptr<widgets::CircleButton> cancel;

private:
    scene::Node& replaceBody();

    Kind kind_;
    std::shared_ptr<widgets::Text> header_;
    std::shared_ptr<widgets::Loading> loading_;
    std::shared_ptr<scene::Node> body_;
    bool failed_ = false;
};

} // namespace vosa::app
