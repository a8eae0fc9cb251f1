/*
 * Tracks which control of a form is focused, hovered and pressed, and activates one by mouse or
 * keyboard. Painting a button records its area, and the mouse methods find a control by the
 * recorded areas, so hits follow the last painting.
 */
#include "desktop/views/form.h"

namespace vosa::desktop {

void Form::press(Point point) {
    pressed_ = controlAt(point);
    focusOn(pressed_.value_or(focus_));
}

void Form::move(Point point) {
    if (const auto control = controlAt(point); std::exchange(hovered_, control) != control)
        repaint();
}

void Form::release(Point point) {
    // A click counts only if it ends on the control it began on; pressed_ is cleared either way.
    if (const auto control = std::exchange(pressed_, std::nullopt); control && control == controlAt(point))
        activate(*control);
}

void Form::key(Key key) {
    // Going back adds count - 1 to keep the sum from turning negative: with three controls, 0 goes
    // to 2. There must be at least one.
    const int count = static_cast<int>(places_.size());
    if (key == Key::tab || key == Key::down)
        focusOn((focus_ + 1) % count);
    else if (key == Key::backTab || key == Key::up)
        focusOn((focus_ + count - 1) % count);
    else if (key == Key::enter)
        activate(focus_);
}

void Form::paintButton(Painter& painter, int control, Rect area, std::string_view text, Emphasis emphasis) {
    place(control, area);
    const bool primary = emphasis == Emphasis::primary;
    const bool hovered = hovered_ == control;
    const double corner = area.height / 2;
    if (primary || hovered)
        painter.fill(area, !primary ? theme::kTint : hovered ? theme::kDarkGreen : theme::kGreen, corner);
    if (focus_ == control)
        painter.outline(inset(area, -4), theme::kDarkGreen, corner + 3, 2);
    painter.label(area, text, {20, primary ? theme::kPaper : theme::kDim, Weight::medium, Align::centre});
}

void Form::focusOn(int control) {
    focus_ = control;
    repaint();
}

std::optional<int> Form::controlAt(Point point) const {
    const auto found = std::ranges::find_if(places_, [&](const Rect& area) { return area.contains(point); });
    return found == places_.end() ? std::nullopt : std::optional<int>(found - places_.begin());
}

} // namespace vosa::desktop
