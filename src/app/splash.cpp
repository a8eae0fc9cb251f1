#include "app/splash.h"

#include "app/application.h"
#include "app/main_layout.h"
#include "app/main_screen/magazine.h"
#include "scene/gl/texture.h"
#include "scene/image_source.h"

namespace vosa::app {
namespace {

constexpr std::size_t kFrames = 33;
constexpr std::size_t kCaptionFrame = 20;
constexpr Duration kFrameTime{1000.0 / 30};
constexpr Duration kLongestWait = 1500ms;

// The main layout stays hidden for this long, so that it comes in with its content in place.
constexpr Duration kWarmUp = 1500ms;

std::string frameAsset(std::size_t number) {
    return fmt::format("quarzos/Quarzo_{}.png", number);
}

// From the second on: the logo shows the first.
std::vector<std::string> laterFrames() {
    std::vector<std::string> assets;
    for (std::size_t number = 2; number <= kFrames; ++number)
        assets.push_back(frameAsset(number));
    return assets;
}

// The sides of the textures whose mipmaps are made, one a frame, before the first picture's are: see
// `scene::warmUpMipmaps`.
constexpr std::array kMipmapWarmUps{2, 4};

// What the faces and the main screen show first, in the order that they are wanted: the faces are made before the
// main screen is, and every circle smooths its picture.
std::vector<Splash::AheadPicture> picturesAhead() {
    std::vector<Splash::AheadPicture> pictures{{.asset = "circle.png", .smoothed = true},
                                               {.asset = "circle_innershadow.png"}};
    for (std::string& asset : Magazine::picturesOfEveryBuild())
        pictures.push_back({.asset = std::move(asset)});
    return pictures;
}

std::vector<std::string> assetsOf(const std::vector<Splash::AheadPicture>& pictures) {
    std::vector<std::string> assets;
    for (const Splash::AheadPicture& picture : pictures)
        assets.push_back(picture.asset);
    return assets;
}

} // namespace

Splash::Splash()
    : Node("splash"), container_(add<scene::Node>("splash container")), frames_(kFrames - 1), decoder_(laterFrames()),
      aheadPictures_(picturesAhead()), lastChange_(host::timestamp() + 1s) {
    container_->add<scene::Image>("splash.jpg");
    logo_ = container_->add<scene::Image>(frameAsset(1));
    logo_->setScale(0.75);
    caption_ = container_->add<scene::Image>("splash_text.png");
    caption_->setScale(0.6);
    caption_->visible = false;
    caption_->alpha = 0;

    container_->alpha = 0;
    container_->anim.animate({to(container_->alpha, 1)},
                             {.time = 300ms, .ease = inOutQuad, .onComplete = guarded([this] { fadedIn(); })});
    step = [this] {
        advanceLogo();
        prepareApp();
    };
}

void Splash::fadedIn() {
    lastChange_ = host::timestamp() + 50ms;
    relativeRelease = [this] { startApp(); };
    container_->anim.after(kLongestWait, guarded([this] { startApp(); }));
}

void Splash::advanceLogo() {
    if (frame_ == kFrames || host::timestamp() - lastChange_ <= kFrameTime)
        return;
    logo_->showTextureOf(*frame(frame_ + 1));
    ++frame_;
    lastChange_ = host::timestamp();
    host::requestRepaint();

    if (frame_ == kCaptionFrame) {
        caption_->visible = true;
        caption_->anim.animate({to(caption_->alpha, 1)},
                               {.time = 600ms, .ease = inOutQuad, .onComplete = guarded([this] { startApp(); })});
    }
}

// A part of what the app needs a frame, from the second on, so that the first frame comes as soon as it can and the
// start has little left to do: first what the driver makes smaller copies of a picture with, then the textures of the
// pictures that come first, which a thread decodes, then the services.
void Splash::prepareApp() {
    if (started_ || !std::exchange(steppedBefore_, true))
        return;
    if (warmedUp_ < kMipmapWarmUps.size()) {
        scene::warmUpMipmaps(kMipmapWarmUps.at(warmedUp_++));
        return;
    }
    if (!aheadDecoder_)
        aheadDecoder_.emplace(assetsOf(aheadPictures_));
    if (ahead_.size() < aheadPictures_.size()) {
        const AheadPicture& wanted = aheadPictures_[ahead_.size()];
        const scene::ImageSource source(wanted.asset);
        // One that its thread has not decoded yet is decoded here, so that each still takes a frame of its own.
        const auto picture = aheadDecoder_->take(ahead_.size());
        auto& texture = ahead_.emplace_back(!picture   ? source.load({}).texture
                                            : *picture ? source.share(**picture)
                                                       : nullptr);
        if (texture && wanted.smoothed)
            texture->smoothWhenShrunk();
        return;
    }
    Application::instance().buildNextService();
}

// From the second on. One that the thread has not decoded yet by the time it is due is decoded here, so that the logo
// keeps its time however busy the machine is; one that cannot be read is the image's grey placeholder.
std::shared_ptr<scene::Image> Splash::frame(std::size_t number) {
    auto& made = frames_.at(number - 2);
    if (made)
        return made;
    const auto picture = decoder_.take(number - 2);
    made = picture && *picture ? make<scene::Image>(**picture) : make<scene::Image>(frameAsset(number));
    return made;
}

void Splash::startApp() {
    if (std::exchange(started_, true))
        return;
    container_->anim.stop();
    Application::instance().startServices();
    const auto layout = parent()->add<MainLayout>();
    layout->visible = false;
    layout->alpha = 0;

    container_->anim.after(kWarmUp, guarded([this, layout] {
                               layout->visible = true;
                               layout->alpha = 1;
                               layout->position.x = screenWidth();
                               layout->anim.animate(
                                   {to(layout->position.x, 0)},
                                   {.time = 600ms, .ease = inOutQuad, .onComplete = guarded([this] { removeSelf(); })});
                           }));
}

} // namespace vosa::app
