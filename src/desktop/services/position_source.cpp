#include "desktop/services/position_source.h"

#include "base/strings.h"
#include "host/file_handle.h"

namespace vosa::desktop {
namespace {

constexpr double kUsualAccuracy = 10;

} // namespace

std::optional<host::Location> PositionSource::fix() const {
    auto found = parsePosition(setting_.empty() ? host::readFile(file_).value_or("") : setting_);
    if (found)
        found->time = std::chrono::floor<Milliseconds>(std::chrono::system_clock::now());
    return found;
}

std::optional<host::Location> parsePosition(std::string_view text) {
    const auto pieces = split(text, ',');
    if (pieces.size() != 2 && pieces.size() != 3)
        return std::nullopt;
    const auto latitude = parseNumber(pieces[0]);
    const auto longitude = parseNumber(pieces[1]);
    const auto accuracy = pieces.size() == 3 ? parseNumber(pieces[2]) : kUsualAccuracy;
    if (!latitude || !longitude || !accuracy || std::abs(*latitude) > 90 || std::abs(*longitude) > 180 || *accuracy < 0)
        return std::nullopt;
    return host::Location{*latitude, *longitude, *accuracy};
}

} // namespace vosa::desktop
