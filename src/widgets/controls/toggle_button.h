#pragma once

#include "widgets/controls/button.h"

#include <array>

namespace vosa::widgets {

// A control with an off face and an on face, which flips on a tap, at most once a second. Its owner disables it by
// deactivating it, or by dimming it to an alpha of 0.9 or less.
//
//     auto wifi = add<ToggleButton>(ToggleButton::Options{.status = station.allowed});
//     wifi->hasClicked = guarded([this](bool on) { allow(on); });
class ToggleButton : public scene::Focusable {
public:
    enum class Kind { onOffSwitch, settings }; // the second is a tick, for one choice of several

    struct Options {
        Kind kind = Kind::onOffSwitch;
        std::optional<bool> status; // on, unless it is false
        bool allow = true;          // otherwise it is faint and takes no taps
    };

    explicit ToggleButton(const Options& options);

    bool status() const { return status_; }

    // The off face, then the on face, which is drawn over it.
    std::array<std::shared_ptr<Button>, 2> buttonFaces() const { return {offFace_, onFace_}; }

    // Of the last tap that flipped it.
    std::optional<Timestamp> clickTime() const { return clickTime_; }

    // Flips it with no tap and no `hasClicked`. It takes the state that is being LEFT, so false shows it on: after a
    // refusal, pass what `hasClicked` gave.
    void changeStatus(bool leaving) { setStatus(!leaving); }

    Callback<void(bool status)> hasClicked;

protected:
    struct Faces {
        const char* off;
        const char* on;
    };

    static constexpr double kTickSize = 46;
    static constexpr double kForbiddenAlpha = 0.8;
    static constexpr const char* kEmptyTick = "content/toggleDone_no.png";

    ToggleButton(Faces faces, bool status, bool allow);

    void setStatus(bool status);
    virtual bool acceptsTap(const Button& face) const;
    virtual void flip() { setStatus(!status_); }

private:
    void faceClicked(Button& face);

    std::shared_ptr<Button> offFace_;
    std::shared_ptr<Button> onFace_;
    bool status_;
    bool allow_;
    std::optional<Timestamp> clickTime_;
};

} // namespace vosa::widgets
