#pragma once

#include "app/common.h"
#include "app/main_screen/card_record.h"
#include "base/signal.h"
#include "scene/focusable.h"

namespace vosa::app {

// What a closed tab shows: its name, and its icon or, on a member's map, their last geofence crossings.
class TabFront final : public scene::Focusable {
public:
    explicit TabFront(CardRecord record);

    void unload() override;

    Callback<void()> contentloaded;

private:
    void reDrawText();

    CardRecord record_;
    Connection historyListener_;
};

} // namespace vosa::app
