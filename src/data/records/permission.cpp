#include "data/records/permission.h"

namespace vosa::data {
namespace {

constexpr std::string_view kLevelNames[] = {"read", "control", "write", "own"};

} // namespace

std::string_view levelName(Level level) {
    return kLevelNames[static_cast<int>(level)];
}

std::optional<Level> parseLevel(std::string_view name) {
    for (const Level level : {Level::read, Level::control, Level::write, Level::own}) {
        if (name == levelName(level))
            return level;
    }
    return std::nullopt;
}

} // namespace vosa::data
