#pragma once

#include "app/app_driver.h"
#include "base/utf8.h"

namespace vosa::test {

// The app with its map open, in either form.
class MapDriver : public AppDriver {
public:
    static constexpr host::LatLng kHome{59.4004, 24.6932};
    static constexpr host::LatLng kSchool{59.4079, 24.7004};
    static constexpr host::LatLng kMarket{59.3988, 24.7031};
    static constexpr host::LatLng kLiis{59.4068, 24.7032};
    static constexpr host::LatLng kKarl{59.3949, 24.6921};

    explicit MapDriver(host::OsName os = host::OsName::android) : AppDriver({.os = os}) {}

    // The map tab of a member's or a home's card.
    void openMapOf(std::string_view name, const ReturningUser& user) {
        startSignedIn(user);
        openCard(name);
        openTab("map");
        pass(1200ms); // until its page has come to rest, and the iOS form has stopped the frames
    }
    void openMapOf(std::string_view name) { openMapOf(name, {}); }

    FakeMaps& map() const { return *host.maps; }

    // Empty if no marker stands there.
    std::string markerAt(host::LatLng position) const {
        for (const auto& [id, marker] : map().markers) {
            if (marker.options.position == position)
                return id;
        }
        return {};
    }

    void toggle(std::string_view member) {
        tap(get(fmt::format("map face {}", member)));
        pass(300ms);
    }

    void tapButton(std::string_view label) {
        tapText(utf8::uppercase(label));
        pass(300ms);
    }

    // The next poll, with nothing drawn for the time until then.
    void poll() {
        host.advanceClock(10s);
        pass(2 * kFrame);
    }
};

class MapInBothForms : public testing::TestWithParam<host::OsName> {
protected:
    static bool isIos() { return GetParam() == host::OsName::ios; }

    MapDriver driver{GetParam()};
};

inline const auto kBothForms = testing::Values(host::OsName::android, host::OsName::ios);

inline std::string formName(const testing::TestParamInfo<host::OsName>& info) {
    return info.param == host::OsName::ios ? "ios" : "android";
}

} // namespace vosa::test
