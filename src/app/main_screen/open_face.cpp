#include "app/main_screen/open_face.h"

#include "app/main_screen/contact_button.h"
#include "base/utf8.h"
#include "scene/label.h"

namespace vosa::app {
namespace {

constexpr double kMargin = 35;
constexpr double kDotSize = 17;
constexpr double kButtonStep = 70;

Ref<data::Pictures> picturesOf(const Subject& subject) {
    return subject.person ? subject.person->bg : subject.home ? subject.home->bg : nullptr;
}

// Russian inflects it for the name that follows.
const std::string& myWordFor(const CardRecord& record) {
    const Translations& texts = translations();
    if (!record.isDeletable())
        return Locale::instance().language() == Language::Russian ? texts.my_d : texts.my;
    const auto& [person, home] = record.data;
    return (person ? person->rusLan : home ? home->rusLan : std::nullopt) == "moja" ? texts.my_w : texts.my;
}

} // namespace

OpenFace::OpenFace(const CardRecord& record, Callback<bool()> mayContact)
    : Node("user bg"), backdrop_(add<Backdrop>("background", picturesOf(record.data))),
      myWord_(add<scene::Label>(utf8::uppercase(myWordFor(record)), 20, fonts().heading, kWhite)),
      buttons_(add<scene::Node>("contact buttons")) {
    myWord_->setLeft(screenLeft() + kMargin);
    myWord_->setTop(screenTop() + kMargin);
    showName(record.name);

    const auto& person = record.data.person;
    if (record.cat_type != "user" || !person)
        return;
    if (person->color) {
        color_ = add<scene::Circle>("person color", Size{kDotSize, kDotSize}, *person->color);
        color_->moveTo(myWord_->right() + kDotSize, myWord_->y());
    }
    if (hasPhone(*person)) {
        const auto call = buttons_->add(makeContactButton(Contact::call, person, mayContact));
        const auto sms = buttons_->add(makeContactButton(Contact::sms, person, mayContact));
        call->setLeft(myWord_->left());
        sms->position.x = call->x() + kButtonStep;
    }
}

void OpenFace::showName(const std::string& name) {
    if (name_)
        name_->removeSelf();
    name_ = add(createText(
        shout(name),
        {.width = screenWidth() - 2 * kMargin, .fontsize = 36, .font = fonts().heading, .sharpen = Sharpen::always}));
    name_->setLeft(myWord_->left());
    name_->setTop(myWord_->bottom());
    buttons_->position.y = name_->bottom() + 45;
}

void OpenFace::showEdited(const CardRecord& record) {
    backdrop_->showPictureOf(picturesOf(record.data));
    showName(record.name);
    if (color_ && record.data.person && record.data.person->color)
        color_->color = *record.data.person->color;
}

} // namespace vosa::app
