#include "app/views/members/edit_domira_profile_view.h"

#include "app/hints.h"
#include "app/views/members/slide.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using Origin = ProfileEditor::Origin;

constexpr double kCaptionDepth = 310;
constexpr double kPictureButtonsDepth = 470;
constexpr double kAnswerX = 82.5;

// The page is built in two steps, so that the slide which brings it in starts smoothly.
constexpr Duration kContentDelay = 100ms;
constexpr Duration kNameDelay = 200ms;

Ref<data::Home> storedRecord(const Ref<data::Home>& given, Origin origin) {
    return given && origin == Origin::existing ? data::manager().homes.getHome(given->id) : nullptr;
}

Ref<data::Home> recordFor(const Ref<data::Home>& given, Origin origin) {
    auto home = storedRecord(given, origin);
    if (!home)
        home = given ? given : std::make_shared<data::Home>();
    if (!home->name)
        home->name = home->address ? home->address : home->identifier;
    home->atHome = false;
    return home;
}

} // namespace

EditDomiraProfileView::EditDomiraProfileView(const Context& context, Origin origin)
    : ProfileEditor("Edit Home Profile View", context, Profile(recordFor(context.data.home, origin)), origin,
                    {.view = origin == Origin::added ? "main.adding.home" : "main.home.profile",
                     .noun = "Home",
                     .backdropAlpha = 0.9,
                     .photoDelay = 150ms}) {
    mainView_->anim.after(kContentDelay,
                          guarded([this, isNew = !storedRecord(context.data.home, origin)] { fill(isNew); }));
}

void EditDomiraProfileView::fill(bool isNew) {
    addForms(FormChoice::Pointer::left);
    addNameField();
    addCaption(translations().add.choose_domira_background, 36, kCaptionDepth);
    addButtons(kPictureButtonsDepth);
    mainView_->anim.after(kNameDelay, guarded([this] {
                              named_ = true;
                              nameInput_->newText(profile_.name().value_or(""));
                          }));
    if (isNew)
        showPrompt();
    listenForPhotos();
}

void EditDomiraProfileView::showPrompt() {
    const Translations& texts = translations();
    mainView_->position.x = screenWidth();
    prompt_ = add<scene::Node>("prompt");
    prompt_
        ->add(createCenterText(
            texts.add.atDomiraPrompt,
            {.width = 400, .fontsize = 36, .font = fonts().helvetica_light, .sharpen = Sharpen::always}))
        ->setBottom(-30);

    for (const bool yes : {true, false}) {
        const auto button = prompt_->add<widgets::CircleButton>(
            widgets::CircleButton::Options{.identifier = yes ? "Yes button" : "No button",
                                           .color = yes ? kGreen : kOrange,
                                           .label = yes ? texts.yes : texts.no});
        button->moveTo(yes ? -kAnswerX : kAnswerX, 70);
        button->click = guarded([this, yes] { answered(yes); });
    }
}

void EditDomiraProfileView::answered(bool atHome) {
    if (atHome) {
        profile_.home->atHome = true;
        profile_.name() = translations().home;
        nameInput_->newText(translations().home);
    }
    prompt_->deactivate();
    prompt_->visible = false;
    slideOver(*prompt_, *mainView_, guarded([this] { add(makeHint(translations().hints.adddomira, 22)); }));
    sendEvent("Clicks", "Is home", atHome ? 1 : 0);
}

// A restored photo comes before the field has its name.
void EditDomiraProfileView::writeRecord() {
    if (named_)
        ProfileEditor::writeRecord();
}

void EditDomiraProfileView::pickFromDevice() {
    profile_.addLastScreen(Profile::Form::plain);
    photos_->startPickingPhoto();
}

void EditDomiraProfileView::apply() {
    profile_.handTo(context_.host());
    context_.host().close();
}

} // namespace vosa::app
