/*
 * Shows items in a scrolling grid under a title bar and reports which one was chosen, or none.
 * showItems sets the count and opens the view. Touches, the wheel and keys then change the scroll
 * offset and the highlight, and both a choice and a way out end in finish. cellOf and itemAt
 * convert between an item's index and its place on screen with the same scroll offset, so painting
 * and hit testing agree.
 */
#include "desktop/views/picker.h"

#include "desktop/views/view_stack.h"

namespace vosa::desktop {
namespace {

constexpr double kBarHeight = 72;
constexpr Rect kBackButton{0, 0, kBarHeight, kBarHeight};
constexpr double kDragThreshold = 8;
constexpr double kNotchTravel = 80;
constexpr double kShortestThumb = 36;

} // namespace

// May be called again while the view is open, as when a count becomes known. Scroll, highlight and
// touch are reset because they belong to the old items.
void Picker::showItems(std::optional<int> count, std::string source) {
    count_ = count;
    source_ = std::move(source);
    scroll_ = 0;
    highlighted_.reset();
    touch_.reset();
    open();
}

void Picker::paint(Painter& painter) {
    painter.fill(area(), theme::kPaper);
    if (count() > 0)
        painter.clipped(grid(), [&] { paintGrid(painter); });
    // Compares the optional itself: an unknown count is not 0, so the message waits until the
    // count is known.
    if (count_ == 0) {
        const Rect line{theme::kMargin, grid().centre().y - 60, theme::kWidth - 2 * theme::kMargin, 40};
        painter.label(line, stack().say(look_.whenEmpty), {.size = 22, .align = Align::centre});
        painter.paragraph({line.x, line.bottom(), line.width, 0}, source_,
                          {.size = 16, .color = theme::kDim, .align = Align::centre});
    }

    const Point back = kBackButton.centre();
    painter.fill({0, 0, theme::kWidth, kBarHeight}, theme::kPlum);
    painter.line({back + Point{-1, -10}, back + Point{-11, 0}, back + Point{-1, 10}}, theme::kGreen, 2.5);
    painter.line({back + Point{-11, 0}, back + Point{11, 0}}, theme::kGreen, 2.5);
    painter.label({kBarHeight, 0, theme::kWidth - 2 * kBarHeight, kBarHeight}, stack().say(look_.title),
                  {.size = 23, .color = theme::kPaper});
}

void Picker::paintGrid(Painter& painter) {
    const Rect window = grid();
    // The first item of the topmost row that is at least partly in view. With rows of 120, three
    // columns and a scroll of 250, that is row 2 and item 6.
    const int first = static_cast<int>(scroll_ / look_.rowHeight) * look_.columns;
    for (int index = first; index < count() && cellOf(index).y < window.bottom(); ++index)
        paintItem(painter, index, cellOf(index), highlighted_ == index);

    if (const double hidden = contentHeight() - window.height; hidden > 0) {
        // The thumb takes the share of the window that the window takes of the content. A window
        // of 600 over 2400 gives 150, and at a scroll of 900 out of 1800 the thumb starts 225
        // down, halfway along its free track.
        const double length = std::max(window.height * window.height / contentHeight(), kShortestThumb);
        const double top = window.y + (window.height - length) * scroll_ / hidden;
        painter.fill({window.right() - 8, top + 4, 4, length - 8}, theme::faded(theme::kPlum, 0.45), 2);
    }
}

void Picker::press(Point point) {
    touch_ = Touch{point, scroll_};
}

void Picker::move(Point point) {
    // Once set, dragging lasts until the release, even if the pointer comes back, so a drag never
    // ends in a choice.
    if (touch_ && std::abs(point.y - touch_->start.y) > kDragThreshold)
        touch_->dragging = true;
    const bool dragging = touch_ && touch_->dragging;
    if (dragging)
        scrollTo(touch_->startScroll + touch_->start.y - point.y);
    highlight(dragging ? std::nullopt : itemAt(point));
}

void Picker::release(Point point) {
    const auto touch = std::exchange(touch_, std::nullopt);
    if (!touch || touch->dragging)
        return;
    // Press and release must both be on the button, or on the same item, so sliding off before
    // letting go cancels.
    if (kBackButton.contains(point) && kBackButton.contains(touch->start))
        finish(std::nullopt);
    else if (const auto item = itemAt(point); item && item == itemAt(touch->start))
        finish(item);
}

void Picker::leave() {
    if (!touch_)
        highlight(std::nullopt);
}

void Picker::wheel(Point point, double notches) {
    scrollTo(scroll_ - notches * kNotchTravel);
    highlight(itemAt(point));
}

void Picker::key(Key key) {
    // With nothing highlighted, any step goes to the first item.
    const auto stepBy = [this](int items) { stepTo(highlighted_ ? *highlighted_ + items : 0); };
    switch (key) {
    case Key::escape: return finish(std::nullopt);
    case Key::enter: return highlighted_ ? finish(highlighted_) : stepTo(0);
    case Key::up: return stepBy(-look_.columns);
    case Key::down: return stepBy(look_.columns);
    case Key::left:
    case Key::backTab: return stepBy(-1);
    case Key::right:
    case Key::tab: return stepBy(1);
    case Key::home: return stepTo(0);
    case Key::end: return stepTo(count() - 1);
    default: return;
    }
}

void Picker::finish(std::optional<int> index) {
    // Closed first, so that whatever chosen starts finds the view already closed.
    close();
    chosen(index);
}

void Picker::scrollTo(double offset) {
    // The inner maximum keeps the upper bound from going below zero when the items do not fill the
    // grid, as std::clamp requires.
    scroll_ = std::round(std::clamp(offset, 0.0, std::max(0.0, contentHeight() - grid().height)));
    repaint();
}

void Picker::highlight(std::optional<int> index) {
    if (std::exchange(highlighted_, index) != index)
        repaint();
}

void Picker::stepTo(int index) {
    // Without items the clamp below would have an upper bound of -1.
    if (count() == 0)
        return;
    highlight(std::clamp(index, 0, count() - 1));
    const Rect cell = cellOf(*highlighted_);
    // Scrolls just far enough to show the whole cell, and not at all if it is in view. With the
    // grid from 72 to 672, a cell from 620 to 740 moves it by 68.
    scrollTo(scroll_ + std::min(cell.y - grid().y, 0.0) + std::max(cell.bottom() - grid().bottom(), 0.0));
}

Rect Picker::grid() const {
    return {0, kBarHeight, theme::kWidth, size().height - kBarHeight};
}

Rect Picker::cellOf(int index) const {
    const double width = theme::kWidth / look_.columns;
    const int row = index / look_.columns;
    const int column = index % look_.columns;
    return {column * width, kBarHeight + row * look_.rowHeight - scroll_, width, look_.rowHeight};
}

double Picker::contentHeight() const {
    // Rounds up, so a last row that is not full counts: 7 items in 3 columns make 3 rows.
    const int rows = (count() + look_.columns - 1) / look_.columns;
    return rows * look_.rowHeight;
}

std::optional<int> Picker::itemAt(Point point) const {
    // Besides the title bar, this keeps out points above the grid, whose row would be worked out
    // from a negative offset.
    if (!grid().contains(point))
        return std::nullopt;
    const int column = std::min(static_cast<int>(point.x / theme::kWidth * look_.columns), look_.columns - 1);
    const int index = static_cast<int>((point.y - kBarHeight + scroll_) / look_.rowHeight) * look_.columns + column;
    // The places after the last item of an unfilled row, and the space below, belong to no item.
    return index < count() ? std::optional(index) : std::nullopt;
}

} // namespace vosa::desktop
