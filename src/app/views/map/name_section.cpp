#include "app/views/map/name_section.h"

#include "base/strings.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr double kFontSize = 22;
constexpr double kTextMargin = 70;
constexpr double kTextShift = -35;
constexpr std::size_t kLongestName = 100;
constexpr double kSubmitScale = 0.5;
constexpr double kSubmitMargin = 30;

} // namespace

NameSection::NameSection()
    : HeaderSection("map name", translations().map.choose_name),
      input(add<widgets::Input>(widgets::Input::Options{.ident = "geofence name",
                                                        .background = make<scene::Image>(kBandPicture),
                                                        .font = fonts().helvetica_light,
                                                        .fontsize = kFontSize,
                                                        .color = kWarmGrey,
                                                        .textpad = kTextMargin,
                                                        .placeholder = translations().map.add_name})),
      submit(input->add<widgets::Button>("paw/removebtn.png")) {
    input->position.y = kBandY;
    input->textLimit = kLongestName;
    input->textCont->position.x = kTextShift;
    input->sizeChange = guarded([this] { input->setTop(kBandY - kBandHeight / 2); }); // it grows downwards

    submit->identifier = "geofence submit";
    submit->setScale(kSubmitScale);
    submit->setRight(screenRight() - kSubmitMargin);
    submit->focus = [&button = *submit] { scene::stealPointers(button); };
}

std::string NameSection::name() const {
    return std::string(trim(input->string));
}

void NameSection::setAction(Action action) {
    action_ = action;
    submit->setPicture(action == Action::save ? *okPicture_ : *removePicture_);
}

} // namespace vosa::app
