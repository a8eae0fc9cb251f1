#pragma once

#include "scene/circle.h"

namespace vosa::widgets {

// The round push button: a tinted disc with a shadow, and a label in capitals. Assign `click`.
//
//     add<CircleButton>(CircleButton::Options{.identifier = "Ready button", .color = kGreen, .label = texts.ready});
class CircleButton : public scene::Circle {
public:
    struct Options {
        std::string identifier;
        double diameter = 110;
        Color color = kBlack;
        double alpha = 0.85;              // of the disc
        std::optional<std::string> label; // may break its lines with <br>

        // The disc fades to it while it is pressed. That uses `focus` and `defocus`, and stops the button's animator.
        std::optional<Color> activeColor;
        // Its own alpha, or else the button's absolute alpha when it is first pressed.
        std::optional<double> activeAlpha;
    };

    explicit CircleButton(const Options& options);

    // Replaces the label. Its letters are never larger than those of the first, and every word fits on a line.
    void newText(const std::optional<std::string>& label);

    double fontsize() const { return fontsize_; }

    std::shared_ptr<Node> text; // null with no label

private:
    double labelWidth() const;
    double fittingSize(const std::string& label) const;
    void fadeTint(Color target, double targetAlpha);

    double fontsize_;
    std::optional<double> activeAlpha_;
};

} // namespace vosa::widgets
