// One request as its handler sees it: who asks, about what, and with which body. Every look-up and every reading of
// the body refuses the request where it fails, so a handler reads all that it needs before it changes anything.
#pragma once

#include "base/time.h"
#include "gateway/family.h"
#include "gateway/net/http.h"

namespace vosa::gateway {

// A JSON object whose members are checked as they are read. A null or an empty text counts as absent for `has`.
class Body {
public:
    explicit Body(const std::string& text);

    bool has(const char* key) const;
    std::string text(const char* key) const;
    std::string filledText(const char* key) const;
    std::string oneOf(const char* key, std::initializer_list<std::string_view> choices) const;
    bool flag(const char* key) const;
    double number(const char* key, double least, double most) const;
    std::int64_t time(const char* key) const;
    std::vector<std::string> texts(const char* key) const;
    const Json& object(const char* key) const;

private:
    const Json& member(const char* key, bool (Json::*isKind)() const noexcept, const char* kind) const;

    Json json_;
};

struct Call {
    Family& family;
    const Request& request;
    const std::string& origin;
    Timestamp now;
    Texts params;
    std::string userId; // empty on the public paths

    Body body() const { return Body(request.body); }

    // For a body that is a list of texts.
    std::vector<std::string> bodyTexts() const;

    Json& me() const { return family.account(userId); }

    // A device on which the caller has at least this level.
    Json& device(const std::string& id, Level needed) const;

    // The same for the path's {device}, which must also be of this type.
    Json& pathDevice(std::string_view type, Level needed) const;

    // A phone that proves itself by its hash in place of a cookie.
    Json& provenPhone(const std::string& id, const std::string& hash) const;
};

// The reply of a request that has nothing to tell.
Json done();

} // namespace vosa::gateway
