#pragma once

#include "app/main_screen/page.h"
#include "widgets/containers/carousel.h"
#include "widgets/containers/carousel_vertical.h"

namespace vosa::app {

using widgets::Arrival;

// A row of small pages across the bottom of the screen. A tap, or a pull upwards, zooms one open to the whole screen,
// and a pull downwards closes it. The main screen has one for its cards, and an open card has one for its tabs.
//
// It is a vertical carousel of two items that stand for "closed" and "open"; the zoom follows from its offset.
class ZoomPager final : public widgets::CarouselVertical {
public:
    enum class Holds { cards, tabs };

    explicit ZoomPager(Holds holds);

    std::vector<std::shared_ptr<Page>> pages() const;
    Page* openPage() const { return static_cast<Page*>(openitem.get()); }
    widgets::Carousel& row() const { return *row_; }

    // The last page that is appended is the one that the first zoom acts on.
    void appendPage(std::shared_ptr<Page> page);
    void insertPage(std::size_t slot, std::shared_ptr<Page> page);
    void removePage(const Page& page);

    // The first puts the row on a page at once, and the second makes a page the one to zoom.
    void jumpTo(const Page& page);
    void aimAt(const Page& page) { targetitem_ = itemOf(page); }

    // Goes to a page and, after the delay, opens it as a tap would, but leaves the pointer free.
    void openAfter(Duration delay, const Page& page, Callback<void()> then = {});

    void close(Arrival arrival = Arrival::eased) { moveto(kClosed, arrival); }

    bool hit(Point point) const override;

    Callback<void(Page&)> opened; // before the page is told
    Callback<void(Page&)> closed; // after it

private:
    static constexpr int kClosed = 0;
    static constexpr int kOpen = 1;

    enum class Trigger { finger, program };

    std::shared_ptr<widgets::CarouselItem> itemOf(const Page& page) const;
    std::shared_ptr<widgets::CarouselItem> target() const;
    void tapped(Trigger trigger);
    void chooseTarget();
    void settledOn(int index);
    void zoom();
    void keepRowEndsAtEdges();

    Holds holds_;
    std::shared_ptr<widgets::TransitionItem> closedItem_;
    std::shared_ptr<widgets::Carousel> row_;
    Weak<widgets::CarouselItem> targetitem_;
};

} // namespace vosa::app
