/*
 * Keeps cookies in a map by domain and name, filled directly through set or from response headers
 * through receive, and joins those that match a host into the value of one Cookie header. Both
 * ways in end in store, which drops what could not stand in a header, so headerFor can write names
 * and values out without escaping them.
 */
#include "desktop/web/cookie_jar.h"

#include "base/strings.h"

namespace vosa::desktop {
namespace {

std::string bareDomain(std::string_view domain) {
    return asciiLower(domain.starts_with('.') ? domain.substr(1) : domain);
}

// A semicolon would begin another attribute and a line break another header. The characters are
// taken as unsigned so that bytes of UTF-8 above 127 do not compare as negative and get refused.
bool fitsInHeader(std::string_view text) {
    return std::ranges::none_of(text, [](unsigned char c) { return c < ' ' || c == ';'; });
}

} // namespace

void CookieJar::store(std::string domain, std::string name, Cookie cookie) {
    if (!name.empty() && fitsInHeader(name) && fitsInHeader(cookie.value))
        cookies_[{std::move(domain), std::move(name)}] = std::move(cookie);
}

void CookieJar::set(std::string_view domain, const std::string& name, const std::string& value) {
    store(bareDomain(domain), name, {.value = value, .forSubdomains = true});
}

void CookieJar::remove(std::string_view domain, const std::string& name) {
    cookies_.erase({bareDomain(domain), name});
}

void CookieJar::receive(const std::string& host, std::string_view header) {
    const auto pieces = split(header, ';');
    const std::size_t equals = pieces.front().find('=');
    if (equals == std::string_view::npos)
        return;
    const auto has = [&pieces](std::string_view attribute) {
        return std::ranges::any_of(pieces, [attribute](auto piece) { return asciiLower(trim(piece)) == attribute; });
    };
    const std::string name(trim(pieces.front().substr(0, equals)));
    // A server deletes a cookie by sending it again with an age of zero.
    if (has("max-age=0"))
        remove(host, name);
    else
        store(host, name, {.value = std::string(trim(pieces.front().substr(equals + 1))), .secureOnly = has("secure")});
}

std::string CookieJar::headerFor(const std::string& host, bool secure) const {
    std::string header;
    for (const auto& [key, cookie] : cookies_) {
        const auto& [domain, name] = key;
        // The dot put before the domain makes "a.example.com" match "example.com" but not
        // "notexample.com".
        if ((host == domain || (cookie.forSubdomains && host.ends_with("." + domain))) &&
            (secure || !cookie.secureOnly))
            header += fmt::format("{}{}={}", header.empty() ? "" : "; ", name, cookie.value);
    }
    return header;
}

} // namespace vosa::desktop
