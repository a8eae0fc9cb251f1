/*
 * Converts single values between JSON and the types that record members have. The templates for
 * lists, Maybe and nested records end in these overloads, and the field tables reach them through
 * `read` and `write`. A decode checks the JSON first and reports by its result whether the target
 * was set.
 */
#include "data/records/field.h"

#include <cmath>

namespace vosa::data {
namespace {

// Up to here a double holds every whole number.
constexpr double kLargestExact = 9007199254740992.0;

// The year 9999: later ones overflow the calendar arithmetic.
constexpr double kLatestTime = 253402300800000.0;

// The bound keeps the casts to a 64-bit integer in range. Infinity and NaN fail it too.
bool isWhole(double number) {
    return std::abs(number) <= kLargestExact && number == std::floor(number);
}

} // namespace

bool decode(const Json& json, bool& value) {
    if (json.is_boolean())
        value = json.get<bool>();
    return json.is_boolean();
}

bool decode(const Json& json, double& value) {
    if (json.is_number())
        value = json.get<double>();
    return json.is_number();
}

bool decode(const Json& json, std::string& value) {
    if (json.is_string())
        value = json.get<std::string>();
    return json.is_string();
}

// Takes "12", 12 and 12.0, but not 12.5.
bool decode(const Json& json, Id& value) {
    if (json.is_string())
        value = Id(json.get<std::string>());
    else if (json.is_number() && isWhole(json.get<double>()))
        value = Id(json.get<std::int64_t>());
    else
        return false;
    return true;
}

bool decode(const Json& json, Timestamp& value) {
    double milliseconds = 0;
    // The range is checked before the cast, which would be undefined for a number too large.
    if (!decode(json, milliseconds) || std::abs(milliseconds) > kLatestTime)
        return false;
    // Rounds towards the earlier time: 1500.7 gives 1500, and -0.5 gives -1.
    value = fromEpochMs(static_cast<std::int64_t>(std::floor(milliseconds)));
    return true;
}

// Gathers the channels in a local first, so that a color without "blue" does not leave `value`
// half changed.
bool decode(const Json& json, Color& value) {
    Color color;
    const auto channel = [&json](const char* key, double& level) {
        return json.contains(key) && decode(json[key], level);
    };
    if (!channel("red", color.red) || !channel("green", color.green) || !channel("blue", color.blue))
        return false;
    value = color;
    return true;
}

bool decode(const Json& json, Level& value) {
    const auto level = json.is_string() ? parseLevel(json.get<std::string>()) : std::nullopt;
    // An unknown name puts the old level back.
    value = level.value_or(value);
    return level.has_value();
}

Json encode(bool value) {
    return value;
}

// 3.0 is written as 3, and 2.5 stays 2.5.
Json encode(double value) {
    return isWhole(value) ? Json(static_cast<std::int64_t>(value)) : Json(value);
}

Json encode(const std::string& value) {
    return value;
}

Json encode(const Id& value) {
    return value.isNumber() ? Json(value.number()) : Json(value.text());
}

Json encode(Timestamp value) {
    return toEpochMs(value);
}

Json encode(Color value) {
    return {{"red", encode(value.red)}, {"green", encode(value.green)}, {"blue", encode(value.blue)}};
}

Json encode(Level value) {
    return levelName(value);
}

} // namespace vosa::data
