#include "gateway/net/http.h"

#include "base/strings.h"

#include <fmt/format.h>

#include <charconv>

namespace vosa::gateway {
namespace {

constexpr std::string_view kCookiePrefix = "iPlanetDirectoryPro=";

std::vector<std::string_view> segments(std::string_view path) {
    if (path.ends_with('/'))
        path.remove_suffix(1);
    return split(path, '/');
}

} // namespace

std::string Request::header(std::string_view name) const {
    const auto found = headers.find(asciiLower(name));
    return found == headers.end() ? "" : found->second;
}

std::string Request::token() const {
    const std::string cookies = header("Cookie");
    for (const std::string_view cookie : split(cookies, ';')) {
        if (trim(cookie).starts_with(kCookiePrefix))
            return std::string(trim(cookie).substr(kCookiePrefix.size()));
    }
    return {};
}

std::optional<Texts> matchRoute(std::string_view route, const Request& request) {
    if (const auto blank = route.find(' '); blank != std::string_view::npos) {
        if (route.substr(0, blank) != request.method)
            return std::nullopt;
        route.remove_prefix(blank + 1);
    }
    const auto wanted = segments(route);
    const auto given = segments(request.path);
    if (wanted.size() != given.size())
        return std::nullopt;

    Texts params;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i].starts_with('{') && !given[i].empty())
            params.emplace(wanted[i].substr(1, wanted[i].size() - 2), given[i]);
        else if (wanted[i] != given[i])
            return std::nullopt;
    }
    return params;
}

int wholeNumber(std::string_view text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || number < 0)
        throw Refusal{400, fmt::format("'{}' is not a whole number", text)};
    return number;
}

int queryNumber(const Request& request, std::string_view name, int fallback) {
    const auto found = request.query.find(name);
    return found == request.query.end() ? fallback : wholeNumber(found->second);
}

} // namespace vosa::gateway
