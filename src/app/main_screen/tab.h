#pragma once

#include "app/main_screen/page.h"
#include "app/main_screen/tab_front.h"
#include "scene/rectangle.h"
#include "widgets/containers/lazyrequire2.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// A page with one screen: a tab of a card, or a card by itself. It builds the screen when it opens, and drops it a
// moment after it has closed.
class Tab final : public Page {
public:
    Tab(const Context& context, CardRecord card);

    void bypassStarted() override;
    void bypassEnded() override;

private:
    void addPointerArea();
    void fitBody();
    void followZoom();
    void showFront(Duration time);
    void dropScreenAfter(Duration delay);
    void resumed();
    void snapClosed();
    void tell(void (widgets::ScreenHooks::*hook)()) const;
    bool isMap() const { return record.body == "mapView"; }

    std::shared_ptr<scene::Node> maincontent_;
    std::shared_ptr<scene::Node> closedBackground_;
    std::shared_ptr<scene::Rectangle> openBackground_;
    std::shared_ptr<widgets::Scrollable> scroller_;
    std::shared_ptr<TabFront> front_;
    std::shared_ptr<widgets::LazyRequire2> body_;
};

} // namespace vosa::app
