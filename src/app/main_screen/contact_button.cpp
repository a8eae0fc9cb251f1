#include "app/main_screen/contact_button.h"

#include "host/intent_manager.h"
#include "widgets/controls/button.h"

namespace vosa::app {

std::shared_ptr<scene::Node> makeContactButton(Contact kind, Ref<data::Person> person, Callback<bool()> allowed) {
    auto button = make<widgets::Button>(kind == Contact::call ? "icons/call.png" : "icons/sms.png");
    button->setScale(0.5);
    button->click = [kind, person = std::move(person), allowed = std::move(allowed), &self = *button] {
        if (self.alpha < 1 || !allowed())
            return;
        const std::string number = "+" + person->phone.value_or("");
        if (kind == Contact::call)
            host::services().intents.dial(number);
        else
            host::services().intents.sendSms(number, "");
    };
    return button;
}

} // namespace vosa::app
