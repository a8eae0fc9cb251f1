#pragma once

#include "app/common.h"
#include "widgets/controls/button.h"

namespace vosa::app::activities {

// The row above the shopping list's add bar that clears what has been bought. It starts hidden. The owner decides
// whether all of it is the button, or only its icon.
class DeleteAllRow final : public scene::Focusable {
public:
    DeleteAllRow();

    const std::shared_ptr<widgets::Button> icon;
};

} // namespace vosa::app::activities
