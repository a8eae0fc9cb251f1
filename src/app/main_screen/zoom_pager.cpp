/*
 * Turns the offset of a vertical carousel into the zoom of one page in a horizontal row. A tap or
 * a pull first picks the page through chooseTarget(); zoom() then scales it at each step from the
 * closed item's transition value, and settledOn() tells the page once the carousel has reached an
 * end. targetitem_ is the page that zooms, while openitem is set only between opening and closing
 * and blocks a new choice. The row sits inside the closed item, so the open item passes events on
 * to it.
 */
#include "app/main_screen/zoom_pager.h"

#include "scene/scene.h"

namespace vosa::app {
namespace {

using widgets::Pose;

constexpr double kThumbScale = 0.42;
constexpr double kGap = 4;
constexpr double kRowY = -4;

// From one page to the next, at full size.
double slotWidth() {
    // The gap is divided by the scale so that it measures 4 once shrunk. With a screen 400 wide a
    // slot is about 409.5, and at 0.42 that is 172: a page of 168 and the gap.
    return screenWidth() + kGap / kThumbScale;
}

// Stands for the open state. The closed item is inactive then, so events reach the open page through this one.
class OpenItem final : public widgets::TransitionItem {
public:
    OpenItem(std::string identifier, std::shared_ptr<Node> row)
        : TransitionItem(std::move(identifier)), row_(std::move(row)) {
        keyPressed = [this](const host::KeyEvent& key) {
            if (active)
                row_->keydown(key);
        };
        postPause = [this] { row_->pause(); };
        postResume = [this] { row_->resume(); };
    }

    void press(Point point) override { row_->press(point); }
    void drag(Point point) override { row_->drag(point); }
    void release(Point point) override { row_->release(point); }
    void pinchpress(const scene::Pinch& pinch) override { forward(&Node::pinchpress, pinch); }
    void pinchdrag(const scene::Pinch& pinch) override { forward(&Node::pinchdrag, pinch); }
    void pinchrelease(const scene::Pinch& pinch) override { forward(&Node::pinchrelease, pinch); }

    // Without this, a row of an open screen would still click after its list has taken the pointer.
    void resetpress() override {
        if (active)
            row_->resetpress();
    }

private:
    void forward(void (Node::*event)(const scene::Pinch&), const scene::Pinch& pinch) const {
        if (active)
            (*row_.*event)(pinch);
    }

