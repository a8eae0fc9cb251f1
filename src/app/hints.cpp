/*
 * Connects the hint banners to the settings. StoredHints keeps nothing itself, so every answer
 * reflects what the stores hold at that moment.
 */
#include "app/hints.h"

#include "app/locale.h"
#include "data/data_manager.h"

namespace vosa::app {

bool StoredHints::showHints() const {
    // Compared with false on purpose: a setting that was never stored counts as on.
    return data::manager().stores.settings->showHints != false;
}

bool StoredHints::isHintSeen(const std::string& text) const {
    return data::manager().stores.isHintSeen(text);
}

void StoredHints::setHintSeen(const std::string& text) {
    data::manager().stores.setHintSeen(text);
}

Signal<>& StoredHints::hintRemoved() {
    return data::manager().hintRemoved;
}

void StoredHints::setShowHints(bool on) {
    // Stored before the signal goes out, so a banner that asks showHints in answer to it gets the
    // new value.
    data::manager().stores.settings.set(&data::SettingsDocument::showHints, on);
    data::initListener(hintRemoved());
}

std::shared_ptr<widgets::Hint> makeHint(std::string text, double fontsize, Callback<void()> outOfTheWay) {
    return scene::make<widgets::Hint>(StoredHints::instance(),
                                      widgets::Hint::Options{.text = std::move(text),
                                                             .fontsize = fontsize,
                                                             .nomore = translations().hints.nomore,
                                                             .initialize = std::move(outOfTheWay)});
}

} // namespace vosa::app
