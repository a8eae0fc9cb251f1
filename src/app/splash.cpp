#include "app/splash.h"

#include "app/application.h"
#include "app/main_layout.h"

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

} // namespace

Splash::Splash()
    : Node("splash"), container_(add<scene::Node>("splash container")), frames_(kFrames - 1), decoder_(laterFrames()),
      lastChange_(host::timestamp() + 1s) {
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
    step = [this] { advanceLogo(); };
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
