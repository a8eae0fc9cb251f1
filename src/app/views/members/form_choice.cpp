#include "app/views/members/form_choice.h"

#include "scene/label.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr double kButtonX = 75;

} // namespace

FormChoice::FormChoice(const Maybe<std::string>& rusLan, Pointer pointer) : Node("forms") {
    addButton("moi", translations().my, -kButtonX, pointer);
    addButton("moja", translations().my_w, kButtonX, pointer);
    choose(rusLan == "moja" ? "moja" : "moi");
}

void FormChoice::addButton(std::string form, const std::string& caption, double x, Pointer pointer) {
    widgets::Button& button = *buttons_.emplace_back(add<widgets::Button>("paw/moi.png"));
    button.identifier = std::move(form);
    button.position.x = x;
    button.add<scene::Label>(caption, 24, fonts().helvetica_light, kWhite);
    button.click = guarded([this, &button] { choose(button.identifier); });
    if (pointer == Pointer::taken)
        button.focus = [&button] { scene::stealPointers(button); };
}

void FormChoice::choose(const std::string& form) {
    chosen_ = form;
    for (const auto& button : buttons_)
        button->setPicture(*make<scene::Image>(button->identifier == form ? "paw/moi_active.png" : "paw/moi.png"));
}

} // namespace vosa::app
