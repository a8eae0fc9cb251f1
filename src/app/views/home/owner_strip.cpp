#include "app/views/home/owner_strip.h"

#include "app/faces.h"
#include "app/views/home/row_list.h"
#include "app/views/home/stations.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr double kFaceSize = 60;
constexpr double kFaceScale = kFaceSize / 300;
constexpr double kFacePitch = kFaceSize + 20;
constexpr double kFirstInset = 45;
constexpr double kMargins = 70;
constexpr double kUnlitAlpha = 0.3;

} // namespace

OwnerStrip::OwnerStrip(Ref<data::Station> station, Ref<data::Home> home)
    : Scrollable("owners", {screenWidth(), kRowHeight}), station_(std::move(station)), home_(std::move(home)) {
    bounce = false;
    pointerStealer = true;
    double taken = 0;
    for (const auto& person : data::manager().people.all()) {
        const auto face = add(getUserFace(person));
        face->identifier = "owner " + person->name.value_or("");
        face->setScale(kFaceScale);
        face->position.x = screenLeft() + kFirstInset + kFaceSize / 2 + taken;
        face->alpha = belongsTo(*station_, *person) ? 1 : kUnlitAlpha;
        face->click = guarded([this, &face = *face, person] { choose(face, person); });
        taken += kFacePitch;
    }
    contentsize.width = std::max(width(), taken + kMargins);
}

void OwnerStrip::choose(Node& face, const Ref<data::Person>& person) {
    const bool gives = face.alpha < 1;
    for (const auto& each : instance->children())
        each->alpha = gives && each.get() == &face ? 1 : kUnlitAlpha;
    assignOwner(station_, home_, gives ? person : nullptr);
}

} // namespace vosa::app
