#pragma once

#include "desktop/views/view.h"

namespace vosa::desktop {

// One line of typed text with a caret. The caret does not blink, so that a form which waits costs no frames.
class TextField {
public:
    enum class Echo { plain, masked };

    explicit TextField(Echo echo) : echo_(echo) {}

    std::string text() const { return before_ + after_; }
    void clear();

    void type(std::string_view typed);

    // False for a key that does not edit.
    bool edit(Key key);

    void paint(Painter& painter, Rect area, std::string_view caption, bool focused) const;

private:
    std::string shown(const std::string& part) const;

    Echo echo_;
    std::string before_; // the caret
    std::string after_;
};

} // namespace vosa::desktop
