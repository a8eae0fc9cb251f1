/*
 * Stacks headers and opens the list of one of them at a time. A toggle sends all headers to their
 * closed places, closes the open list, and then, unless that was the tapped one, builds the new
 * list and sends the headers below it further down. The rows are children of their header and move
 * along with it. While `animating_` is set, toggles are ignored.
 */
#include "app/views/common/accordion.h"

#include "app/views/common/row_style.h"

#include <algorithm>
#include <numbers>

namespace vosa::app {
namespace {

constexpr Duration kMoveTime = 300ms;
constexpr Duration kFlipStagger = 150ms;
constexpr Duration kMakeRoomPerRow = 100ms;
constexpr Duration kFadeOutTime = 100ms;

// The centre of a closed header: 45 for the first, 135 for the second.
double startPosition(std::size_t index) {
    return Accordion::kRowHeight * (static_cast<double>(index) + 0.5);
}

// The row starts one row too high, clear and turned edge-on, and drops into place as it turns to
// face the front.
void flipIn(scene::Node& row, double place, Duration delay) {
    row.position.y = place - Accordion::kRowHeight;
    row.alpha = 0;
    row.rotate.x = -std::numbers::pi / 2;
    row.anim.animate({to(row.position.y, place)}, {.time = kMoveTime, .ease = scene::outCubic, .start = delay});
    row.anim.animate({to(row.alpha, 1), to(row.rotate.x, 0)}, {.time = kMoveTime, .ease = inOutQuad, .start = delay});
}

} // namespace

std::shared_ptr<scene::Focusable> Accordion::addPlainRow() {
    // Each new header goes beneath the earlier ones, so an open list is drawn over the headers
    // below it.
    const auto header = addAt(0, make<scene::Focusable>("header row", Size{screenWidth(), kRowHeight}));
    header->position.y = startPosition(sections_.size());
    rows::addShadow(*header);
    sections_.push_back({.header = header});
    return header;
}

std::shared_ptr<scene::Focusable> Accordion::addSection(Callback<Rows()> makeRows) {
    // Read before the header is added, this is its index. It stays right because sections are only
    // ever appended.
    const std::size_t index = sections_.size();
    const auto header = addPlainRow();
    header->click = guarded([this, index] { toggle(index); });
    sections_.back().makeRows = std::move(makeRows);
    return header;
}

void Accordion::toggle(std::size_t index) {
    if (animating_)
        return;
    for (std::size_t each = 0; each < sections_.size(); ++each)
        glide(each, 0, kMoveTime);

    // Has to be read before `closeUsersList`, which resets `open_`.
    const bool wasOpen = open_ == index;
    closeUsersList();
    if (wasOpen)
        lockFor(kMoveTime);
    else
        createUsersList(index);
    toggled();
}

void Accordion::createUsersList(std::size_t index) {
    open_ = index;
    Duration delay{};
    for (const auto& row : sections_[index].makeRows()) {
        listHeight_ += kRowHeight;
        // A place is the row's centre, measured from the header's: 90, 180, 270.
        rows_.push_back({sections_[index].header->addAt(0, row), listHeight_});
        flipIn(*row, listHeight_, delay);
        delay += kFlipStagger;
    }
    // With no rows the sum at the end would lock for only 150ms, while the headers take 300ms to
    // return.
    if (rows_.empty() || index + 1 == sections_.size())
        return lockFor(kMoveTime);

    for (std::size_t below = index + 1; below < sections_.size(); ++below)
        glide(below, listHeight_, kMakeRoomPerRow * rows_.size());
    // Until the last flip ends. Three rows start at 0, 150 and 300ms, so the lock lasts 450 - 150
    // + 300 = 600ms.
    lockFor(delay - kFlipStagger + kMoveTime);
}

void Accordion::closeUsersList() {
    // `rows_` is emptied at once, ready for the next list, while the old nodes stay under their
    // header until they have faded.
    for (const OpenRow& closing : std::exchange(rows_, {})) {
        Node& row = *closing.node;
        row.deactivate();
        row.anim.stop();
        row.anim.animate({to(row.alpha, 0)}, {.time = kFadeOutTime, .onComplete = [&row] { row.removeSelf(); }});
    }
    open_.reset();
    listHeight_ = 0;
}

// A row that is not in the open list is ignored. `listHeight_` and the headers below stay as they
// are, even when the gap closes.
void Accordion::removeRow(const Node& row, Gap gap) {
    const auto found = std::ranges::find(rows_, &row, [](const OpenRow& each) { return each.node.get(); });
    if (found == rows_.end())
        return;
    found->node->removeSelf();
    for (auto below = rows_.erase(found); gap == Gap::closes && below != rows_.end(); ++below) {
        // It may still be flipping in.
        Node& node = *below->node;
        below->place -= kRowHeight;
        node.anim.stop();
        node.anim.animate({to(node.position.y, below->place), to(node.alpha, 1), to(node.rotate.x, 0)},
                          {.time = kMoveTime, .ease = inOutQuad});
    }
}

void Accordion::glide(std::size_t index, double offset, Duration time) const {
    Node& header = *sections_[index].header;
    header.anim.stop();
    header.anim.animate({to(header.position.y, startPosition(index) + offset)}, {.time = time, .ease = inOutQuad});
}

void Accordion::lockFor(Duration time) {
    animating_ = true;
    // An animation of nothing serves as the timer. It runs on the accordion's own `anim`, so
    // stopping a header's glide does not end it.
    anim.animate({}, {.time = time, .onComplete = [this] { animating_ = false; }});
}

} // namespace vosa::app
