#pragma once

#include "app/screen.h"
#include "host/vibra.h"

namespace vosa::app {

class RowList;
class WifiRow;

// A home's Wi-Fi and the stations on it, which it first searches for. A switch that fails goes back; if its request is
// sent again later and carried out, the switch follows.
class HomeWifiView final : public Screen {
public:
    explicit HomeWifiView(const Context& context);

private:
    void pollForWifiDevices();
    void searchAnswered(bool replied, Timestamp sent); // `replied` unless the reply could not be read
    void stopSearching();
    void getInstanceHome();
    void addRow(std::shared_ptr<WifiRow> added);

    void toggleRow(std::size_t index);
    void arrangeRows();
    void startRenaming(WifiRow& row);
    void renamed();

    void switchWholeWifi(bool on);
    void switchStation(WifiRow& row, bool allowed);
    std::vector<bool> cutOffRows() const;
    void showCutOff(const std::vector<bool>& cutOff);

    void showOverlay(const std::string& text);
    void hideOverlay();
    void awaitReply();

    Ref<data::Home> home_; // null if it has been removed
    const Timestamp firstPoll_ = host::timestamp();
    const std::unique_ptr<host::Vibra> vibra_ = host::services().newVibra();
    const std::shared_ptr<RowList> list_;
    std::vector<std::shared_ptr<WifiRow>> rows_; // the whole Wi-Fi is the first
    Maybe<std::size_t> open_;
    std::shared_ptr<Node> loading_;
    bool searching_ = true;
};

} // namespace vosa::app
