/*
 * Draws one holder as a slider with the caption, the level's icon and two buttons that start
 * beyond the right edge of the screen. Dragging or flinging moves the slider between 0, closed,
 * and -200, where both buttons show. The icons and buttons live in `pictures_`, so that
 * changeIcons() can rebuild them from the entry without touching the caption.
 */
#include "app/views/rights/holder_row.h"

#include "scene/image.h"

namespace vosa::app {
namespace {

constexpr double kButtonWidth = 100;
constexpr double kBoxWidth = 2 * kButtonWidth;
constexpr double kUnwritableAlpha = 0.4;
constexpr Duration kFlingTime = 100ms;

} // namespace

HolderRow::HolderRow(Weak<Accordion> list, Ref<data::PermissionEntry> entry, OwnCountsAsWrite own,
                     rows::Caption caption)
    : Node("holder row", rows::size()), entry(std::move(entry)), list_(std::move(list)), own_(own),
      slider_(add<scene::Focusable>("slider", rows::size())) {
    rows::addShadow(*this);
    caption.hasControl = true;
    rows::addCaption(*slider_, caption);

    const auto actionBox = slider_->add<Node>("actionBox", Size{kBoxWidth, rows::kHeight});
    // The box starts just where the screen ends, so it comes into view only as the slider moves
    // left.
    actionBox->setLeft(screenRight());
    rows::addBand(*actionBox, {.alpha = rows::kInnerAlpha});
    pictures_ = slider_->add<Node>("pictures", rows::size());
    changeIcons();

    // The point is relative to the slider, which itself moves during the drag. Adding the slider's
    // position gives a place on the screen: a touch at 30 on a slider at -50 is at -20.
    slider_->focus = guarded([this](Point point) { fingerX_ = point.x + slider_->x(); });
    slider_->focusdrag = guarded([this](Point point) { follow(point.x + slider_->x()); });
    slider_->swipeRight = guarded([this] { return flung(-kBoxWidth); });
    slider_->swipeLeft = guarded([this] { return flung(0); });
}

void HolderRow::changeIcons() {
    // The old buttons must go first, or each change would stack new ones on top.
    pictures_->detachChildren();
    rows::addAtRight(*pictures_, make<scene::Image>(levelIcon(entry->permissionType, own_)));
    addButton("level button", levelButtonPicture(*entry, own_), screenRight(), levelPressed);
    addButton("delete button", entry->deviceIdentifier ? "icons/del.png" : "icons/del_notAvailable.png",
              screenRight() + kButtonWidth, deletePressed);
    host::requestRepaint();
}

// `pressed` is a reference to a member of the row, because the page sets the handlers only after
// the constructor has made the buttons. Pass no temporary here.
void HolderRow::addButton(std::string name, const char* picture, double left, const Callback<void()>& pressed) {
    const auto button = pictures_->add<scene::Focusable>(std::move(name), Size{kButtonWidth, rows::kHeight});
    button->setLeft(left);
    button->add<scene::Image>(picture);
    // Without an identifier the button keeps its greyed picture and takes no tap. One that is not
    // writable is dimmed instead; an unset `permissionWritable` counts as writable.
    if (!entry->deviceIdentifier)
        return;
    if (entry->permissionWritable == false)
        button->alpha = kUnwritableAlpha;
    else
        button->click = guarded([&pressed] { pressed(); });
}

void HolderRow::follow(double fingerX) {
    // The finger's place is stored even while the row may not slide, so that the row does not jump
    // once it may.
    const double moved = fingerX - std::exchange(fingerX_, fingerX);
    if (!canSlide())
        return;
    slider_->anim.stop();
    // From -190, a move of -30 would give -220 and is held at -200.
    slider_->position.x = std::clamp(slider_->x() + moved, -kBoxWidth, 0.0);
}

// The swipe is never taken, so that the release still follows.
bool HolderRow::flung(double offset) {
    if (canSlide())
        glideTo(offset, kFlingTime);
    return false;
}

void HolderRow::glideTo(double offset, Duration time) {
    // A glide still running would pull the same position towards its own target.
    slider_->anim.stop();
    slider_->anim.animate({to(slider_->position.x, offset)}, {.time = time, .ease = inOutQuad});
}

} // namespace vosa::app
