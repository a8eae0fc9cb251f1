#pragma once

#include "base/signal.h"
#include "data/net/request_queue.h"
#include "data/topic.h"

namespace vosa::data {

class Reply;

struct Call {
    enum class Notice { shown, withheld };

    const char* method = "GET";
    std::string path; // under the base address
    std::string body;
    std::string subject; // what a command sets, so that only the newest is ever sent again
    Failed failed;       // here, for a failure of the transport only
    Done replay;         // runs the operation again after the sign-on that a 401 leads to
    Notice notice = Notice::shown;
    std::string url; // in place of the path
    // For an operation whose reply, and whatever its caller does with it, asks for a repaint wherever it changes what
    // is shown, `leftToResult`: so a poll whose answer is as before draws nothing. A failure asks for one all the same.
    HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished;
};

// The frame of every call to the gateway: the address, the cookie, the check of the reply and its decoding.
class Gateway : public Topic {
public:
    // Far more than the longest list that any operation gives, a few tens of kilobytes. A reply is parsed and decoded
    // into records on the app thread, at about half a second a megabyte, so a longer one is refused before it is read
    // whole: by every call through `send`, and by any other request to the gateway.
    static constexpr std::size_t kLargestReply = 512 << 10;

    Gateway(DataManager& manager, scene::Node& node);

    // `replied` gets every reply, refusals too.
    Weak<HttpsRequest> send(Call call, Callback<void(const Reply&)> replied = {});

    // For a call whose reply only says whether it was carried out.
    void command(Call call, Done done = {}, Failed failed = {});

    // Reports a failure of the transport, unless it is a passing one.
    void showInternetError(std::string_view error = {}) const;

    void dropKeptCalls() { requests_.dropKept(); }
    void dropCallsOfEarlierAccounts();

    const std::string baseurl;
    const std::string logoutURL;

    Signal<> unreachable;
    Signal<> reachable; // a reply has passed the check

private:
    RequestQueue requests_;
};

// An id as one segment of a path.
std::string segment(const Id& id);

inline std::string segment(const Maybe<Id>& id) {
    return segment(id.value_or(Id()));
}

} // namespace vosa::data
