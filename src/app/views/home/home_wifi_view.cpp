#include "app/views/home/home_wifi_view.h"

#include "app/hints.h"
#include "app/views/common/header_bar.h"
#include "app/views/common/rights_gate.h"
#include "app/views/home/row_list.h"
#include "app/views/home/stations.h"
#include "app/views/home/wifi_row.h"
#include "data/data_manager.h"
#include "widgets/controls/loading.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "main.home.internet";
constexpr Duration kPollDelay = 2s;
constexpr Duration kLongestSearch = 30s;
constexpr Duration kOverlayFade = 250ms;
constexpr Milliseconds kRenameVibration = 40ms;

Ref<data::Station> wholeWifiOf(const Ref<data::Home>& home) {
    auto whole = std::make_shared<data::Station>();
    whole->macAddress = "all";
    whole->name = translations().homewifi.wholewifi;
    whole->status = home && home->wifi && home->wifi->config ? home->wifi->config->enabled : true;
    return whole;
}

} // namespace

HomeWifiView::HomeWifiView(const Context& context)
    : Screen("homeWIFIView", context), home_(data::manager().homes.getHome(context.data.id())),
      list_(add<RowList>("stations")) {
    list_->loaddistance = list_->visibledistance = screenHeight() / 2 + kRowHeight;
    add<HeaderBar>(translations().categories.home_net);
    showOverlay(translations().searching);
    pollForWifiDevices();
    anim.after(kLongestSearch, [this] {
        if (searching_)
            getInstanceHome();
    });

    if (home_ && home_->level() == data::Level::read) {
        add<RightsGate>(context.about({.home = home_}), std::string(kView));
    } else {
        list_->active = false;
        add(makeHint(translations().hints.homeWifi, 20, guarded([this] { list_->active = true; })));
    }
    postActivate = [this] {
        analytics().sendAppView(kView);
        data::manager().wifi.getWifiDevices(home_);
    };
}

void HomeWifiView::pollForWifiDevices() {
    const auto ask = [this] {
        // The search may have ended meanwhile, at its time limit.
        if (!rows_.empty())
            return;
        const Timestamp sent = host::timestamp();
        data::manager().wifi.fetchWifiDevices(
            home_, guarded([this, sent](const Ref<data::Wifi>& reply) { searchAnswered(reply != nullptr, sent); }),
            guarded([this, sent](data::Failure failure) {
                // The router's refusal is an answer too: the rows show what is stored.
                if (failure == data::Failure::refusal)
                    return searchAnswered(true, sent);
                stopSearching();
            }));
    };
    anim.animate({}, {.time = kPollDelay, .onComplete = ask});
}

void HomeWifiView::searchAnswered(bool replied, Timestamp sent) {
    if (!rows_.empty())
        return;
    if (!replied && host::timestamp() - firstPoll_ <= kLongestSearch)
        return pollForWifiDevices();
    analytics().sendTiming("Fetch", host::timestamp() - sent, kView, "Wifi list");
    if (replied)
        data::manager().homes.refresh(home_);
    getInstanceHome();
}

void HomeWifiView::stopSearching() {
    if (std::exchange(searching_, false))
        hideOverlay();
}

void HomeWifiView::getInstanceHome() {
    stopSearching();
    home_ = data::manager().homes.getHome(context_.data.id());
    addRow(make<WifiRow>(WifiRow::Kind::wholeWifi, wholeWifiOf(home_), home_));
    rows_.front()->switched = guarded([this](bool on) { switchWholeWifi(on); });
    if (home_ && home_->wifi) {
        for (const auto& station : data::orEmpty(home_->wifi->stations)) {
            station->status = isAllowed(*station);
            addRow(make<WifiRow>(WifiRow::Kind::station, station, home_));
        }
    }
    arrangeRows();
}

void HomeWifiView::addRow(std::shared_ptr<WifiRow> added) {
    const std::size_t index = rows_.size();
    WifiRow& row = *rows_.emplace_back(list_->addRow(std::move(added), index));
    row.ignoresPress = guarded([this] { return std::ranges::any_of(rows_, &WifiRow::isRenaming); });
    row.tapped = guarded([this, index] { toggleRow(index); });
    row.held = guarded([this, &row] { startRenaming(row); });
    row.renamed = guarded([this] { renamed(); });
    row.switched = guarded([this, &row](bool allowed) { switchStation(row, allowed); });
}

