#include "app/views/common/rights_gate.h"

#include "data/data_manager.h"
#include "widgets/dialogs/full_alert.h"

namespace vosa::app {

using widgets::FullAlert;

RightsGate::RightsGate(Context context, std::string analyticsView)
    : Node("rights gate"), context_(std::move(context)), analyticsView_(std::move(analyticsView)),
      alert_(add<FullAlert>(FullAlert::Options{.message = translations().alerts.insufficentrights,
                                               .option1 = translations().back,
                                               .option2 = translations().newrequest})) {
    alert_->optionChosen = guarded([this](widgets::Choice choice) {
        if (choice == widgets::Choice::first)
            context_.host().close();
        else
            askForRights();
    });
    postActivate = [this] {
        if (asked_)
            alert_->option2->deactivate();
    };
}

void RightsGate::askForRights() {
    asked_ = true;
    alert_->newText(translations().alerts.rightssent, FullAlert::Fade::yes);
    alert_->option2->deactivate();

    // One that found no connection is sent again by itself.
    const data::Failed failed = guarded([this](data::Failure failure) {
        if (failure == data::Failure::refusal)
            offerAgain();
    });
    data::Permissions& permissions = data::manager().permissions;
    if (context_.data.person)
        permissions.requestPermission(*context_.data.person, {}, failed);
    else if (context_.data.home)
        permissions.requestPermissionProduct(*context_.data.home, {}, failed);
    if (!analyticsView_.empty())
        analytics().sendEvent("Clicks", analyticsView_, "Ask for permission");
}

void RightsGate::offerAgain() {
    asked_ = false;
    alert_->newText(translations().alerts.insufficentrights);
    alert_->option2->activate();
}

} // namespace vosa::app
