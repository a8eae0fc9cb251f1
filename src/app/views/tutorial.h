#pragma once

#include "app/common.h"
#include "scene/focusable.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {

// Introduces the app, once: an intro, and then illustrated cards. It lies over everything until it removes itself.
class Tutorial final : public scene::Focusable {
public:
    Tutorial();

    // It was gone through, or closed.
    Callback<void()> finished;

private:
    struct CardPage {
        std::shared_ptr<scene::Node> page;
        std::shared_ptr<scene::Node> card;
        std::shared_ptr<scene::Node> marker;
    };

    void addIntro();
    void addCards(double top);
    void addButtons();
    void forward();
    void turnTo(std::size_t next);
    void close();
    void leave();

    double sizeFactor_;
    std::shared_ptr<scene::Node> intro_;
    std::shared_ptr<scene::Node> stack_;
    std::vector<CardPage> pages_;
    std::shared_ptr<widgets::CircleButton> nextBtn_;
    std::shared_ptr<widgets::CircleButton> backBtn_;
    std::size_t currentPage_ = 0;
    bool moving_ = false;
    bool leaving_ = false;
};

} // namespace vosa::app
