#pragma once

#include "app/common.h"
#include "base/signal.h"
#include "data/push.h"
#include "data/session.h"
#include "scene/focusable.h"

namespace vosa::app {

// What the data manager has shown over the whole app: the sign-on page, the notices that there is no connection or
// no room on the disk, and somebody's request for rights.
class Dialogs final : public Lifetime, public Instance<Dialogs> {
public:
    explicit Dialogs(scene::Node& layout);

    // One of them is on the screen. A view of the host's own must give way then, or it would cover it.
    bool isUp() const { return authPage_ || noticeShown_ || alert_ || diskFull_; }

private:
    void openSignOnPage(data::Session::ReAuth reAuth);
    void closeSignOnPage();
    void showInternetError();
    void addNotice();
    void hideInternetError();
    void showDiskFull();
    void openRightsDialog(const data::RightsRequest& request);
    void closeRightsDialog();

    scene::Node& layout_;
    std::shared_ptr<scene::Focusable> authPage_;
    std::shared_ptr<scene::Node> internetError_; // from the report until it has faded out
    bool noticeShown_ = false;
    std::shared_ptr<scene::Node> alert_;
    std::shared_ptr<scene::Node> diskFull_;
    std::vector<Connection> connections_;
};

} // namespace vosa::app
