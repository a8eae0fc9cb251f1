#pragma once

#include "app/common.h"

namespace vosa::app {

// A box on a dimmed screen, with a text and two buttons. It fades in when it is made, and takes touches only while it
// is fully shown.
class Popup final : public scene::Node {
public:
    static constexpr double kInnerWidth = 405;

    struct Button {
        std::string title;
        Color color;
        Callback<void()> click;
    };

    struct Options {
        const char* picture;
        std::string text;
        double raise = 0;
        double dividerAlpha = 0.58; // of the one above the buttons
        double fontsize;            // of the buttons
        Button left, right;
        std::shared_ptr<Node> field; // stands on the buttons
        Callback<void()> shown;
    };

    explicit Popup(const Options& options);

    // Fades out and removes itself.
    void close(Callback<void()> gone);

private:
    static std::shared_ptr<Node> makeButtonStrip(const Options& options);
};

} // namespace vosa::app
