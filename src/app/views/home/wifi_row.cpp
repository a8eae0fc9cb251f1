/*
 * Builds a row from two layers: a front with the name, the press area and the switch, and a panel
 * for the owner that slides out. load_content creates the layers and unload_content drops them,
 * while the record, cutOff and the open flags outlive both, so a row that was open comes back
 * open. Touches are passed on through the callbacks that the row's holder sets; a finished rename
 * is the one thing written to the data manager here.
 */
#include "app/views/home/wifi_row.h"

#include "app/views/common/press_area.h"
#include "app/views/common/row_style.h"
#include "app/views/home/owner_strip.h"
#include "app/views/home/row_list.h"
#include "app/views/home/row_parts.h"
#include "app/views/home/stations.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr PressArea::Options kNameArea{.size = {290, kRowHeight}, .slop = 15, .longestTap = 500ms};
// 290 wide about this centre, the area covers -205 to 85, which leaves the right of the row to the
// switch.
constexpr double kNameAreaX = -60;
constexpr double kTextPad = 135;
constexpr double kTextShift = -50;
constexpr double kMarkScale = 0.5;
constexpr double kMarkGap = 14;
constexpr double kForbiddenAlpha = 0.3;

} // namespace

WifiRow::WifiRow(Kind kind, Ref<data::Station> record, Ref<data::Home> home)
    : Node("wifi row", {screenWidth(), kRowHeight}), station(std::move(record)), kind_(kind), home_(std::move(home)) {}

void WifiRow::load_content() {
    loaded = true;
    more_ = add<Node>("more", Size(size));
    more_->visible = more_->active = false;
    // Activation from above reaches the closed panel too. This sets its flag back, so that it
    // takes input only once it has slid out.
    more_->postActivate = guarded([this, &more = *more_] { more.active = panelOut_; });

    front_ = add<Node>("front", Size(size));
    rows::addBand(*front_);
    shadow_ = addShadow(*front_);
    if (kind_ == Kind::station)
        addPressArea();
    addName();
    if (hasSwitch())
        addSwitch();

    // Open when its content was dropped: the panel goes straight to its resting place, without the
    // slide.
    if (opened_) {
        fillPanel();
        more_->visible = true;
        more_->position.y = panelRestingY(*more_);
        panelArrived();
    }
}

void WifiRow::unload_content() {
    name_->finish();
    name_.reset();
    loaded = false;
    detachChildren();
    more_ = front_ = nullptr;
}

void WifiRow::addName() {
    name_.emplace(*front_, RenameField::Options{.name = titleOf(*station),
                                                .font = fonts().helvetica_light,
                                                .textpad = kTextPad,
                                                .shift = kTextShift});
    name_->setText(titleOf(*station));
    name_->ended = [this](std::string text) { rename(std::move(text)); };
    if (kind_ == Kind::wholeWifi)
        name_->hidePencil();
}

void WifiRow::addPressArea() {
    const auto area = front_->add<PressArea>(kNameArea);
    area->position.x = kNameAreaX;
    area->ignoresPress = guarded([this] { return ignoresPress(); });
    area->tapped = guarded([this] { tapped(); });
    area->held = guarded([this] {
        held();
        return true;
    });
}

bool WifiRow::hasSwitch() const {
    if (!home_ || !home_->wifi)
        return false;
    const auto& can = home_->wifi->capabilities;
    // Unknown capabilities leave the switch in. Once they are known, the one that fits the kind
    // has to be true.
    return !can || (kind_ == Kind::station ? can->hostBlocking : can->wirelessSetup) == true;
}

void WifiRow::addSwitch() {
    switch_ = front_->add<AccessSwitch>(showsAllowed());
    switch_->setRight(screenRight() - kRowInset);
    switch_->hasClicked = guarded([this](bool allowed) { switched(allowed); });
    mark_ = front_->add<scene::Image>("icons/icon_wifi_active.png");
    mark_->setScale(kMarkScale);
    mark_->setRight(switch_->left() - kMarkGap);
    // home_ is certain to be set here, because hasSwitch has been asked first.
    if (!mayBlock(home_->level())) {
        switch_->disable(kForbiddenAlpha);
        mark_->alpha = kForbiddenAlpha;
    }
    showStatus();
}

// cutOff turns the switch off even for an allowed station, while the mark goes by the station
// alone.
bool WifiRow::showsAllowed() const {
    return !cutOff && isAllowed(*station);
}

void WifiRow::showStatus() {
    if (!switch_)
        return;
    switch_->set(showsAllowed());
    mark_->visible = isAllowed(*station);
}

void WifiRow::fillPanel() {
    more_->detachChildren();
    rows::addBand(*more_, {.alpha = rows::kInnerAlpha});
    more_->add<OwnerStrip>(station, home_);
    addShadow(*more_);
    // The open panel brings a shadow of its own; close gives the front one back.
    shadow_->visible = false;
}

// Needs loaded content, since the panel is filled at once.
void WifiRow::open() {
    opened_ = true;
    fillPanel();
    slideOut(*more_, guarded([this] { panelArrived(); }));
}

void WifiRow::panelArrived() {
    // Set before activate, because postActivate copies it into the panel's active flag.
    panelOut_ = true;
    if (more_)
        more_->activate();
}

void WifiRow::close() {
    opened_ = panelOut_ = false;
    // Without content there is nothing to fade, and the cleared flags make the next load_content
    // build the row closed.
    if (!loaded)
        return;
    fadeAway(*more_);
    shadow_->visible = true;
}

void WifiRow::startRenaming() {
    // A station shown by its MAC address has no name to edit, so typing starts from an empty
    // field.
    if (name_->text() == station->macAddress)
        name_->setText("");
    name_->start();
}

void WifiRow::rename(std::string name) {
    // Clearing the name brings the MAC address back, in the field and in the record.
    if (name.empty()) {
        name = station->macAddress.value_or("");
        name_->setText(name);
    }
    station->name = std::move(name);
    data::manager().wifi.updateWifiDevice(station, home_);
    renamed();
}

} // namespace vosa::app
