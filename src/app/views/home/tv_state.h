#pragma once

#include "app/common.h"
#include "data/records/home.h"
#include "host/vibra.h"

namespace vosa::app {

inline constexpr std::string_view kTvView = "main.home.tv";

// What the boxes of one TV screen have in common. Their rows and panels share it.
struct TvState {
    Ref<data::Home> home;
    List<data::Channel> channels; // for a box that has no list of its own
    Weak<scene::Node> list;
    std::unique_ptr<host::Vibra> vibra = host::services().newVibra();

    // Held, so that a row which scrolls into view decodes nothing.
    std::shared_ptr<scene::Image> lockedIcon = make<scene::Image>("icons/locked.png");
    std::shared_ptr<scene::Image> unlockedIcon = make<scene::Image>("icons/unlocked.png");

    Timestamp lastChange;            // of the mark in a channel list
    bool sendingData = false;        // a change or a lock awaits its reply
    bool alreadyDownloading = false; // a logo

    bool mayLock() const { return home && home->level() >= data::Level::write; }
};

} // namespace vosa::app
