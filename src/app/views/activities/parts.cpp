/*
 * Builds the hint and the face that list rows carry at their right and left ends, and looks
 * members up among the people of the data manager.
 */
#include "app/views/activities/parts.h"

#include "app/faces.h"
#include "data/data_manager.h"

namespace vosa::app::activities {
namespace {

constexpr double kSwipeHintMargin = 17;

} // namespace

std::shared_ptr<scene::Node> addSwipeHint(scene::Node& row) {
    const auto hint = row.add<scene::Image>("icons/swipehint.png");
    hint->position.x = screenRight() - kSwipeHintMargin;
    return hint;
}

std::shared_ptr<scene::Node> addFace(scene::Node& row, const Maybe<Id>& member) {
    const auto person = data::manager().people.getUser(member);
    const std::shared_ptr<scene::Node> face =
        row.add(person ? getUserFace(person) : make<scene::Node>("no face", Size{kFaceWidth, kFaceWidth}));
    // Brings pictures of any width to 62: one 124 wide is scaled by 0.5, and the empty node by 1.
    face->setScale(kFaceWidth / face->size.width);
    face->setLeft(screenLeft() + kFaceMargin);
    return face;
}

bool isKnownMember(const Maybe<Id>& member) {
    return data::manager().people.getUser(member) != nullptr;
}

} // namespace vosa::app::activities
