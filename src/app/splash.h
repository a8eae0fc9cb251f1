#pragma once

#include "app/common.h"
#include "scene/asset_decoder.h"
#include "scene/image.h"

namespace vosa::app {

// Plays the logo, has the app started behind it, slides that in and removes itself. The logo's first picture is there
// at once, and a thread decodes the others meanwhile, so that each is only uploaded when it is due.
class Splash final : public scene::Node {
public:
    Splash();

private:
    void fadedIn();
    void advanceLogo();
    std::shared_ptr<scene::Image> frame(std::size_t number);
    void startApp();

    std::shared_ptr<scene::Node> container_;
    std::shared_ptr<scene::Image> logo_;
    std::shared_ptr<scene::Image> caption_;
    std::vector<std::shared_ptr<scene::Image>> frames_; // from the second, each null until it is uploaded
    scene::AssetDecoder decoder_;
    std::size_t frame_ = 1;
    Timestamp lastChange_;
    bool started_ = false;
};

} // namespace vosa::app
