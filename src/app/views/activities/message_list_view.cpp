#include "app/views/activities/message_list_view.h"

#include "app/views/activities/bar_fields.h"
#include "app/views/activities/message_alignment.h"
#include "app/views/activities/parts.h"
#include "app/views/common/header_bar.h"
#include "data/data_manager.h"
#include "host/log.h"

#include <ranges>

namespace vosa::app::activities {
namespace {

constexpr const char* kAnalyticsPath = "main.activities.messages";
constexpr const char* kReceiptPath = "/api/dashboard/notices/messageLog";
constexpr int kPage = data::Doings::kMessagePage;
constexpr Milliseconds kPageInterval = 5500ms;
constexpr double kFieldWidth = 400;
constexpr std::size_t kTextLimit = 1000;

data::Doings& doings() {
    return data::manager().doings;
}

int storedCount() {
    return static_cast<int>(doings().messages().size());
}

std::shared_ptr<Composer> makeAddBar() {
    const auto field = makeParagraphField(
        {.placeholder = translations().messaging.add_item, .textLimit = kTextLimit, .width = kFieldWidth});
    field->eventsDatePick = true; // a stray tap on the text must not post it
    return make<Composer>(field);
}

// The layer takes the list's place on the screen.
std::shared_ptr<scene::FboObject> makeLayerAround(const std::shared_ptr<MessageRows>& list) {
    const auto layer = make<scene::FboObject>("messages", Size(list->size));
    layer->position.y = list->y();
    list->position.y = 0;
    layer->add(list);
    layer->fboUpdatesDisabled = true;

    // Its texture has a texel for a layout unit, which would blur the texts on a finer screen.
    if (widgets::isDenseScreen())
        layer->bypassFbo(true);
    return layer;
}

} // namespace

MessageListView::MessageListView(const Context& context)
    : ActivityScreen("messageListView", context), family_(data::manager().people.getFamily()),
      list_(make<MessageRows>()), messageLimit_(std::max(kPage, storedCount())) {
    layer_ = add(makeLayerAround(list_));
    addBar_ = add(makeAddBar());
    add<HeaderBar>(translations().messaging.title);

    list_->loadMoreContent = guarded([this] { loadMoreContent(); });
    addBar_->started = guarded([this] { list_->setTyping(true); });
    addBar_->ended = guarded([this](const std::string& text) {
        if (!text.empty())
            post(text);
        list_->setTyping(false);
    });

    updateContent();
    list_->scrollToEnd(widgets::Arrival::instant);
    addHint(translations().hints.messagingList, list_);
}

void MessageListView::bypassStarted() {
    analytics().sendAppView(kAnalyticsPath);
    poll_.start(ListPoll::First::later);
}

void MessageListView::bypassEnded() {
    poll_.stop();
    addBar_->cancel();
}

void MessageListView::getFreshInfo() {
    doings().allMessageList(messageLimit_, guarded([this] { updateContent(); }));
}

void MessageListView::updateContent() {
    const bool wasEmpty = list_->rows().empty();
    const MessageAlignment alignment = alignMessages(list_->messages(), showable(doings().messages()));

    MessageRows::Rows rows;
    for (const auto& [message, index] : alignment.lines) {
        rows.push_back(index ? list_->rows()[*index] : makeRow(message));
        rows.back()->setMessage(message);
    }
    showRows(std::move(rows));
    if (wasEmpty || alignment.arrived > 0)
        list_->scrollToEnd();

    // The news have pushed older messages out of the list, whose receipts are to go on being polled.
    messageLimit_ = std::max(messageLimit_ + alignment.arrived - alignment.removed, 1);
    if (alignment.arrived > 0 && storedCount() != messageLimit_)
        getFreshInfo();
    else
        getList_ = false;
}

void MessageListView::loadMoreContent() {
    const bool tooSoon = getList_ || spinner_ || host::timestamp() - lastLoad_ < kPageInterval;
    if (tooSoon || !ableToGetMore_ || loadedCount() < messageLimit_)
        return;
    spinner_ = add<PageSpinner>();
    getList_ = true;
    lastLoad_ = host::timestamp();
    doings().moreMessageList(loadedCount(),
                             guarded([this](const Maybe<Messages>& page) { pageArrived(page.value_or(Messages())); }));
}

void MessageListView::pageArrived(const Messages& page) {
    ableToGetMore_ = std::ssize(page) >= kPage;
    if (spinner_)
        spinner_->leave();

    // News that have come since the last poll shift the page towards what is shown already.
    const Messages shown = list_->messages();
    MessageRows::Rows rows;
    for (const auto& message : showable(page)) {
        if (!data::findItem(shown, message->id))
            rows.push_back(makeRow(message));
    }
    rows.insert(rows.end(), list_->rows().begin(), list_->rows().end());
    showRows(std::move(rows));
}

void MessageListView::post(const std::string& text) {
    const auto message = std::make_shared<MessageItem>();
    message->id = data::Doings::newId();
    message->content = text;
    message->createdAt = host::timestamp();
    message->createdBy = data::manager().people.myId();
    message->messageLogs.emplace();

    messageLimit_ = storedCount() + 1;
    doings().updateDoings(message, data::Save::later, [message](const Ref<MessageItem>& copy) {
        if (copy->content == message->content)
            *message = *copy;
    });
    analytics().sendEvent("Clicks", kAnalyticsPath, "New message");

    // It has been appended to a list that runs from the newest to the oldest.
    std::ranges::rotate(doings().messages(), std::prev(doings().messages().end()));

    MessageRows::Rows rows = list_->rows();
    rows.push_back(makeRow(message));
    showRows(std::move(rows));
}

void MessageListView::sendReceipt(MessageRow& row) {
    const data::DataManager& manager = data::manager();
    const std::string id = row.message()->id->text();
    receipts_.send({.url = manager.gateway.baseurl + kReceiptPath,
                    .method = "POST",
                    .body = id,
                    .cookie = manager.session.authCookie()},
                   row.guarded([&row](const Result<data::HttpResponse>& response) {
                       if (!response)
                           host::log("A read receipt was not delivered: {}", response.error());
                       else if (!response->isRefusal())
                           row.selfseen = true;
                   }),
                   id);
}

// Those whose authors are known, oldest first. The others are only counted.
MessageListView::Messages MessageListView::showable(const Messages& newestFirst) {
    Messages messages;
    for (const auto& message : newestFirst | std::views::reverse) {
        if (isKnownMember(message->createdBy)) {
            messages.push_back(message);
            std::erase(rowless_, message->id);
        } else if (!data::holds(rowless_, message->id)) {
            rowless_.push_back(message->id);
        }
    }
    return messages;
}

std::shared_ptr<MessageRow> MessageListView::makeRow(const Ref<MessageItem>& message) {
    const auto row = make<MessageRow>(message, family_);
    row->receiptDue = guarded([this, &row = *row] { sendReceipt(row); });
    return row;
}

void MessageListView::showRows(MessageRows::Rows rows) {
    if (!rows.empty())
        layer_->fboUpdatesDisabled = false;
    list_->setRows(std::move(rows));
}

int MessageListView::loadedCount() const {
    const auto named = std::ranges::count_if(list_->rows(), [](auto& row) { return isGatewayId(row->message()->id); });
    return static_cast<int>(named + std::ssize(rowless_));
}

} // namespace vosa::app::activities
