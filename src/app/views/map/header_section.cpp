/*
 * Draws the title bar and the band that the header's sections share, and ties their input to
 * whether they are shown.
 */
#include "app/views/map/header_section.h"

#include "scene/label.h"

namespace vosa::app {
namespace {

constexpr double kTitleSize = 16;
constexpr double kTitleLeft = -210;
constexpr Color kTitleColor = rgb(0xABA1B0);

} // namespace

HeaderSection::HeaderSection(std::string identifier, const std::string& title)
    : Focusable(std::move(identifier), {screenWidth(), kHeight}) {
    // Measured from the centre, the title bar has -57 to -33 and the band, centred on 12, has -33
    // to 57.
    add<scene::Image>(kBandPicture)->position.y = kBandY;
    const auto bar = add<scene::Image>("map/map_div_title.png");
    bar->setTop(-kHeight / 2);
    bar->add<scene::Label>(title, kTitleSize, fonts().helvetica_light, kTitleColor)->setLeft(kTitleLeft);

    postActivate = [this] {
        if (!visible)
            deactivate();
    };
}

void HeaderSection::setShown(bool shown) {
    // Comes first, because postActivate reads it during activate.
    visible = shown;
    shown ? activate() : deactivate();
}

} // namespace vosa::app