    std::shared_ptr<Node> row_;
};

std::shared_ptr<widgets::Carousel> makeRow(ZoomPager::Holds holds) {
    const bool ofCards = holds == ZoomPager::Holds::cards;
    auto row = make<widgets::Carousel>(ofCards ? "carousel 1" : "adcarousel ",
                                       Size{screenWidth() + (ofCards ? 60 : 0), kThumbScale * screenHeight()});
    row->position.y = kRowY;
    row->alwaysmove = true;
    // The closed value; zoom() widens it while a page grows.
    row->itemsize = kThumbScale * screenWidth();
    row->inertia = 8;
    row->swipespeed = 2 * screenWidth();
    row->movethreshold = ofCards ? 10 : 15;
    row->movespeed = 1.25;
    row->bounceOnWrap = ofCards;
    row->moveToSelectedItem = false;
    row->setTransition({.name = "move", .show = {{Pose::x, slotWidth(), 0}}, .hide = {{Pose::x, 0, -slotWidth()}}});
    return row;
}

} // namespace

ZoomPager::ZoomPager(Holds holds)
    : CarouselVertical(holds == Holds::cards ? "scaleable" : "ad scaleable"), holds_(holds) {
    // How far a small page's centre lies below the screen's centre when its bottom touches the
    // edge. For a height of 800 that is 400 - 168 = 232, and a pull over this distance is a whole
    // zoom.
    itemsize = screenHeight() / 2 - kThumbScale * screenHeight() / 2;
    itemcontainer->position.y = itemsize;
    alwaysmove = true;
    inertia = 2;
    movespeed = 0.6;
    movethreshold = 15;
    setTransition({.name = "scale",
                   .show = {{Pose::transitionValue, screenHeight(), 0}},
                   .hide = {{Pose::transitionValue, 0, -screenHeight()}}});

    const std::string prefix = holds == Holds::cards ? "" : "ad ";
    closedItem_ = add<widgets::TransitionItem>(prefix + "thumbs container");
    row_ = closedItem_->add(makeRow(holds));
    add<OpenItem>(prefix + "dummy object for thumbs", row_);

    closedItem_->postStep = guarded([this] { zoom(); });
    row_->postStep = guarded([this] { keepRowEndsAtEdges(); });
    click = [this] { tapped(Trigger::finger); };
    // A pull never reaches tapped(), so its page is chosen when the pager takes the pointer.
    stolePointers = [this] { chooseTarget(); };
    carouselmoved = [this](int index) { settledOn(index); };
}

std::vector<std::shared_ptr<Page>> ZoomPager::pages() const {
    // The casts here and in settledOn() rely on the row holding nothing but pages, which is what
    // insertPage() gives it.
    std::vector<std::shared_ptr<Page>> pages;
    for (const auto& item : row_->items())
        pages.push_back(std::static_pointer_cast<Page>(item->child));
    return pages;
}

std::shared_ptr<widgets::CarouselItem> ZoomPager::itemOf(const Page& page) const {
    for (const auto& item : row_->items()) {
        if (item->child.get() == &page)
            return item;
    }
    return nullptr;
}

std::shared_ptr<widgets::CarouselItem> ZoomPager::target() const {
    // itemposition() counts from 0 and getItem() from 1. Without a target the last page stands in;
    // for an empty row callers must allow for null.
    return row_->getItem(targetitem_ ? targetitem_->itemposition() + 1 : row_->itemCount());
}

void ZoomPager::appendPage(std::shared_ptr<Page> page) {
    Page& appended = *page; // the pager holds it from here on
    insertPage(static_cast<std::size_t>(row_->itemCount()), std::move(page));
    aimAt(appended);
}

void ZoomPager::insertPage(std::size_t slot, std::shared_ptr<Page> page) {
    page->pagerOffset = itemsize + kRowY;
    const auto item = row_->addAt(slot, std::move(page));
    item->setScale(kThumbScale);
    item->active = false;
}

void ZoomPager::removePage(const Page& page) {
    // Closed first, so that no page is left zoomed while the row changes.
    close(Arrival::instant);
    if (const auto item = itemOf(page))
        item->removeSelf();
    // chooseTarget() may return without choosing, and target() then falls back to the last page
    // rather than the removed one.
    targetitem_ = nullptr;
    chooseTarget();
    prepare();
    row_->prepare();
}

void ZoomPager::jumpTo(const Page& page) {
    if (const auto item = itemOf(page))
        row_->moveto(item->itemposition(), Arrival::instant);
}

void ZoomPager::openAfter(Duration delay, const Page& page, Callback<void()> then) {
    const auto item = itemOf(page);
    if (!item)
        return;
    aimAt(page);
    jumpTo(page);
    host::requestRepaint();
    // The timer belongs to the item itself, which is why a plain reference to it will do.
    item->anim.after(delay, guarded([this, &item = *item, then] {
                         // chooseTarget() works from a press, so one is made up at the item's own
                         // place.
                         pressStarted = Point{item.absolutex(), 0};
                         tapped(Trigger::program);
                         // Runs when the zoom has been started, not when it has ended, and also if
                         // tapped() turned the request down.
                         then();
                     }));
}

// The band that the row, or the page that is being zoomed, covers.
bool ZoomPager::hit(Point point) const {
    const auto item = target();
    // On a screen 800 high the closed band is the lowest 336. It grows with the page's scale, up
    // to the whole screen.
    return item && std::abs(point.x) <= width() / 2 && point.y <= screenBottom() &&
           point.y >= screenBottom() - kThumbScale * item->child->scale.y * screenHeight();
}

void ZoomPager::tapped(Trigger trigger) {
    const auto item = target();
    // A scale other than 1 means that a zoom is already under way.
    if (nevermove || scene::pointerStealer() || openitem || !item || item->child->scale.x != 1)
        return;
    if (trigger == Trigger::finger)
        scene::stealPointers(*this);
    // Needed for a start by the program, which takes no pointer and so never sets off
    // stolePointers.
    chooseTarget();
    moveto(kOpen);
}

void ZoomPager::chooseTarget() {
    const int count = row_->itemCount();
    if (openitem || !pressStarted || count == 0)
        return;
    widgets::MovingNode& offset = *row_->instance;
    const double centred = holds_ == Holds::cards ? offset.position.x : offset.targetposition.x;
    const double aside = (pressStarted->x - row_->itemcontainer->x()) / (screenWidth() / 2);
    // The row's offset is counted in pages and is negative to the right. On a screen 400 wide,
    // with the row at -2 and a press at 150, aside is 0.75 and floor(2 + 0.5 + 0.75) gives slot 3.
    const int pressed = static_cast<int>(std::floor(-centred + 0.5 + aside));
    const int slot = std::clamp(pressed, 0, count - 1);

    // A press beyond an end sweeps the whole row past.
    if (slot != pressed)
        offset.position.x += pressed < 0 ? -count : count;
    targetitem_ = row_->getItem(slot + 1);
    offset.targetposition.x = -slot;
    // Takes back the shift from keepRowEndsAtEdges(), so that the page opens in the middle of the
    // screen.
    row_->itemcontainer->targetposition.x = 0;
}

void ZoomPager::settledOn(int index) {
    if (const auto item = target(); index >= kOpen && !openitem && item) {
        const auto page = std::static_pointer_cast<Page>(item->child);
        // Fixes the choice, since target() may have supplied the last page and a page added later
        // would otherwise take its place.
        targetitem_ = item;
        openitem = page;
        page->activate();
        row_->nevermove = true;
        opened(*page);
        page->bypassStarted();
    } else if (Page* page = openPage(); index <= kClosed && page) {
        // Cleared first, so openPage() is already null for the callback. The row's item still owns
        // the page, which keeps the plain pointer valid.
        openitem = nullptr;
        page->bypassEnded();
        page->deactivate();
        nevermove = row_->nevermove = false;
        closed(*page);
    }
}

void ZoomPager::zoom() {
    const double progress = closedItem_->transition_value / -itemsize;
    // Progress 0 leaves the page small, with factor 1. Progress 1 gives 1 / 0.42, about 2.38,
    // which cancels the item's scale and fills the screen.
    const double factor = 1 + progress * (1 / kThumbScale - 1);
    const auto zoomed = target();

    // Goes through all pages, not just the target, so that an earlier target returns to scale 1.
    for (int number = 1; number <= row_->itemCount(); ++number) {
        const auto item = row_->getItem(number);
        const double scale = item == zoomed ? factor : 1;
        if (scene::Node& page = *item->child; page.scale.x != scale) {
            page.setScale(scale);
            // Raises the page towards the middle as it grows. Fully open on a screen 800 high it
            // is 1.38 * 394 = 544 in the item's units, about 228 on the screen, which is how far
            // the row lies below the centre.
            page.position.y = -(scale - 1) * (screenHeight() / 2 + 1.5 * kRowY);
        }
    }
    // The neighbours move aside as the page grows.
    row_->itemsize = kThumbScale * screenWidth() * (1 + std::max(factor - 1, 0.0) / 2);
}

// At rest on its first page the row begins at the left edge of the screen, and on its last it ends at the right.
void ZoomPager::keepRowEndsAtEdges() {
    // With a single page the division below would be by zero. While the pager has the pointer, the
    // shift belongs to chooseTarget().
    if (openitem || scene::pointerStealer() == this || row_->itemCount() < 2)
        return;
    // On a screen 400 wide this is (172 - 400) / 2 = -114 for the first page. The shift passes 0
    // halfway along the row and reaches 114 at the last page.
    const double atStart = (slotWidth() * kThumbScale - screenWidth()) / 2;
    const double share = -row_->instance->x() / (row_->itemCount() - 1);
    row_->itemcontainer->targetposition.x = atStart - share * 2 * atStart;
}

} // namespace vosa::app
