#pragma once

#include "app/common.h"
#include "scene/image.h"

namespace vosa::app {

// Plays the logo, has the app started behind it, slides that in and removes itself.
class Splash final : public scene::Node {
public:
    Splash();

private:
    void fadedIn();
    void advanceLogo();
    void startApp();

    std::shared_ptr<scene::Node> container_;
    std::shared_ptr<scene::Image> logo_;
    std::shared_ptr<scene::Image> caption_;
    std::vector<std::shared_ptr<scene::Image>> frames_;
    std::size_t frame_ = 1;
    Timestamp lastChange_;
    bool started_ = false;
};

} // namespace vosa::app
