#include "app/main_screen/page.h"

#include "scene/image.h"

namespace vosa::app {

std::shared_ptr<scene::Node> makeTitle(const std::string& text) {
    auto title =
        createText(shout(text), {.width = 400, .fontsize = 50, .font = fonts().heading, .sharpen = Sharpen::always});
    title->setLeft(screenLeft() + 40);
    title->setTop(screenTop() + 36);
    return title;
}

std::shared_ptr<scene::Node> makeIcon(const std::string& icon) {
    return make<scene::Image>(fmt::format("cat_icons/{}.png", icon));
}

} // namespace vosa::app
