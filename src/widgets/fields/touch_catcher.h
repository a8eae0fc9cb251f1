#pragma once

#include "widgets/fields/text_field.h"

namespace vosa::widgets {

// Covers the screen while a field types on iOS, whose keyboard can neither be dismissed nor repeat a key. A touch above
// the keyboard ends typing, and one that is held on it after a backspace goes on deleting.
class TouchCatcher final : public scene::Focusable {
public:
    explicit TouchCatcher(TextField& field);

    void stepTree() override;

    bool deleting = false; // the last key was a backspace

private:
    void pressed(Point point);

    Weak<TextField> field_;
    std::optional<Timestamp> nextDeletion_; // while a touch is held
};

} // namespace vosa::widgets
