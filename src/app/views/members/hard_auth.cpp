/*
 * A strong sign-on runs in a page that slides in, and the cookie it leaves is used to ask the
 * gateway for that identity's identifiers. They are compared with the account's own, which were
 * asked for when the page opened. One in common leads straight to rereading the account; with
 * none, the session's showAuth comes first and its callback adds the personal code. Both ways end
 * in rereadAccount, which calls `proven`. The page, the spinner, the back handler and the pending
 * mark are each cleared by a helper that does nothing the second time, so the sign-on, the back
 * key and unload may overlap.
 */
#include "app/views/members/hard_auth.h"

#include "data/data_manager.h"
#include "data/net/https_request.h"
#include "data/reply.h"
#include "scene/scene.h"
#include "widgets/controls/button.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {
namespace {

using Identifiers = std::vector<std::string>;

constexpr std::string_view kView = "main.adding.paldrom.auth";
constexpr Point kBackPlace{90, 90};
constexpr Duration kAfterToken = 1s;

} // namespace

HardAuth::HardAuth(Weak<Magazine> mainScreen, Callback<void()> moveBack)
    : Node("Hard Auth"), mainScreen_(std::move(mainScreen)) {
    const Translations& texts = translations();
    add(createText(texts.searchFamily.noPersonalCode, {.width = 400, .font = fonts().helvetica_light}))->setBottom(-10);

    const auto mobileId = add<widgets::Button>("icons/mobileid.png");
    mobileId->identifier = "Mobile-ID button";
    mobileId->setScale(0.5);
    mobileId->moveTo(-kBackPlace.x, kBackPlace.y);
    mobileId->click = guarded([this] { openPage(); });

    const auto back = add<widgets::CircleButton>(
        widgets::CircleButton::Options{.identifier = "Back button", .color = kOrange, .label = texts.back});
    back->moveTo(kBackPlace.x, kBackPlace.y);
    back->click = std::move(moveBack);
    analytics().sendAppView(kView);
}

void HardAuth::openPage() {
    // A second tap while the page is open would otherwise add another page and another back
    // handler.
    if (web_)
        return;
    // The spinner outlives the page, so it may still be there from an earlier round and is then
    // used again.
    if (!loading_)
        loading_ = add<widgets::Loading>(widgets::Loading::Options{.text = translations().loading});
    data::Session& session = data::manager().session;
    // The answer may come at any time during the sign-on. If it is not there when compareAccounts
    // runs, no comparison is made and the account stays as it is.
    session.getUUIDs(guarded([this](const Maybe<Identifiers>& uuids) { uuids_ = uuids; }));
    analytics().sendEvent("Clicks", kView, "Open mobile id auth");
    // The session's mark is shared with other code, so pending_ remembers that it was this node
    // that set it.
    pending_ = session.authPending = true;

    web_ = add<AuthStep>(AuthStep::Options{.strongAuth = true});
    // The page is captured by reference because a shared pointer to it, kept in its own callback,
    // would keep it alive for good.
    web_->relativePress = [&page = *web_] { scene::stealPointers(page); };
    web_->nextStep = guarded([this] { tokenCame(); });
    if (mainScreen_) {
        // The size before the insertion is the new handler's index: with two handlers in the list,
        // it is 2.
        backID_ = mainScreen_->childBackPress.size();
        mainScreen_->childBackPress.emplace_back(guarded([this] {
            backID_.reset(); // the main screen drops it
            closePage();
            endPending();
            hideLoading();
        }));
    }
    host::requestRepaint();
    web_->slideIn();
}

void HardAuth::closePage() {
    // web_ is emptied before the page slides out, so openPage can open a new one and a later call
    // here finds nothing to do.
    if (const auto page = std::exchange(web_, nullptr)) {
        page->slideOut();
        page->removeSelf();
    }
}

// Takes the handler out of the main screen's list, unless it has been used or dropped already. The
// main screen is held weakly and its list may have become shorter, so both are checked before
// erasing.
void HardAuth::dropBackHandler() {
    const auto place = std::exchange(backID_, std::nullopt);
    if (!place || !mainScreen_)
        return;
    if (auto& handlers = mainScreen_->childBackPress; *place < handlers.size())
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(*place));
}

void HardAuth::tokenCame() {
    if (!web_)
        return;
    // The cookie must be read before closePage, which lets the page go. It is copied because it is
    // needed again after the wait and after the request.
    const std::string cookie = web_->lastCookie();
    dropBackHandler();
    closePage();
    anim.after(kAfterToken, [this, cookie] {
        // The request carries the strong identity's cookie, so the reply lists that identity's
        // identifiers and not those in uuids_.
        add<data::HttpsRequest>(
            data::HttpRequest{.url = data::manager().gateway.baseurl + "/api/user/uuids",
                              .cookie = cookie,
                              .largestBody = data::Gateway::kLargestReply},
            guarded([this, cookie](const Result<data::HttpResponse>& response) { compareAccounts(cookie, response); }));
    });
}

void HardAuth::compareAccounts(const std::string& strongCookie, const Result<data::HttpResponse>& response) {
    // The waiting ends here whatever the answer is, before the first return, so a failed request
    // does not leave other sign-ons held up.
    endPending();
    if (!response)
        return data::manager().gateway.showInternetError(response.error());

    // Only two answers can say that the identities differ, and that changes the account.
    const data::Reply reply(*response);
    if (!reply.succeeded() || !uuids_)
        return hideLoading();

    const Identifiers theirs = reply.as<Identifiers>().value_or(Identifiers());
    // One shared identifier is enough: {a, b} and {b, c} count as the same user.
    if (std::ranges::find_first_of(theirs, *uuids_) != theirs.end())
        rereadAccount("Merge successful");
    else
        data::manager().session.showAuth(guarded([this, strongCookie] { addPersonalCode(strongCookie); }));
}

void HardAuth::addPersonalCode(const std::string& strongCookie) {
    data::manager().session.addPersonalCode(strongCookie, guarded([this](bool added) {
                                                added ? rereadAccount("Personal Code added manually") : hideLoading();
                                            }));
}

// Fetches the account again and only then lets the owner go on. The outcome is kept as a view
// until the reply comes, so it has to be a string literal or something else that lives as long.
void HardAuth::rereadAccount(std::string_view outcome) {
    const auto done = [this, outcome] {
        hideLoading();
        // Taking the callback out means that it runs once, even if a second reply arrives.
        if (const auto goOn = std::exchange(proven, nullptr)) {
            analytics().sendEvent("Change", kView, outcome);
            goOn();
        }
    };
    data::manager().session.me(guarded(done), guarded([this](data::Failure failure) {
                                   if (failure == data::Failure::refusal)
                                       hideLoading();
                               }));
}

void HardAuth::endPending() {
    // Without the check, leaving this node would also clear a mark that it had not set.
    if (std::exchange(pending_, false))
        data::manager().session.authPending = false;
}

void HardAuth::hideLoading() {
    // The tree still owns the spinner while it fades, so the reference stays good until
    // removeSelf.
    if (const auto spinner = std::exchange(loading_, nullptr))
        spinner->stop(widgets::Loading::Fade::yes, [&spinner = *spinner] { spinner.removeSelf(); });
}

void HardAuth::unload() {
    dropBackHandler();
    endPending();
    if (std::exchange(web_, nullptr))
        host::Runtime::instance().repaint.setContinuousRendering(true);
    Node::unload();
}

} // namespace vosa::app
