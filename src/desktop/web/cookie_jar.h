#pragma once

#include <map>
#include <string>

namespace vosa::desktop {

// A web view's cookies, for as long as it lives. They go by host alone: paths and lifetimes are not kept.
class CookieJar {
public:
    // For the domain and the hosts below it.
    void set(std::string_view domain, const std::string& name, const std::string& value);
    void remove(std::string_view domain, const std::string& name);
    void clear() { cookies_.clear(); }

    // Takes the value of a Set-Cookie header. Such a cookie goes back only to the very host that set it.
    void receive(const std::string& host, std::string_view header);

    // The value of the Cookie header for a request, or nothing.
    std::string headerFor(const std::string& host, bool secure) const;

private:
    struct Cookie {
        std::string value;
        bool forSubdomains = false;
        bool secureOnly = false;
    };

    void store(std::string domain, std::string name, Cookie cookie);

    std::map<std::pair<std::string, std::string>, Cookie> cookies_; // by domain and name
};

} // namespace vosa::desktop
