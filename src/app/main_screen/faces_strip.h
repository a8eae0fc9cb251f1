#pragma once

#include "app/main_screen/face_button.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// The other members' faces, under the name line. At most one is unfolded, and those after it make room.
class FacesStrip final : public widgets::Scrollable {
public:
    // It takes taps only while `enabled` gives true.
    explicit FacesStrip(Callback<bool()> enabled);

    // Each does nothing if it has nothing to do.
    void addFace(const Ref<data::Person>& person);
    void removeFace(const Maybe<Id>& id);

    // Adds the face if it is not there.
    void updateUserFace(const Ref<data::Person>& person);

private:
    std::shared_ptr<FaceButton> find(const Maybe<Id>& id) const;
    void tapped(FaceButton& button);
    void fold(FaceButton& button);
    void arrange(widgets::Arrival arrival);
    void fitContent();
    bool anyUnfolded() const;

    Callback<bool()> enabled_;
    std::vector<std::shared_ptr<FaceButton>> buttons_;
};

} // namespace vosa::app
