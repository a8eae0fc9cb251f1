#pragma once

#include "app/common.h"
#include "data/records/person.h"
#include "scene/focusable.h"

namespace vosa::app {

// A member's face in the strip. It can unfold a call and an SMS button to its right.
class FaceButton final : public scene::Focusable {
public:
    static constexpr double kStep = 70;

    // Its face is watched: when that goes and no new one comes, `faceLost` runs.
    FaceButton(Ref<data::Person> person, Callback<bool()> mayContact);

    // Takes the face as it is now, and drops the buttons at once. This face is not watched, so the button stays, empty,
    // if it goes.
    void redraw();

    // Unfolded from `unfold` until `fold`, while the buttons are there until they have faded away.
    bool isUnfolded() const { return unfolded_; }
    bool hasButtons() const { return call_ != nullptr; }
    bool buttonsShow() const { return call_ && call_->alpha > 0.5; }

    void unfold();

    // Fades the buttons away, or starts that again if they are on their way. `folded` runs once they have gone.
    void fold(Callback<void()> folded);

    const Ref<data::Person> person;
    Callback<void()> faceLost; // its face has gone, and no new one has come

private:
    Callback<bool()> mayContact_;
    std::shared_ptr<scene::Node> face_;
    std::shared_ptr<scene::Node> call_;
    std::shared_ptr<scene::Node> sms_;
    bool unfolded_ = false;
};

} // namespace vosa::app
