/*
 * Searches for the family's homes and phones and ends in one text with an ok button. An account
 * without a personal code first gets the HardAuth page, and the search starts once that is proven;
 * otherwise it starts in the constructor. The answer passes through three nested callbacks in
 * startDeviceFinding(): `search` asks, `answered` delays a quick reply, and `finish` shows the
 * result and adds the cards. They hold the page only weakly, so the cards are added even without
 * it.
 */
#include "app/views/members/search_family.h"

#include "app/views/members/hard_auth.h"
#include "app/views/members/slide.h"
#include "data/data_manager.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "main.adding.paldrom";
constexpr Duration kResultFade = 500ms;

// A quick answer is held back, so that the spinner does not just flash.
constexpr Duration kQuickAnswer = 5s;
constexpr Duration kHeldBack = 2s;

// The text "null" counts as no code, just like an empty one. Without a record of my own the code
// is empty too, so an authenticated session then needs one.
bool needsPersonalCode() {
    const auto me = data::manager().people.getMe();
    const std::string code = me ? me->personalCode.value_or("") : "";
    return data::manager().session.isAuthenticated() && (code.empty() || code == "null");
}

// What was found is stored already, so it gets its cards even if the search's page has closed. That is usual: a new
// home's card closes it as soon as the line is registered.
void addCards(const Context& context, const data::FamilySearchResult& found) {
    for (const auto& home : found.homes)
        context.host().addNewHome(home);
    for (const auto& person : found.mobiles)
        context.host().addNewUser(person);
}

} // namespace

SearchFamily::SearchFamily(const Context& context, Callback<void()> moveBack)
    : Screen("Search family", context), moveBack_(std::move(moveBack)) {
    if (needsPersonalCode()) {
        HardAuth& hardauth = *add<HardAuth>(context.mainScreen, moveBack_);
        hardauth.proven = guarded([this, &hardauth] {
            // This must come first, since it creates the `getDevices_` that slides in. The
            // authentication page stays until it has slid out.
            startDeviceFinding();
            slideOver(hardauth, *getDevices_, [&hardauth] { hardauth.removeSelf(); });
        });
    } else {
        startDeviceFinding();
    }
    analytics().sendAppView(kView);
}

void SearchFamily::startDeviceFinding() {
    getDevices_ = add<scene::Node>("Getting devices...");
    getloading_ = getDevices_->add<widgets::Loading>(
        widgets::Loading::Options{.text = translations().searching, .withbg = false});

    // The context is copied because addCards() may run after the page has gone. The result is
    // shown before the cards are added, as adding them can close the page.
    const auto finish = [screen = Weak<SearchFamily>(this), context = context_](const data::FamilySearchResult& found) {
        if (screen)
            screen->searchFinished(found);
        addCards(context, found);
    };
    // An answer after 1 s is shown at 3 s, one after 4 s at 6 s, and one after 5 s or more at
    // once.
    const auto answered = [finish, started = getloading_->startTime()](const data::FamilySearchResult& found) {
        if (host::timestamp() - started >= kQuickAnswer)
            return finish(found);
        data::manager().after(kHeldBack, [finish, found] { finish(found); });
        host::requestRepaint();
    };
    const auto search = [answered] {
        // The second callback passes on an empty result, so that the spinner gives way to a text.
        data::manager().products.getFamilyDevices(answered, [answered] { answered({}); });
    };
    data::manager().session.me(guarded(search), [answered](data::Failure failure) {
        if (failure == data::Failure::refusal)
            answered({});
    });
}

void SearchFamily::searchFinished(const data::FamilySearchResult& found) {
    // Only the first answer changes the page. `finish` still adds the cards of a later one.
    if (std::exchange(finished_, true))
        return;
    const auto& texts = translations().searchFamily;
    getloading_->stop(widgets::Loading::Fade::yes);
    getDevices_->anim.animate(
        {to(getDevices_->alpha, 0)},
        {.time = kResultFade, .ease = inOutQuad, .onComplete = [&search = *getDevices_] { search.removeSelf(); }});

    // With nothing found, `exists` picks between the two texts, and ok goes back to the add
    // screen.
    if (found.homes.empty() && found.mobiles.empty()) {
        analytics().sendEvent("Change", kView, "Did not find contracts");
        return addResult(found.exists ? texts.contract_exists : texts.contract_notfound, moveBack_);
    }
    // The main screen is captured by itself and tested at the tap, as it may have gone by then.
    addResult(texts.contract_found, [mainScreen = context_.mainScreen] {
        if (mainScreen)
            mainScreen->addedFamily();
    });
    analytics().sendEvent("Change", kView, "Found contracts");
}

void SearchFamily::addResult(const std::string& text, Callback<void()> confirmed) {
    const auto result = add<scene::Node>("Result from search");
    result->add(createCenterText(text, {.width = 400, .font = fonts().helvetica_light}));
    const auto ok = result->add<widgets::CircleButton>(
        widgets::CircleButton::Options{.identifier = "Back button", .color = kGreen, .label = translations().ok});
    ok->setBottom(screenBottom() - 50);
    ok->click = std::move(confirmed);

    // Fades in over the same time as the spinner fades out, so the two cross.
    result->alpha = 0;
    result->anim.animate({to(result->alpha, 1)}, {.time = kResultFade});
}

} // namespace vosa::app
