#pragma once

#include "app/views/common/access_switch.h"
#include "app/views/common/rename_field.h"
#include "data/records/home.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::app {

// One line of the Wi-Fi screen: a station, which opens to choose its owner, or the whole Wi-Fi. It has content only
// while it is near the screen.
class WifiRow final : public scene::Node, public widgets::LazyContent {
public:
    enum class Kind { wholeWifi, station };

    // A station needs its home.
    WifiRow(Kind kind, Ref<data::Station> record, Ref<data::Home> home);

    void load_content() override;
    void unload_content() override;

    void open();
    void close();

    void startRenaming();
    bool isRenaming() const { return name_ && name_->isTyping(); }

    // Brings the switch and the mark up to date.
    void showStatus();

    const Ref<data::Station> station;
    bool cutOff = false; // the whole Wi-Fi has been switched off, so it shows as off whatever its own status

    Callback<bool()> ignoresPress;
    Callback<void()> tapped, held, renamed;
    Callback<void(bool allowed)> switched;

private:
    bool hasSwitch() const;
    bool showsAllowed() const;
    void addName();
    void addPressArea();
    void addSwitch();
    void fillPanel();
    void rename(std::string name);
    void panelArrived();

    const Kind kind_;
    const Ref<data::Home> home_;
    bool opened_ = false;
    bool panelOut_ = false;
    std::shared_ptr<Node> more_;
    std::shared_ptr<Node> front_;
    Weak<Node> shadow_, mark_;
    Weak<AccessSwitch> switch_;
    Maybe<RenameField> name_;
};

} // namespace vosa::app
