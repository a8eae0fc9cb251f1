/*
 * Draws the band at the top of the screen over its shadow, with the title last so that it lies on
 * both.
 */
#include "app/views/common/header_bar.h"

#include "scene/image.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

// The shadow's picture is clear where the band lies.
constexpr double kShadowDrop = 7;

} // namespace

// The text is made into a node here, and the other constructor does the rest.
HeaderBar::HeaderBar(std::string_view title)
    : HeaderBar(createCenterText(
          shout(title),
          {.width = 400, .fontsize = 28, .font = fonts().heading, .sharpen = Sharpen::always, .shadow = kBlack})) {}

HeaderBar::HeaderBar(std::shared_ptr<scene::Node> title) : Node("header", {screenWidth(), kHeight}) {
    setTop(screenTop());
    add<scene::Image>("paw/header_shadow.png")->position.y = kShadowDrop;
    add<scene::Rectangle>(Size(size), kPlum);
    // A null title leaves the plain band.
    if (title)
        add(std::move(title));
}

} // namespace vosa::app
