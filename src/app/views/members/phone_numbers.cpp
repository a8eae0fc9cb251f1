/*
 * Numbers from an address book are cleaned for searching or for showing, and matched against the
 * family with dots as wildcards.
 */
#include "app/views/members/phone_numbers.h"

namespace vosa::app {
namespace {

// The match must be unbroken: "5.12" is found in "3725512". An empty number is found in nothing,
// since the search then returns an empty range.
bool contains(std::string_view phone, std::string_view number) {
    return !std::ranges::search(phone, number, [](char have, char wanted) {
                return wanted == '.' || wanted == have;
            }).empty();
}

} // namespace

std::string bareNumber(std::string_view stored) {
    std::string number(stored);
    std::erase_if(number, [](char c) { return c != '.' && (c < '0' || c > '9'); });
    return number;
}

std::string numberTitle(std::string_view stored) {
    std::string title;
    // A run of blanks gives one dash: "+372  55 12" becomes "+372-55-12".
    for (bool inGap = false; const char c : stored) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!std::exchange(inGap, blank) || !blank)
            title += blank ? '-' : c;
    }
    return title;
}

bool belongsToFamily(std::string_view number, const data::List<data::Person>& family) {
    return std::ranges::any_of(family, [number](const auto& member) {
        // The identifier must be equal as a whole, and dots are not wildcards there.
        return member->identifier == number || (member->phone && contains(*member->phone, number));
    });
}

} // namespace vosa::app
