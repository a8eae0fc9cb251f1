#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vosa::data {

// The gateway's text, or a number made on the phone for a record that the gateway does not know yet. A record's id
// changes in place when it is registered, so nothing is ever keyed by one.
class Id {
public:
    Id() = default;
    Id(std::string text) : value_(std::move(text)) {}
    Id(const char* text) : value_(std::string(text)) {}
    explicit Id(std::int64_t number) : value_(number) {}

    bool isNumber() const { return std::holds_alternative<std::int64_t>(value_); }
    std::int64_t number() const { return std::get<std::int64_t>(value_); }
    std::string text() const { return isNumber() ? std::to_string(number()) : std::get<std::string>(value_); }
    bool empty() const { return !isNumber() && std::get<std::string>(value_).empty(); }

    bool operator==(const Id&) const = default;

private:
    std::variant<std::string, std::int64_t> value_;
};

// Whether two ids, phones or identifiers name the same thing. Absent and empty ones name nothing.
template <class A, class B>
bool same(const std::optional<A>& a, const std::optional<B>& b) {
    return a && b && !a->empty() && *a == *b;
}

} // namespace vosa::data
