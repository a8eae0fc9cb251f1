#pragma once

#include "app/common.h"
#include "app/login/auth_step.h"
#include "app/main_screen/magazine.h"
#include "data/net/http.h"
#include "widgets/controls/loading.h"

namespace vosa::app {

// Has the user prove who they are with a strong sign-on, which the contract search needs of an account that has no
// personal code. If that identity is not the account's yet, it is added to the account.
class HardAuth final : public scene::Node {
public:
    HardAuth(Weak<Magazine> mainScreen, Callback<void()> moveBack);

    void unload() override;

    Callback<void()> proven;

private:
    void openPage();
    void closePage();
    void dropBackHandler();
    void tokenCame();
    void compareAccounts(const std::string& strongCookie, const Result<data::HttpResponse>& response);
    void addPersonalCode(const std::string& strongCookie);
    void rereadAccount(std::string_view outcome);
    void endPending();
    void hideLoading();

    Weak<Magazine> mainScreen_;
    std::shared_ptr<AuthStep> web_;
    std::shared_ptr<widgets::Loading> loading_;
    Maybe<std::size_t> backID_;
    Maybe<std::vector<std::string>> uuids_; // the account's identifiers, once the gateway has given them
    bool pending_ = false;                  // other calls' sign-ons are waiting for this one
};

} // namespace vosa::app
