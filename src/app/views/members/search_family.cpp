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

bool needsPersonalCode() {
    const auto me = data::manager().people.getMe();
    const std::string code = me ? me->personalCode.value_or("") : "";
    return data::manager().session.isAuthenticated() && (code.empty() || code == "null");
}

} // namespace

SearchFamily::SearchFamily(const Context& context, Callback<void()> moveBack)
    : Screen("Search family", context), moveBack_(std::move(moveBack)) {
    if (needsPersonalCode()) {
        HardAuth& hardauth = *add<HardAuth>(context.mainScreen, moveBack_);
        hardauth.proven = guarded([this, &hardauth] {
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
    getloading_ =
        getDevices_->add<widgets::Loading>(widgets::Loading::Options{.text = translations().searching, .withbg = false});

    const auto search = [this] {
        data::manager().products.getFamilyDevices(
            guarded([this](const data::FamilySearchResult& found) { answered(found); }),
            guarded([this] { answered({}); }));
    };
    data::manager().session.me(guarded(search), guarded([this](data::Failure failure) {
                                   if (failure == data::Failure::refusal)
                                       answered({});
                               }));
}

void SearchFamily::answered(const data::FamilySearchResult& found) {
    if (std::exchange(answered_, true))
        return;
    if (host::timestamp() - getloading_->startTime() < kQuickAnswer)
        getDevices_->anim.after(kHeldBack, guarded([this, found] { searchFinished(found); }));
    else
        searchFinished(found);
}

void SearchFamily::searchFinished(const data::FamilySearchResult& found) {
    const auto& texts = translations().searchFamily;
    getloading_->stop(widgets::Loading::Fade::yes);
    getDevices_->anim.animate(
        {to(getDevices_->alpha, 0)},
        {.time = kResultFade, .ease = inOutQuad, .onComplete = [&search = *getDevices_] { search.removeSelf(); }});

    if (found.homes.empty() && found.mobiles.empty()) {
        analytics().sendEvent("Change", kView, "Did not find contracts");
        return addResult(found.exists ? texts.contract_exists : texts.contract_notfound, moveBack_);
    }
    addResult(texts.contract_found, [mainScreen = context_.mainScreen] {
        if (mainScreen)
            mainScreen->addedFamily();
    });
    analytics().sendEvent("Change", kView, "Found contracts");
    for (const auto& home : found.homes)
        context_.host().addNewHome(home);
    for (const auto& person : found.mobiles)
        context_.host().addNewUser(person);
}

void SearchFamily::addResult(const std::string& text, Callback<void()> confirmed) {
    const auto result = add<scene::Node>("Result from search");
    result->add(createCenterText(text, {.width = 400, .font = fonts().helvetica_light}));
    const auto ok = result->add<widgets::CircleButton>(
        widgets::CircleButton::Options{.identifier = "Back button", .color = kGreen, .label = translations().ok});
    ok->setBottom(screenBottom() - 50);
    ok->click = std::move(confirmed);

    result->alpha = 0;
    result->anim.animate({to(result->alpha, 1)}, {.time = kResultFade});
}

} // namespace vosa::app
