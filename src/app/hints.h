#pragma once

#include "base/instance.h"
#include "widgets/dialogs/hint.h"
#include "widgets/dialogs/hint_state.h"

namespace vosa::app {

// What the hint banners remember, in the settings.
class StoredHints final : public widgets::HintState, public Instance<StoredHints> {
public:
    bool showHints() const override;
    bool isHintSeen(const std::string& text) const override;
    void setHintSeen(const std::string& text) override;
    void switchHintsOff() override { setShowHints(false); }
    Signal<>& hintRemoved() override;

    // Stores it, and tells every banner.
    void setShowHints(bool on);
};

// A screen adds its hint last. `outOfTheWay` runs whenever the banner has left, and at once if it is not going to come.
std::shared_ptr<widgets::Hint> makeHint(std::string text, double fontsize = 20, Callback<void()> outOfTheWay = {});

} // namespace vosa::app
