/*
 * Turns pending push payloads into alerts and works them off one at a time. getPushData reads the
 * host's texts, take sorts each into a link, an alert or nothing, and enqueue keeps the queue free
 * of repeats. initAlertQueue then opens the view an alert names or, after a short delay, has the
 * rights dialog requested. The end of that dialog must be reported through rightsDialogClosed,
 * because initAlertQueue does nothing while `shown_` is set. The remaining methods register the
 * installation and keep the notification settings in my record.
 */
#include "data/push.h"

#include "base/strings.h"
#include "data/data_manager.h"
#include "data/reply.h"
#include "host/intent_manager.h"
#include "host/push_notifications.h"

namespace vosa::data {
namespace {

// Both count from the start of the run.
constexpr Duration kTooEarly = 2s;
// An alert for a view that initAlertQueue reaches later than this is dropped: at 12 s it opens, at
// 25 s it does not.
constexpr Duration kNavigationWindow = 20s;

constexpr Duration kDialogDelay = 500ms;
constexpr Duration kBrowserDelay = 1s;
constexpr const char* kSettingsPath = "/api/user/settings";

// On iOS the text sits inside `aps`; copying it up lets take look in one place. Null when the text
// cannot be read as a payload.
Ref<PushPayload> parsePayload(std::string_view text) {
    const auto payload = fromJson<PushPayload>(parseJson(text));
    if (payload && host::isIos() && payload->aps)
        payload->alert = payload->aps->alert;
    return payload;
}

// Empty while the host has no installation id, and then the callers send nothing.
Maybe<std::string> installationPath() {
    const auto id = host::services().push.getInstallationId();
    return id ? Maybe<std::string>("/api/user/installations/" + segment(Id(*id))) : std::nullopt;
}

} // namespace

Push::Push(DataManager& manager) : Topic(manager), alerts_(manager.node()->add<scene::Node>("Alerts")) {
    host::services().push.onPushNotification = [this] { pushArrived(); };
}

// The host's service outlives this object and its callback holds `this`, so it has to be taken
// back here.
Push::~Push() {
    host::services().push.onPushNotification = nullptr;
}

// One that comes at another time stays pending until the next read.
void Push::pushArrived() {
    if (manager_.onScreen && (host::isIos() || manager_.sinceStart() > kTooEarly)) {
        host::requestRepaint();
        getPushData();
    }
}

void Push::getPushData() {
    host::PushNotificationsFunctions& service = host::services().push;
    const bool openedOnIos = host::isIos() && service.pushHasBeenOpened();
    // Read here as the payload of the push that opened the app, whatever the getter is called.
    const auto opening = host::isIos() ? nullptr : parsePayload(service.getDeviceToken().value_or(""));

    const auto pending = service.getPushData();
    // With nothing pending, the opening push is itself taken. Otherwise it only marks the pending
    // payload that has the same `push_hash`.
    if (pending.empty() && opening && opening->push_hash)
        take(*opening, true);
    for (const std::string& text : pending) {
        if (const auto payload = parsePayload(text))
            take(*payload, openedOnIos || (opening && same(payload->push_hash, opening->push_hash)));
    }
    if (alertsQueue_.empty() || !manager_.onScreen)
        return;

    initListener(pushreceived);
    // A copy of the Ref, which keeps the alert alive after it is erased from the queue below.
    const auto first = alertsQueue_.front();
    if (first->isNavigation()) {
        // The flag is cleared as it is read. An alert that did not open the app stays at the front
        // for a later initAlertQueue.
        if (!std::exchange(first->openedTheApp, false))
            return;
        std::erase(alertsQueue_, first);
        openView(*first->data->view);
    }
    initAlertQueue();
}

// A payload without a text is ignored, and `uri` wins over `details`. A link counts only if its
// push opened the app, whereas a request for rights is queued in any case.
void Push::take(const PushPayload& payload, bool openedTheApp) {
    if (!payload.alert)
        return;
    if (payload.uri) {
        // The callback outlives the payload, so it owns its address. Backslashes go because
        // slashes may come escaped: "a\/b" becomes "a/b".
        if (openedTheApp)
            manager_.after(kBrowserDelay, [address = replaceAll(*payload.uri, "\\", "")] {
                host::services().intents.openUrl(address);
            });
    } else if (payload.details) {
        const bool asksForRights = payload.details->view && payload.details->view->type == "permission";
        if (asksForRights || openedTheApp)
            enqueue({replaceAll(*payload.alert, "\n", "<br>"), payload.details,
                     host::isIos() ? payload.alert : payload.push_hash, openedTheApp});
    }
}

// At most one navigation alert waits at a time. The old one is erased before the search for
// repeats, so the same alert coming again replaces itself and brings its own `openedTheApp`. Two
// alerts without an identity count as equal.
void Push::enqueue(Alert alert) {
    if (alert.isNavigation())
        std::erase(alertsQueue_, findFirst(alertsQueue_, [](const Alert& queued) { return queued.isNavigation(); }));
    if (!findFirst(alertsQueue_, [&alert](const Alert& queued) { return queued.identity == alert.identity; }))
        alertsQueue_.push_back(std::make_shared<Alert>(std::move(alert)));
}

void Push::initAlertQueue() {
    while (!shown_ && !alertsQueue_.empty() && !rightsRequested.empty()) {
        const auto first = alertsQueue_.front();
        // An alert with buttons stays in the queue until its dialog closes, which keeps hasAlerts
        // true meanwhile.
        if (first->data->buttons) {
            alerts_->anim.after(kDialogDelay, [this] { showRightsDialog(); });
            return;
        }
        std::erase(alertsQueue_, first);
        if (first->isNavigation() && manager_.sinceStart() < kNavigationWindow)
            openView(*first->data->view);
    }
}

// The queue may have changed during the delay, and several delayed calls may be under way, so each
// condition is tested again.
void Push::showRightsDialog() {
    if (shown_ || alertsQueue_.empty())
        return;
    if (!alertsQueue_.front()->data->buttons)
        return initAlertQueue();

    shown_ = alertsQueue_.front();
    RightsRequest request{shown_->title, shown_->data->language.value_or("")};
    for (const auto& button : *shown_->data->buttons) {
        // One offer for each button, `control` before `write`; a button with neither adds none.
        if (const auto& offer = button->control ? button->control : button->write)
            request.offers.push_back(offer);
    }
    rightsRequested.emit(request);
}

// With no dialog up, `shown_` is null, nothing is erased and the queue simply runs on.
void Push::rightsDialogClosed() {
    std::erase(alertsQueue_, std::exchange(shown_, nullptr));
    initAlertQueue();
}

// Types without a case of their own go through unchanged: "home" with the object "a7" opens
// ("home", "a7").
void Push::openView(const PushView& view) {
    const std::string type = view.type.value_or("");
    MainScreen& screen = manager_.mainScreen();
    if (type == "shopping")
        screen.openViewListener("doings", "shopping");
    else if (type == "notice" || type == "messages")
        screen.openViewListener("doings", "messages");
    else if (type == "remainder") // as the gateway spells it
        screen.openViewListener("doings", "reminder");
    else
        screen.openViewListener(type, view.objectId.value_or(Id()).text());
}

void Push::sendNewToken() {
    manager_.people.getMe();
    if (const auto path = installationPath()) {
        // Set as the request goes out, not when it is answered.
        pushTokenSent = true;
        manager_.gateway.send({.method = "POST", .path = *path, .subject = *path});
    }
}

void Push::clearPushToken() {
    if (const auto path = installationPath())
        manager_.gateway.send({.method = "DELETE", .path = *path, .subject = *path});
}

void Push::getUserSettings(Done done) {
    manager_.gateway.send({.path = kSettingsPath}, [this, done](const Reply& reply) {
        const auto account = reply.record<Person>();
        // My record is looked up only when the reply brings settings. `done` below does not depend
        // on that.
        if (const auto own = account && account->settings ? manager_.people.getMe() : nullptr) {
            own->settings = account->settings;
            manager_.people.refresh(own);
        }
        if (!reply.isRefused())
            done();
    });
}

// `setting` picks the switch to change. The record changes before the request is made, because the
// body carries all of its settings and not just this one.
void Push::updateUserSettings(Maybe<bool> UserSettings::*setting, bool status) {
    const auto own = manager_.people.getMe();
    if (!own)
        return;
    ensure(own->settings).*setting = status;
    manager_.gateway.command(
        {.method = "PUT", .path = kSettingsPath, .body = body({{"settings", own->settings}}), .subject = kSettingsPath},
        [this, own] { manager_.people.refresh(own); });
}

} // namespace vosa::data
