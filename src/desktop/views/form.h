#pragma once

#include "desktop/views/view.h"

namespace vosa::desktop {

// A modal view of controls in a fixed order, which the mouse picks and Tab goes round.
class Form : public View {
protected:
    enum class Emphasis { primary, plain };

    Form(ViewStack& stack, int controls) : View(stack, Kind::modal), places_(controls) {}

    // A click, or Enter while it has the focus.
    virtual void activate(int control) = 0;

    void press(Point point) override;
    void move(Point point) override;
    void release(Point point) override;
    void key(Key key) override;

    // Painting a control tells the form where it is.
    void place(int control, Rect area) { places_[control] = area; }
    void paintButton(Painter& painter, int control, Rect area, std::string_view text, Emphasis emphasis);

    void focusOn(int control);
    int focus() const { return focus_; }
    std::optional<int> controlAt(Point point) const;

private:
    std::vector<Rect> places_;
    int focus_ = 0;
    std::optional<int> hovered_;
    std::optional<int> pressed_;
};

} // namespace vosa::desktop
