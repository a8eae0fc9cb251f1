#pragma once

#include "app/common.h"
#include "scene/asset_decoder.h"
#include "scene/image.h"

namespace vosa::app {

// Plays the logo, has the app started behind it, slides that in and removes itself. The logo's first picture is there
// at once, and a thread decodes the others meanwhile, so that each is only uploaded when it is due. While it plays,
// what the app needs is loaded a part a frame.
class Splash final : public scene::Node {
public:
    Splash();

    struct AheadPicture {
        std::string asset;
        bool smoothed = false;
    };

private:
    void fadedIn();
    void advanceLogo();
    void prepareApp();
    std::shared_ptr<scene::Image> frame(std::size_t number);
    void startApp();

    std::shared_ptr<scene::Node> container_;
    std::shared_ptr<scene::Image> logo_;
    std::shared_ptr<scene::Image> caption_;
    std::vector<std::shared_ptr<scene::Image>> frames_; // from the second, each null until it is uploaded
    scene::AssetDecoder decoder_;
    std::vector<AheadPicture> aheadPictures_; // what the faces and the main screen show first
    std::optional<scene::AssetDecoder> aheadDecoder_;
    std::vector<std::shared_ptr<scene::Texture>> ahead_; // their textures so far, held until the splash has gone
    std::size_t frame_ = 1;
    Timestamp lastChange_;
    bool started_ = false;
    bool steppedBefore_ = false;
    std::size_t warmedUp_ = 0;
};

} // namespace vosa::app
