#include "app/views/activities/parts.h"

#include "app/faces.h"
#include "data/data_manager.h"
#include "scene/rectangle.h"

namespace vosa::app::activities {
namespace {

constexpr Color kActionColor = rgb(0x483D54);
constexpr double kBandAlpha = 0.9;
constexpr double kSwipeHintMargin = 17;

std::shared_ptr<scene::Node> addRectangle(scene::Node& row, Color color) {
    const auto band = row.add<scene::Rectangle>(Size{std::min(row.width(), screenWidth()), row.height()}, color);
    band->alpha = kBandAlpha;
    band->blend = true;
    return band;
}

} // namespace

std::shared_ptr<scene::Node> addBand(scene::Node& row) {
    return addRectangle(row, kBandColor);
}

std::shared_ptr<scene::Node> addActionBand(scene::Node& row) {
    return addRectangle(row, kActionColor);
}

std::shared_ptr<scene::Node> addSwipeHint(scene::Node& row) {
    const auto hint = row.add<scene::Image>("icons/swipehint.png");
    hint->position.x = screenRight() - kSwipeHintMargin;
    return hint;
}

std::shared_ptr<scene::Node> addFace(scene::Node& row, const Maybe<Id>& member) {
    const auto person = data::manager().people.getUser(member);
    const std::shared_ptr<scene::Node> face =
        row.add(person ? getUserFace(person) : make<scene::Node>("no face", Size{kFaceWidth, kFaceWidth}));
    face->setScale(kFaceWidth / face->size.width);
    face->setLeft(screenLeft() + kFaceMargin);
    return face;
}

bool isKnownMember(const Maybe<Id>& member) {
    return data::manager().people.getUser(member) != nullptr;
}

} // namespace vosa::app::activities
