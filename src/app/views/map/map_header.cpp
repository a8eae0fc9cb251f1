/*
 * Keeps the three sections in the same place and shows one of them, either at once or by a slide.
 * Both ways go through showOnly, which sets current_ and puts every section back in order, even in
 * the middle of a slide.
 */
#include "app/views/map/map_header.h"

#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kTopMargin = 20;
constexpr Color kMarginColor = rgb(0x1F0F20); // that of the title bars
constexpr Duration kSlideTime = 200ms;

} // namespace

MapHeader::MapHeader(const Ref<data::Person>& only)
    : Focusable("map header", {screenWidth(), HeaderSection::kHeight}), users(add<FaceRow>(only)),
      icons(add<IconStrip>()), naming(add<NameSection>()) {
    setTop(screenTop() + kTopMargin);
    add<scene::Rectangle>(Size{screenWidth(), kTopMargin}, kMarginColor)->setBottom(-height() / 2);
    // Sets current_, which slideTo needs from its first call on.
    backToFaces();
}

void MapHeader::slideTo(HeaderSection& next, Callback<void()> arrived) {
    HeaderSection& leaving = *current_;
    showOnly(next);
    // showOnly has just hidden the leaving section. It is seen again for the slide, but stays
    // without input.
    leaving.visible = true;
    next.position.x = screenWidth();

    const auto finish = [&leaving, arrived] {
        leaving.visible = false;
        arrived();
    };
    anim.animate({to(leaving.position.x, -screenWidth()), to(next.position.x, 0)},
                 {.time = kSlideTime, .ease = inOutQuad, .onComplete = finish});
}

void MapHeader::showOnly(HeaderSection& shown) {
    // A slide that went on running would move the positions set below.
    anim.stop();
    current_ = &shown;
    for (HeaderSection* section : std::initializer_list<HeaderSection*>{users.get(), icons.get(), naming.get()}) {
        section->position.x = 0;
        section->setShown(section == &shown);
    }
}

} // namespace vosa::app
