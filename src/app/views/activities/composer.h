#pragma once

#include "app/views/common/add_bar.h"
#include "widgets/fields/cursor_field.h"

namespace vosa::app::activities {

// An add bar for a text and nothing else: it rises when its field starts typing, and hands the text over when the
// typing ends. An icon that the field does not cover starts and ends the typing itself.
class Composer final : public AddBar {
public:
    explicit Composer(std::shared_ptr<widgets::CursorField> field, const Look& look = {});

    // While it is typed in: as the enter key does, or dropping the text.
    void finish();
    void cancel();

    Callback<void()> started;
    Callback<void(const std::string& text)> ended; // the text may be empty

private:
    void open();
    void close();
    void iconTapped();

    std::shared_ptr<widgets::CursorField> field_;
};

} // namespace vosa::app::activities
