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
    data::Permissions& permissions = data::manager().permissions;
    if (context_.data.person)
        permissions.requestPermission(*context_.data.person);
    else if (context_.data.home)
        permissions.requestPermissionProduct(*context_.data.home);
    if (!analyticsView_.empty())
        analytics().sendEvent("Clicks", analyticsView_, "Ask for permission");

    asked_ = true;
    alert_->newText(translations().alerts.rightssent, FullAlert::Fade::yes);
    alert_->option2->deactivate();
}

} // namespace vosa::app