void HomeWifiView::toggleRow(std::size_t index) {
    const auto wasOpen = std::exchange(open_, std::nullopt);
    if (wasOpen)
        rows_[*wasOpen]->close();
    if (wasOpen != index) {
        open_ = index;
        rows_[index]->open();
    }
    arrangeRows();
}

void HomeWifiView::arrangeRows() {
    const double extra = open_ ? kRowHeight : 0;
    for (std::size_t index = 0; index < rows_.size(); ++index)
        list_->slideRow(*rows_[index], index, index > open_ ? extra : 0);
    list_->setContentHeight(kRowHeight * static_cast<double>(rows_.size() + 1) + extra);
}

// The row comes up to the middle of the screen, clear of the keyboard.
void HomeWifiView::startRenaming(WifiRow& row) {
    vibra_->vibrate(kRenameVibration);
    host::keyboard().hide();
    row.startRenaming();
    list_->haxfix = false;
    list_->contentsize.height += screenHeight() / 2;
    if (const double below = row.absolutey() - absolutey(); below > 0)
        list_->movetoy(list_->instance->y() - below);
}

void HomeWifiView::renamed() {
    analytics().sendEvent("Change", kView, "Change wifi device name");
    list_->haxfix = true;
    const double shrunk = list_->contentsize.height - screenHeight() / 2;
    if (shrunk > kRowHeight * static_cast<double>(rows_.size()))
        list_->setContentHeight(shrunk);
}

// The stations keep their own status: one that was blocked is still blocked when the Wi-Fi comes back.
void HomeWifiView::switchWholeWifi(bool on) {
    const auto show = guarded([this](const std::vector<bool>& cutOff) { showCutOff(cutOff); });
    const auto apply = [home = home_, whole = rows_.front()->station, show](bool state,
                                                                            const std::vector<bool>& cutOff) {
        whole->status = state;
        if (home->wifi)
            data::ensure(home->wifi->config).enabled = state;
        show(cutOff);
    };
    const auto replied = guarded([this] { hideOverlay(); });
    const std::vector<bool> before = cutOffRows();
    const std::vector<bool> after(rows_.size(), !on);

    analytics().sendEvent("Change", kView, "Home wifi lock/unlock", on ? 1 : 0);
    apply(on, after);
    awaitReply();
    data::manager().wifi.blockAllWifi(
        home_, on,
        [=] {
            apply(on, after);
            replied();
        },
        [=] {
            apply(!on, before);
            replied();
        });
}

void HomeWifiView::switchStation(WifiRow& row, bool allowed) {
    const auto show = row.guarded([&row](bool cutOff) {
        row.cutOff = cutOff;
        row.showStatus();
    });
    const auto apply = [home = home_, station = row.station, show](bool state, bool cutOff) {
        storeStatus(*station, home, state);
        show(cutOff);
    };
    const auto replied = guarded([this] { hideOverlay(); });
    const bool wasAllowed = isAllowed(*row.station);
    const bool wasCutOff = row.cutOff;

    apply(allowed, false);
    awaitReply();
    analytics().sendEvent("Clicks", kView, "Device lock/unlock", allowed ? 1 : 0);
    data::manager().wifi.blockWifiDevice(
        home_, *row.station,
        [=] {
            apply(allowed, false);
            replied();
        },
        [=] {
            apply(wasAllowed, wasCutOff);
            replied();
        });
}

std::vector<bool> HomeWifiView::cutOffRows() const {
    std::vector<bool> cutOff;
    for (const auto& row : rows_)
        cutOff.push_back(row->cutOff);
    return cutOff;
}

void HomeWifiView::showCutOff(const std::vector<bool>& cutOff) {
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        rows_[index]->cutOff = cutOff[index];
        rows_[index]->showStatus();
    }
}

void HomeWifiView::showOverlay(const std::string& text) {
    if (!loading_)
        loading_ = add<widgets::Loading>(widgets::Loading::Options{.text = text});
}

void HomeWifiView::hideOverlay() {
    if (const auto overlay = std::exchange(loading_, nullptr)) {
        overlay->hide(kOverlayFade, guarded([this, &overlay = *overlay] {
                          overlay.removeSelf();
                          list_->waiting = loading_ != nullptr;
                      }));
    }
}

void HomeWifiView::awaitReply() {
    showOverlay(translations().waitingforanswer);
    list_->waiting = true;
}

} // namespace vosa::app
