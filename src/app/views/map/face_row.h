#pragma once

#include "app/views/map/header_section.h"
#include "data/records/person.h"

#include <span>

namespace vosa::app {

// The faces of the members whose position the user may see. Each is a switch: for whose pins are on the map and, in
// the editor, for whom a geofence applies to.
class FaceRow final : public HeaderSection {
public:
    // With nobody in particular, every face starts on.
    explicit FaceRow(const Ref<data::Person>& only);

    // The devices of the faces that are on, from left to right.
    std::vector<Id> getActiveDevices() const;

    // An empty list changes nothing.
    void setActiveDevices(std::span<const Id> devices);

    bool hasFaceFor(const Id& device) const;

    bool mayAllBeOff = false;

    // A tap, and the end of the fade that it starts.
    Callback<void()> switching, switched;

private:
    struct Face {
        Ref<data::Person> member;
        std::shared_ptr<scene::Focusable> picture;
        bool on;
    };

    void faceClicked(Face& face);
    static void turn(Face& face, bool on, Duration time);

    std::vector<Face> faces_;
    bool animUsrBtn_ = false;
};

} // namespace vosa::app
