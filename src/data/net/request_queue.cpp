#include "data/net/request_queue.h"

#include <algorithm>

namespace vosa::data {

Weak<HttpsRequest> RequestQueue::send(HttpRequest params, HttpsRequest::Completion completeFunc, std::string subject,
                                      HttpsRequest::Frames frames) {
    std::erase_if(underWay_, [](const EntryRef& entry) { return !entry->attempt; }); // cancelled by its sender
    if (!subject.empty()) {
        std::erase_if(kept_, [&subject](const EntryRef& kept) { return kept->subject == subject; });
        for (const EntryRef& earlier : underWay_)
            earlier->superseded = earlier->superseded || earlier->subject == subject;
    }
    const auto entry = std::make_shared<Entry>(std::move(params), std::move(completeFunc), std::move(subject), frames);
    attempt(entry);
    return entry->attempt;
}

void RequestQueue::attempt(const EntryRef& entry) {
    underWay_.push_back(entry);
    entry->attempt = parent_.add<HttpsRequest>(
        entry->params, guarded([this, entry](const Result<HttpResponse>& response) { finish(entry, response); }),
        entry->frames);
}

void RequestQueue::finish(const EntryRef& entry, const Result<HttpResponse>& response) {
    std::erase(underWay_, entry);
    if (!response && !entry->superseded)
        keep(entry);
    entry->completeFunc(response);
    if (response)
        resendKept(entry->params.cookie);
}

// A request of an earlier sign-on must not slip out before it is known whether the account is still the same.
void RequestQueue::resendKept(const std::string& cookie) {
    for (const EntryRef& kept : std::exchange(kept_, {})) {
        if (kept->isForeignTo(cookie))
            kept_.push_back(kept);
        else
            attempt(kept);
    }
}

void RequestQueue::keep(const EntryRef& entry) {
    const auto sameRead = std::ranges::find_if(kept_, [&entry](const EntryRef& kept) {
        return entry->params.method == "GET" && kept->params.method == "GET" && kept->params.url == entry->params.url;
    });
    if (sameRead == kept_.end())
        kept_.push_back(entry);
    else
        *sameRead = entry;
}

void RequestQueue::dropKept() {
    kept_.clear();
    for (const EntryRef& entry : underWay_)
        entry->superseded = true;
}

void RequestQueue::dropOthersThan(const std::string& cookie) {
    const auto isForeign = [&cookie](const EntryRef& entry) { return entry->isForeignTo(cookie); };
    for (const EntryRef& entry : underWay_) {
        if (isForeign(entry) && entry->attempt)
            entry->attempt->cancel();
    }
    std::erase_if(underWay_, isForeign);
    std::erase_if(kept_, isForeign);
}

} // namespace vosa::data
