#include "app/main_screen/front_page.h"

#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr Point kNameCorner{32, 26};
constexpr double kDotSize = 17;

// How far below the name's top edge the dot's centre lies, in dot sizes: the middle of the capitals. The app's own
// layout on iOS sets the first line a little lower than the host's does elsewhere.
constexpr double kDotDropOnIos = 1.18;
constexpr double kDotDrop = 0.85;

// They keep the name clear of the colour dot, which covers them.
constexpr const char* kDots = "··  ";

} // namespace

FrontPage::FrontPage(const Ref<data::Person>& own, Callback<bool()> enabled)
    : Node("front page"), faces(make<FacesStrip>(std::move(enabled))),
      nameArea_(add<scene::Focusable>("name area", Size{})) {
    nameArea_->click = guarded([this] { nameTapped(); });
    if (own && own->name) {
        newName(*own->name);
        nameArea_->size.height = name_->height() / 1.5;
        if (own->color)
            newPerCol(*own->color);
    }

    add(faces);
    if (name_)
        faces->position.y = name_->bottom() + (host::isIos() ? 10 : 40);
    else
        faces->position.y = screenTop() + (host::isIos() ? 46 : 66);
    for (const auto& member : data::manager().people.getFamily())
        faces->addFace(member);
}

void FrontPage::newName(const std::string& name) {
    if (name_)
        name_->removeSelf();
    name_ = addAt(0, createText(kDots + shout(name),
                                {.width = 390, .fontsize = 30, .font = fonts().heading, .sharpen = Sharpen::always}));
    name_->setLeft(screenLeft() + kNameCorner.x);
    name_->setTop(screenTop() + kNameCorner.y);
    nameArea_->resize(name_->width(), name_->height());
    nameArea_->moveTo(name_->x(), name_->y());
}

void FrontPage::newPerCol(Color color) {
    if (!color_) {
        color_ = add<scene::Circle>("person color", Size{kDotSize, kDotSize});
        const double drop = host::isIos() ? kDotDropOnIos : kDotDrop;
        color_->moveTo(screenLeft() + kNameCorner.x + kDotSize / 2, screenTop() + kNameCorner.y + kDotSize * drop);
    }
    color_->color = color;
}

} // namespace vosa::app
