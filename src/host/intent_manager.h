#pragma once

#include <string>

namespace vosa::host {

struct Email {
    std::string to;
    std::string subject;
    std::string description;
    std::string content;
};

// Jobs that the device's own apps do. None reports back.
class URLManagerFunctions {
public:
    virtual ~URLManagerFunctions() = default;

    virtual void dial(const std::string& number) = 0;
    virtual void sendSms(const std::string& to, const std::string& content) = 0;
    virtual void sendEmail(const Email& email) = 0;

    // Only http and https addresses are opened, since one can come from a push.
    virtual void openUrl(const std::string& address) = 0;

    virtual bool isAbleToCall() const = 0;
};

} // namespace vosa::host
