#pragma once

#include "widgets/controls/circle_button.h"
#include "widgets/dialogs/dialog.h"

namespace vosa::widgets {

// The full-screen notice: a message over a picture, with up to two round buttons near the bottom.
class FullAlert final : public Dialog {
public:
    struct Options {
        std::string message;
        std::optional<std::string> option1;
        std::optional<std::string> option2;
        host::Font font; // of the message: the app's `helvetica_thin` when none is given
    };

    enum class Fade { no, yes };

    explicit FullAlert(const Options& options);

    // Replaces the message. An empty text is ignored, and so is a second fade while the old message is fading out.
    void newText(std::string message, Fade fade = Fade::no);

    Callback<void(Choice)> optionChosen;

    // Null without their text. A deactivated one stays shown.
    std::shared_ptr<CircleButton> option1;
    std::shared_ptr<CircleButton> option2;

    // What holds the picture, and within it what holds the message and the buttons.
    const std::shared_ptr<Node>& alert() const { return content_; }
    const std::shared_ptr<Node>& alertbox() const { return alertbox_; }

private:
    std::shared_ptr<CircleButton> addOption(Choice choice, const std::string& title);
    void showMessage(std::string message, double width);

    std::shared_ptr<Node> alertbox_;
    std::shared_ptr<Node> text_;
    bool fadingOut_ = false;
};

} // namespace vosa::widgets
