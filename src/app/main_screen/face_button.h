#pragma once

#include "app/common.h"
#include "data/records/person.h"
#include "scene/focusable.h"

namespace vosa::app {

// A member's face in the strip. It can unfold a call and an SMS button to its right.
class FaceButton final : public scene::Focusable {
public:
    static constexpr double kStep = 70;

    FaceButton(Ref<data::Person> person, Callback<bool()> mayContact);

    // Takes the face as it is now, and drops the buttons at once.
    void redraw();

    bool isUnfolded() const { return unfolded_; }
    bool buttonsShow() const { return unfolded_ && call_->alpha > 0.5; }
    void unfold();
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
