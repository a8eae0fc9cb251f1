#pragma once

#include "app/views/activities/activity_screen.h"
#include "app/views/activities/composer.h"
#include "app/views/activities/message_rows.h"
#include "app/views/activities/page_spinner.h"
#include "app/views/common/list_poll.h"
#include "data/net/request_queue.h"
#include "scene/fbo_object.h"

namespace vosa::app::activities {

// The family's message board. It polls for the newest messages, loads older ones when it is pulled down past its top,
// and tells the gateway which ones this phone has shown.
class MessageListView final : public ActivityScreen {
public:
    explicit MessageListView(const Context& context);

    void bypassStarted() override;
    void bypassEnded() override;

private:
    using Messages = List<data::MessageItem>;

    void getFreshInfo();
    void updateContent();
    void loadMoreContent();
    void pageArrived(const Messages& page);
    void post(const std::string& text);
    void sendReceipt(MessageRow& row);

    Messages showable(const Messages& newestFirst);
    std::shared_ptr<MessageRow> makeRow(const Ref<data::MessageItem>& message);
    void showRows(MessageRows::Rows rows);
    int loadedCount() const;

    List<data::Person> family_;
    std::shared_ptr<scene::FboObject> layer_;
    std::shared_ptr<MessageRows> list_;
    std::shared_ptr<Composer> addBar_;
    ListPoll poll_{*this, [this] { getFreshInfo(); }};
    data::RequestQueue receipts_{*this}; // they go with the board

    int messageLimit_;               // how many of the newest a poll asks for
    std::vector<Maybe<Id>> rowless_; // of the messages by strangers, which count towards a page's offset

    bool ableToGetMore_ = true;
    bool getList_ = false; // a page has been asked for since the last merge
    Timestamp lastLoad_;
    Weak<PageSpinner> spinner_;
};

} // namespace vosa::app::activities
