#pragma once

#include "app/main_screen/open_face.h"
#include "app/main_screen/zoom_pager.h"
#include "base/signal.h"

namespace vosa::app {

// A card with tabs: a member, a home, the family's activities or the settings. It builds its tabs each time it has
// opened, and hosts their screens.
class CategoryCard final : public Page, public ScreenHost, public widgets::ZoomHost {
public:
    CategoryCard(Weak<Magazine> mainScreen, const CardRecord& card);

    void bypassStarted() override;
    void bypassEnded() override;
    void unload() override;

    // False if no tab was open.
    bool closeTab(Arrival arrival = Arrival::eased);

    void close() override { closeTab(); }
    void holdOpen() override;
    void addNewUser(const Ref<data::Person>& person) override;
    void addNewHome(const Ref<data::Home>& home) override;

    const widgets::CarouselVertical* zoomCarousel() const override { return scaleable_.get(); }

    // The icon or the type of a tab that is to open as soon as the tabs are there.
    std::string sub;

private:
    bool isMember() const { return record.cat_type == "user"; }
    void drawFront();
    void lookUpRecord();
    void followZoom();
    void opening();
    void closing();
    void buildTabs();
    void openSubTab();
    void refreshData() const;

    Weak<Magazine> mainScreen_;
    std::shared_ptr<scene::Node> splash_;
    std::shared_ptr<scene::Node> frontcontent_;
    std::shared_ptr<OpenFace> mainbg_; // from the opening until it has faded out again
    std::shared_ptr<scene::Node> content_;
    std::shared_ptr<ZoomPager> scaleable_;
    std::string titleDots_;
    Connection historyListener_;
};

} // namespace vosa::app
