#pragma once

#include "desktop/services/sign_on_server.h"
#include "desktop/views/form.h"
#include "desktop/views/phrase.h"
#include "desktop/views/text_field.h"

#include <deque>
#include <thread>

namespace vosa::desktop {

// The operator's sign-on page. A call that comes while it is open waits its turn, so that each gets its own answer.
class SignOnForm final : public host::Authenticator, public Form {
public:
    SignOnForm(ViewStack& stack, SignOnServer server);

    // Ends the sign-on that this form made last.
    void logout(const std::string& locale) override;

    bool hidesApp() const override { return true; }

    // What it tells the user, besides its fixed texts.
    const std::string& note() const { return note_.text(); }
    std::string complaint() const;

private:
    enum Control { kAccount, kPassword, kSignOn, kCancel, kControls };

    void startSignOn(const host::SignOnRequest& request) override;
    void showNextRequest();
    void submit();
    void answered(const tl::expected<host::SignOnResult, SignOnServer::Refusal>& answer);
    void cancel();
    void finish();

    void paint(Painter& painter) override;
    void paintBanner(Painter& painter, double height);
    void activate(int control) override;
    void key(Key key) override;
    void type(std::string_view text) override;
    TextField* focusedField();

    SignOnServer server_;
    std::deque<host::SignOnRequest> requests_;
    int round_ = 0; // tells the answers that come for a form which has closed since
    TextField account_{TextField::Echo::plain};
    TextField password_{TextField::Echo::masked};
    Paragraph note_;
    const Phrase* complaint_ = nullptr;
    bool waiting_ = false;
    std::string token_;
    Surface scenery_;
    Surface wordmark_;

    std::jthread noteFetch_;
    std::jthread signOn_;
    std::jthread logout_;
};

} // namespace vosa::desktop
