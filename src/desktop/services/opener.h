#pragma once

#include "host/intent_manager.h"
#include "host/log.h"

#include <vector>

namespace vosa::desktop {

// Hands addresses to the desktop's opener, each as one argument and through no shell.
class Opener final : public host::URLManagerFunctions {
public:
    Opener(std::string program, bool ableToCall, host::LoBridgeFunctions& log)
        : program_(std::move(program)), ableToCall_(ableToCall), log_(log) {}

    void dial(const std::string& number) override;
    void sendSms(const std::string& to, const std::string& content) override;
    void sendEmail(const host::Email& email) override;
    void openUrl(const std::string& address) override;
    bool isAbleToCall() const override { return ableToCall_; }

    // For the host's own use: it checks nothing.
    void open(std::string address);

private:
    std::string program_;
    bool ableToCall_;
    host::LoBridgeFunctions& log_;
    std::vector<int> children_;
};

} // namespace vosa::desktop
