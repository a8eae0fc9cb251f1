#pragma once

#include "scene/image.h"
#include "scene/label.h"
#include "scene/rectangle.h"

namespace vosa::widgets {

// The busy indicator: an icon that turns in whole revolutions, with a caption under it. It keeps no touch from what
// lies beneath, and never removes itself.
//
//     spinner_ = add<Loading>(Loading::Options{.text = texts.searching});
//     spinner_->stop(Loading::Fade::yes, guarded([this] { spinner_->removeSelf(); }));
class Loading : public scene::Node {
public:
    struct Options {
        std::string text = "Loading";
        bool start = true;
        bool withbg = true; // dims the screen
    };

    enum class Fade { no, yes };

    explicit Loading(const Options& options);

    // A hidden spinner fades in first.
    void start();

    // Ends with the revolution in progress. `then` runs only after a fade-out; both are remembered until one.
    void stop(Fade fading = Fade::no, Callback<void()> then = {});

    bool loading() const { return loading_; }
    Timestamp startTime() const { return startTime_; }

    const std::shared_ptr<scene::Rectangle> bg; // null without `withbg`
    const std::shared_ptr<scene::Image> img;
    const std::shared_ptr<scene::Label> text;

    Callback<void()> postspin; // after every revolution

    // What `stop` asked for, until a fade-out has run: whether to fade, and what to call after it.
    bool fade = false;
    Callback<void()> completefunc;

private:
    void rotateAnim();
    void revolutionEnded();

    bool loading_ = false;
    Timestamp startTime_;
};

} // namespace vosa::widgets
