#pragma once

#include "app/screen.h"

namespace vosa::app::activities {

// A screen of the family's card: content that takes no touch while the hint is down or something is being typed, even
// when the tab activates all of the screen.
class ActivityScreen : public Screen {
public:
    using Screen::hide, Screen::show;

    // For an owner that keeps the screen and does not fade it. Showing offers the hint anew.
    virtual void show();
    void hide() { active = false; }

    bool isTyping() const override { return typing_; }

protected:
    ActivityScreen(std::string identifier, const Context& context);

    // The last step of building the screen.
    void addHint(std::string text, std::shared_ptr<Node> content);

    void setTyping(bool typing);

private:
    void offerHint();
    void gateContent();

    std::string hint_;
    std::shared_ptr<Node> content_;
    bool hintDown_ = false;
    bool typing_ = false;
};

} // namespace vosa::app::activities
