#pragma once

#include "host/async_callback.h"

#include <map>
#include <optional>
#include <string>

namespace vosa::host {

enum class PhoneType {
    home = 1,
    mobile,
    work,
    faxWork,
    faxHome,
    pager,
    other,
    callback,
    car,
    companyMain,
    isdn,
    main,
    otherFax,
    radio,
    telex,
    ttyTdd,
    workMobile,
    workPager,
    assistant,
    mms
};

struct Contact {
    std::string name;
    std::map<PhoneType, std::string> numbers; // as the address book stores them
};

// The phone's address book, in front of the app.
class Contacts {
public:
    virtual ~Contacts() = default;

    virtual void startPickingContact() = 0;

    // Empty when the pick failed or was cancelled.
    AsyncCallback<const std::optional<Contact>&> onContactPicked{"onContactPicked"};
};

} // namespace vosa::host
