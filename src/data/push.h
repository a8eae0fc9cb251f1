#pragma once

#include "base/signal.h"
#include "data/records/person.h"
#include "data/records/push_payload.h"
#include "data/topic.h"
#include "scene/node.h"

namespace vosa::data {

// Somebody asks for rights to one of my devices.
struct RightsRequest {
    std::string title;    // rich text
    std::string language; // of the request: "et", "en" or "ru"
    List<RightsOffer> offers;
};

// Push notifications: registering for them, choosing which I get, and turning them into dialogs and navigation.
class Push : public Topic {
public:
    explicit Push(DataManager& manager);
    ~Push();

    // Reads what is pending, and acts on it.
    void getPushData();

    // Works the queue off, until a dialog is up or nothing is left.
    void initAlertQueue();

    // The dialog that `rightsRequested` opened has gone.
    void rightsDialogClosed();

    // A dialog is up, or something is waiting.
    bool hasAlerts() const { return !alertsQueue_.empty(); }

    // Holds the dialog.
    scene::Node& alerts() const { return *alerts_; }

    void sendNewToken();
    void clearPushToken();

    // Which changes of the lists I am told of. They are my record's `settings`.
    void getUserSettings(Done done = {});
    void updateUserSettings(Maybe<bool> UserSettings::*setting, bool status);

    bool pushTokenSent = false;

    Signal<const RightsRequest&> rightsRequested;
    Signal<> pushreceived; // something is about to come in front

private:
    struct Alert {
        std::string title;
        Ref<PushDetails> data;
        Maybe<std::string> identity;
        bool openedTheApp = false;

        bool isNavigation() const { return data->view && data->view->type != "permission"; }
    };

    void pushArrived();
    void take(const PushPayload& payload, bool openedTheApp);
    void enqueue(Alert alert);
    void showRightsDialog();
    void openView(const PushView& view);

    std::vector<Ref<Alert>> alertsQueue_;
    Ref<Alert> shown_;
    std::shared_ptr<scene::Node> alerts_;
};

} // namespace vosa::data
