/*
 * Runs the host's sign-on and passes its outcome to the session. The request is prepared at
 * construction and sent in arrived; the answer comes back through receiveToken or cancelled. Both
 * endings go through slideOut, which turns on the continuous drawing that arrived turned off.
 */
#include "app/login/auth_step.h"

#include "data/data_manager.h"
#include "scene/rectangle.h"

namespace vosa::app {

AuthStep::AuthStep(Options options)
    : Step("Auth"), request_{data::localeOf(data::manager().stores.settings->language), options.strongAuth,
                             options.reAuth},
      sso_(host::services().newAuthenticator()) {
    active = false;
    add<scene::Rectangle>(screenSize(), kWhite);
    analytics().sendAppView("setup.login");
    sso_->onReceiveToken = guarded([this](const host::SignOnResult& result) { receiveToken(result); });
    sso_->onAuthCancel = guarded([this] { cancelled(); });
}

// The host's view covers the app, so there is nothing to draw meanwhile.
void AuthStep::arrived() {
    host::Runtime::instance().repaint.setContinuousRendering(false);
    if (sso_)
        sso_->authenticate(request_);
}

void AuthStep::slideOut(Direction direction, Callback<void()> completefunc) {
    host::Runtime::instance().repaint.setContinuousRendering(true);
    host::requestRepaint();
    Step::slideOut(direction, std::move(completefunc));
}

void AuthStep::receiveToken(const host::SignOnResult& result) {
    const auto cookie = data::Session::cookieFor(result.token);
    if (!cookie) {
        host::logError("The sign-on gave a token that cannot be used");
        return cancelled();
    }
    lastCookie_ = *cookie;

    // Without a previous profile, anybody counts as the same person. If a strong sign-on changes
    // from profile A to B, the session keeps its old cookie, but the step still moves on and
    // lastCookie has the new one.
    const bool samePerson = result.previousProfileId.empty() || result.previousProfileId == result.currentProfileId;
    if (data::Session& session = data::manager().session; !request_.strongAuth || samePerson) {
        session.setAuthCookie(lastCookie_);
        session.authPending = false;
    }
    slideOut();
    nextStep();
}

void AuthStep::cancelled() {
    data::Session& session = data::manager().session;
    // Nothing new was obtained, so this goes back to the cookie in use.
    lastCookie_ = session.authCookie();
    session.loggingOut = session.authPending = false;
    slideOut();
    slideIn();
}

// Takes the host's view away with it.
void AuthStep::unload() {
    sso_ = nullptr;
    Step::unload();
}

} // namespace vosa::app
