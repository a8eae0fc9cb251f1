#pragma once

#include "data/net/https_request.h"

namespace vosa::data {

// Sends requests as children of one node, and keeps those that fail in transport until another one with their cookie
// gets through. They are then sent again, so a completion can run once for every attempt.
class RequestQueue : public Lifetime {
public:
    explicit RequestQueue(scene::Node& parent) : parent_(parent) {}

    // `subject` names what a command sets. An earlier command on the same subject is not sent again after this one.
    Weak<HttpsRequest> send(HttpRequest params, HttpsRequest::Completion completeFunc, std::string subject = {},
                            HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished);

    void dropKept();

    // Forgets the requests, kept or under way, that were made with some other cookie.
    void dropOthersThan(const std::string& cookie);

private:
    struct Entry {
        HttpRequest params;
        HttpsRequest::Completion completeFunc;
        std::string subject;
        HttpsRequest::Frames frames;
        bool superseded = false;
        Weak<HttpsRequest> attempt;

        bool isForeignTo(const std::string& cookie) const { return !params.cookie.empty() && params.cookie != cookie; }
    };
    using EntryRef = std::shared_ptr<Entry>;

    void attempt(const EntryRef& entry);
    void finish(const EntryRef& entry, const Result<HttpResponse>& response);
    void keep(const EntryRef& entry);
    void resendKept(const std::string& cookie);

    scene::Node& parent_;
    std::vector<EntryRef> underWay_;
    std::vector<EntryRef> kept_;
};

} // namespace vosa::data
