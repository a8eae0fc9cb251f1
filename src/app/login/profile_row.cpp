/*
 * Joins a text input, a pencil picture and a shadow into one row of the form. The input's typing
 * events drive the pencil and are passed on through typingEnded, while the form calls placeAt
 * again whenever a field changes its height.
 */
#include "app/login/profile_row.h"

#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kHeight = 90;
constexpr double kTextPad = 85;
constexpr double kPencilInset = 45;

std::shared_ptr<scene::Node> makeBackground() {
    auto box = make<scene::Rectangle>(Size{screenWidth(), kHeight}, rgb(0x483D54));
    box->alpha = 0.9;
    box->blend = true;
    return box;
}

} // namespace

// The base is initialised before input, so ident is still whole for the row's name when it is
// moved into the options.
ProfileRow::ProfileRow(std::string ident, std::string placeholder)
    : Node(ident + " row", {screenWidth(), kHeight}),
      input(add<widgets::Input>(widgets::Input::Options{.ident = std::move(ident),
                                                        .background = makeBackground(),
                                                        .font = fonts().helvetica_light,
                                                        .fontsize = 22,
                                                        .textpad = kTextPad,
                                                        .placeholder = std::move(placeholder)})),
      pencil_(add<scene::Image>("icons/pencil.png")), shadow_(add<scene::Image>("content/slotshadow.png")) {
    pencil_->position.x = screenLeft() + kPencilInset;
    input->typingStarted = guarded([this] { lightPencil(true); });
    input->typingEnded = guarded([this] {
        if (input->string.empty())
            lightPencil(false);
        typingEnded();
    });
}

void ProfileRow::lightPencil(bool lit) {
    // Borrows the texture of a temporary image, so the pencil node keeps its place.
    pencil_->showTextureOf(*make<scene::Image>(lit ? "icons/pencil_active.png" : "icons/pencil.png"));
}

double ProfileRow::placeAt(double top) {
    // The height must be current before the edges are used. Children are placed from the row's
    // centre, so in a row 90 high the shadow begins at 45, the bottom edge.
    size.height = input->bg->height();
    setTop(top);
    shadow_->setTop(height() / 2);
    return bottom();
}

} // namespace vosa::app
