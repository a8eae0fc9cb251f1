// A request and its reply, apart from the server that carries them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vosa::gateway {

using Texts = std::map<std::string, std::string, std::less<>>;

struct Request {
    std::string method;
    std::string target; // as it was sent, query included
    std::string path;   // decoded, and from "/api" on where it lies under a service path
    Texts query;
    Texts headers; // by their names in lower case
    std::string body;

    // Empty when there is no such header. The name may be in any case.
    std::string header(std::string_view name) const;

    // The value of the sign-on cookie, or an empty text.
    std::string token() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    Texts headers;
};

// Thrown to end a request with an error status and a message.
struct Refusal {
    int status;
    std::string message;
};

// A route is written "GET /api/devices/{id}"; without the method it stands for all of them. Gives what the request has
// in place of each {name}, if it fits. A slash at the end makes no difference.
std::optional<Texts> matchRoute(std::string_view route, const Request& request);

// A whole number from 0 up, as a path or a query spells it. Refuses anything else.
int wholeNumber(std::string_view text);
int queryNumber(const Request& request, std::string_view name, int fallback);

} // namespace vosa::gateway
