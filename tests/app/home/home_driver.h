#pragma once

#include "app/app_driver.h"
#include "app/views/common/access_switch.h"
#include "gateway/family.h"

namespace vosa::test {

// Mari's app, with short ways to the services' screens.
class HomeDriver : public AppDriver {
public:
    static constexpr Milliseconds kSlideTime = 350ms;
    static constexpr Milliseconds kSwitchRest = 1100ms; // a switch takes one tap a second

    struct Setting {
        std::string level = "own"; // on the home
        std::string language = "eng";
        host::OsName os = host::OsName::android;
        PixelSize screen{480, 854};
    };

    HomeDriver() : HomeDriver(Setting{}) {}

    explicit HomeDriver(const Setting& setting) : AppDriver({.os = setting.os, .screen = setting.screen}) {
        grant(setting.level);
        startSignedIn({.language = setting.language});
    }

    // At the gateway. The app learns of it with its next sync.
    void grant(const std::string& level) {
        gateway().edit([&](auto& state) {
            for (const char* device : {"router-home-0001", "box-living-room", "box-bedroom"})
                gateway::recordOf(state["devices"], device)["rights"]["user-mari"] = level;
        });
    }

    // Members have their devices only once the home's Wi-Fi has been read.
    void readWifi() {
        data::manager().wifi.getWifiDevicesOfAll();
        frame();
        finishWork();
    }

    void openInternetOf(std::string_view member) {
        readWifi();
        open(member, "internet");
    }

    // From the top of the screen that is open.
    double depthOf(const scene::Node& node) const { return centreOf(node).y - centreOf(get("header")).y + 60; }

    void open(std::string_view card, std::string_view tab) {
        openCard(card);
        openTab(tab);
    }

    static data::Home& home() { return *data::manager().homes.getHome(data::Id("router-home-0001")); }
    static data::Person& member(const char* deviceId) { return *data::manager().people.getUser(data::Id(deviceId)); }

    // At the right end of the row that shows the text.
    Point endOfRow(std::string_view text) { return {423, centreOf(withText(text)).y}; }

    app::AccessSwitch& switchOf(std::string_view text) {
        const double y = endOfRow(text).y;
        for (auto* access : all<app::AccessSwitch>()) {
            if (std::abs(centreOf(*access).y - y) < 45)
                return *access;
        }
        throw std::runtime_error(fmt::format("'{}' has no switch", text));
    }

    bool isOn(std::string_view text) { return switchOf(text).status(); }

    void flip(std::string_view text) {
        tap(switchOf(text));
        pass(kSwitchRest);
    }

    void tapRow(std::string_view text) {
        tap(Point{120, endOfRow(text).y});
        pass(kSlideTime);
    }

    void holdRow(std::string_view text) { hold(Point{120, endOfRow(text).y}, 600ms); }
};

} // namespace vosa::test
