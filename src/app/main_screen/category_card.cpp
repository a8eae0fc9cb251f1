#include "app/main_screen/category_card.h"

#include "app/faces.h"
#include "app/main_screen/geo_history.h"
#include "app/main_screen/magazine.h"
#include "app/main_screen/tab.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr Duration kFaceFade = 400ms;
constexpr Duration kTabsFade = 500ms;
constexpr Duration kZoomTime = 500ms; // the tabs are built after it, so that the zoom is smooth
constexpr Duration kSubTabDelay = 100ms;
constexpr double kDotSize = 48;

// The product of the two scales can miss 1 by a bit.
constexpr double kFullSize = 1 - 1e-9;

// They keep a member's name clear of the colour dot, which covers them.
constexpr const char* kDots = "···· ";
constexpr const char* kDotsAfterEdit = "···  ";

} // namespace

CategoryCard::CategoryCard(Weak<Magazine> mainScreen, const CardRecord& card)
    : Page("adcarousel " + card.name, card), mainScreen_(std::move(mainScreen)),
      splash_(add<scene::Node>("adcarousel splash")) {
    splash_->add<scene::Image>("content/article_bg.png");
    frontcontent_ = splash_->add<scene::Node>("splash front content");
    content_ = add<scene::Node>("content");

    if (isMember()) {
        titleDots_ = kDots;
        historyListener_ = data::manager().geofences.geofenceHistory.connect([this] {
            lookUpRecord();
            drawFront();
        });
    }
    fboUpdatesDisabled = true;
    drawFront();

    step = [this] { followZoom(); };
    postActivate = [this] { opening(); };
    postDeactivate = [this] { closing(); };
}

void CategoryCard::drawFront() {
    frontcontent_->detachChildren();
    const auto title = frontcontent_->add(makeTitle(titleDots_ + record.name));
    if (const auto& person = record.data.person; isMember() && person) {
        const auto dot = frontcontent_->add<scene::Circle>("person color", Size{kDotSize, kDotSize},
                                                           person->color.value_or(scene::kMissingGrey));
        dot->moveTo(title->left() + kDotSize / 2, title->top() + kDotSize * 0.6);
        frontcontent_->add<GeoHistory>("geofence history", *person, title->bottom());
    }
    if (!record.icon.empty())
        frontcontent_->add(makeIcon(record.icon));
    refreshIfFrozen();
}

// One that is no longer stored is dropped, and the card keeps only its id.
void CategoryCard::lookUpRecord() {
    data::DataManager& manager = data::manager();
    auto& [person, home] = record.data;
    if (const auto id = record.data.id())
        record.formerId = id;
    if (person)
        person = manager.people.getUser(*person);
    if (home)
        home = manager.homes.getHome(home->id);
}

void CategoryCard::followZoom() {
    const bool fullSize = fillsScreen(kFullSize);
    if (std::exchange(dobypassFbo, fullSize) && !fullSize)
        updateFbo();
}

void CategoryCard::opening() {
    fboUpdatesDisabled = false;
    content_->anim.stop();
    content_->alpha = 0;

    if (!mainbg_) {
        lookUpRecord();
        mainbg_ = splash_->add<OpenFace>(record, guarded([this] { return !scaleable_ || !scaleable_->openPage(); }));
        mainbg_->alpha = 0;
        mainbg_->visible = false;
    }
    content_->anim.after(kZoomTime, guarded([this] { buildTabs(); }));
}

void CategoryCard::bypassStarted() {
    mainbg_->show(kFaceFade);
    refreshData();
    frontcontent_->hide(kFaceFade);
}

void CategoryCard::refreshData() const {
    data::DataManager& manager = data::manager();
    if (isMember()) {
        analytics().sendAppView("main.user");
        if (const auto& person = record.data.person)
            manager.usage.getUserDataUsage(manager.people.getUser(*person));
        manager.usage.getFamilyMetrics();
        manager.positions.getLocations();
    } else if (record.cat_type == "home") {
        analytics().sendAppView("main.home");
        if (const auto& home = record.data.home)
            manager.tv.getChannelList(*home);
        manager.positions.getLocations();
    } else if (record.cat_type == "doings") {
        analytics().sendAppView("main.activities");
        manager.doings.allShoppingList();
        manager.doings.allEventsList();
        manager.doings.allMessageList();
    }
}

void CategoryCard::buildTabs() {
    if (scaleable_)
        scaleable_->removeSelf();
    scaleable_ = content_->add<ZoomPager>(ZoomPager::Holds::tabs);
    scaleable_->closed = [] { host::keyboard().hide(); };

    const Context context(Weak<ScreenHost>(*this, *this), mainScreen_);
    for (CardRecord& tab : tabsOf(record))
        scaleable_->appendPage(make<Tab>(context, std::move(tab)));
    content_->anim.animate({to(content_->alpha, 1)},
                           {.time = kTabsFade, .ease = inOutQuad, .onComplete = guarded([this] { openSubTab(); })});
}

void CategoryCard::openSubTab() {
    if (sub.empty())
        return;
    const auto tab = data::findFirst(scaleable_->pages(), [this](const Page& page) {
        return page.record.icon == sub || page.record.cat_type == sub;
    });
    if (tab)
        scaleable_->openAfter(kSubTabDelay, *tab);
    else
        host::log("The card has no tab for {}", sub);
}

void CategoryCard::bypassEnded() {
    sub.clear();
    if (!mainbg_)
        return;
    mainbg_->hide(kFaceFade, guarded([this] { std::exchange(mainbg_, nullptr)->removeSelf(); }));
    frontcontent_->show(kFaceFade);
}

void CategoryCard::closing() {
    const auto dropTabs = [this] {
        if (scaleable_)
            std::exchange(scaleable_, nullptr)->removeSelf();
        sub.clear();
        renderAndFreeze();
    };
    unfreeze();
    content_->anim.stop();
    content_->anim.animate({to(content_->alpha, 0)},
                           {.time = kTabsFade, .ease = inOutQuad, .onComplete = guarded(dropTabs)});
}

bool CategoryCard::closeTab(Arrival arrival) {
    if (!scaleable_)
        return false;
    const bool wasOpen = scaleable_->openPage() != nullptr;
    scaleable_->close(arrival);
    return wasOpen;
}

void CategoryCard::holdOpen() {
    if (scaleable_)
        scaleable_->nevermove = true;
}

// On the settings card it is the user's own profile.
void CategoryCard::addNewUser(const Ref<data::Person>& person) {
    const auto stored = data::manager().people.updateUser(person, data::Save::now);
    if (!stored)
        return close();
    record.data.person = stored;
    Faces::instance().renew(*stored);

    if (isMember()) {
        record.name = stored->name.value_or("");
        titleDots_ = kDotsAfterEdit;
        drawFront();
    }
    if (mainbg_)
        mainbg_->showEdited(record);
    if (mainScreen_)
        mainScreen_->showEdited(stored);
    closeTab();
}

void CategoryCard::addNewHome(const Ref<data::Home>& home) {
    record = homeCard(data::manager().homes.updateHome(home, data::Save::now));
    drawFront();
    if (mainbg_)
        mainbg_->showEdited(record);
    closeTab();
}

void CategoryCard::unload() {
    historyListener_.disconnect();
    Page::unload();
}

} // namespace vosa::app
