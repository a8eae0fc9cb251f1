#pragma once

#include "app/common.h"
#include "base/signal.h"
#include "data/records/person.h"
#include "scene/fbo_ref.h"

namespace vosa::app {

// Each member's round face, rendered once: their photo, or their initials on their colour.
class Faces : public Instance<Faces> {
public:
    // The faces of the members stored when it is made are made at once, or one at each `makeNextFace`, so that a
    // start can spread them over frames.
    enum class Making { atOnce, oneByOne };
    explicit Faces(Making making = Making::atOnce);

    // Makes the face of the next member who was stored when it was made and has none yet: whether there was one.
    bool makeNextFace();

    // A new view of the face, 325 units square with a disc of 300. It goes blank when that face is replaced. For
    // somebody who is not stored it is an empty node.
    std::shared_ptr<scene::Focusable> getUserFace(const Ref<data::Person>& person) const;

    // Renders the face anew, from the stored record.
    void renew(const data::Person& person);

private:
    struct Face {
        Ref<data::Person> person;
        std::shared_ptr<scene::FboObject> layer;
        Maybe<Color> discColor; // of a face with initials
    };

    static Face createUserFace(const Ref<data::Person>& person);
    const Face* find(const Ref<data::Person>& stored) const;
    void remove(const Ref<data::Person>& stored);
    void removeAll();
    void followColor(const Ref<data::Person>& stored);

    std::vector<Face> faces_;
    std::vector<Ref<data::Person>> unmade_; // of those stored when it was made, in their order
    std::vector<Connection> connections_;
};

inline std::shared_ptr<scene::Focusable> getUserFace(const Ref<data::Person>& person) {
    return Faces::instance().getUserFace(person);
}

// The whole photo that `bg.face` places.
Result<host::Bitmap> loadFacePhoto(const data::Person& person);

// A member who is known by their number alone shows its first digits after the country code.
std::string initialsOf(std::string_view name);

// Black on the three light member colours, and white on the others.
Color inkOn(Maybe<Color> memberColor);

} // namespace vosa::app
