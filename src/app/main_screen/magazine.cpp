#include "app/main_screen/magazine.h"

#include "app/main_screen/category_card.h"
#include "app/main_screen/last_screen.h"
#include "app/main_screen/tab.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr double kPullThreshold = 15;
constexpr double kFirstPullThresholdOnIos = 25;
constexpr double kPullThresholdOverTabs = 100;

constexpr Duration kNewHomeShows = 400ms;
constexpr Duration kNewCardSettled = 600ms;
constexpr Duration kNavigationRest = 200ms;
constexpr Duration kNavigationTap = 500ms;
constexpr Duration kLongPause = 60s;
constexpr Duration kRefreshDelay = 1s;

CategoryCard* asCategory(Page* card) {
    return dynamic_cast<CategoryCard*>(card);
}

bool isOwn(const Ref<data::Person>& person) {
    return person->device || person == data::manager().people.getMe();
}

// These two are what is fetched and reported after every start, besides the devices and the positions.
void fetchRest(data::DataManager& manager) {
    manager.geofences.getGeofenceHistory();
    manager.usage.getUserDataUsage(manager.people.getMe());
    manager.push.sendNewToken();
    manager.push.getUserSettings();
}

void report(data::DataManager& manager) {
    manager.startPoll();
    manager.devices.sendDetails();
    manager.devices.updatePresence();
    manager.positions.sendMyLocation();
}

} // namespace

Magazine::Magazine() : Node("MAGAZINE") {
    data::manager().session.loaded = true;
    analytics().sendAppView("main");
    createContent();
    data::manager().magazine = Weak<data::MainScreen>(*this, *this);
    postResume = [this] { refreshAfterLongPause(); };
}

std::vector<std::string> Magazine::picturesOfEveryBuild() {
    return {"main_bg.jpg",          "content/full_pic_shadows.png", "content/article_bg.png", "cat_icons/doings.png",
            "cat_icons/seaded.png", "cat_icons/internet.png",       "cat_icons/addnew.png"};
}

void Magazine::createContent() {
    if (content_)
        content_->removeSelf();
    content_ = addAt(0, make<scene::Node>("content"));
    childBackPress.clear();
    Locale::instance().setLanguage(Locale::instance().language());
    data::manager().session.updateMe();

    const auto own = data::manager().people.getMe();
    background_ = content_->add<Backdrop>("background", own ? own->bg : nullptr);
    frontPage_ = content_->add<FrontPage>(own, guarded([this] { return !scaleable_->openPage(); }));
    frontPage_->nameTapped = guarded([this] {
        profileChange_ =
            add<ProfileOverlay>(*this, ProfileOverlay::Kind::person, Subject{data::manager().people.getMe()});
    });
    buildCards();

    showHint(translations().hints.first_carousel);
    refreshAfterBuild();
    restoreLastScreen();
}

void Magazine::buildCards() {
    scaleable_ = content_->add<ZoomPager>(ZoomPager::Holds::cards);
    if (host::isIos())
        scaleable_->movethreshold = kFirstPullThresholdOnIos;
    scaleable_->opened = guarded([this](const Page& card) { cardOpened(card); });
    scaleable_->closed = guarded([this](Page& card) { cardClosed(card); });

    const Context context(Weak<ScreenHost>(*this, *this), this);
    for (CardRecord& record : getCarouselCategories()) {
        if (record.isCategory())
            scaleable_->appendPage(make<CategoryCard>(this, std::move(record)));
        else
            scaleable_->appendPage(make<Tab>(context, std::move(record)));
    }
}

void Magazine::cardOpened(const Page& card) {
    if (hint_->hint_i)
        hint_->hint_i->visible = false;
    if (card.record.isCategory())
        scaleable_->movethreshold = kPullThresholdOverTabs;
    frontPage_->deactivate();
}

void Magazine::cardClosed(Page& card) {
    if (hint_->hint_i)
        hint_->hint_i->visible = true;
    if (CategoryCard* category = asCategory(&card))
        category->closeTab(Arrival::instant);
    if (host::isIos()) {
        host::Runtime::instance().repaint.allowRender = true;
        host::requestRepaint();
    }
    frontPage_->activate();
    scaleable_->movethreshold = kPullThreshold;
}

void Magazine::showHint(const std::string& text) {
    if (hint_)
        hint_->removeSelf();
    hint_ = add(makeHint(text, 22, guarded([this] { content_->active = true; })));
    hint_->cardIsOpen = guarded([this] { return scaleable_->openPage() != nullptr; });
}

void Magazine::showEdited(const Ref<data::Person>& person) {
    if (!isOwn(person))
        return frontPage_->faces->updateUserFace(person);
    background_->showPictureOf(person->bg);
    if (person->name)
        frontPage_->newName(*person->name);
    if (person->color)
        frontPage_->newPerCol(*person->color);
}

void Magazine::addedFamily() {
    content_->active = false;
    showHint(translations().hints.found_people);
    data::manager().positions.getLocations();
}

// The cards

std::shared_ptr<Page> Magazine::cardOf(const Maybe<Id>& id) const {
    return data::findFirst(scaleable_->pages(),
                           [&id](const Page& card) { return data::same(card.record.subjectId(), id); });
}

bool Magazine::magazineExistsObject(const Maybe<Id>& id) const {
    return cardOf(id) != nullptr;
}

std::size_t Magazine::countCards(std::string_view type) const {
    return static_cast<std::size_t>(
        std::ranges::count(scaleable_->pages(), type, [](const auto& card) { return card->record.cat_type; }));
}

void Magazine::newPeople(const List<data::Person>& people) {
    for (const auto& person : people)
        addPersonCard(person, AddedBy::gateway);
}

void Magazine::newHomes(const List<data::Home>& homes) {
    for (const auto& home : homes)
        addHomeCard(home, AddedBy::gateway);
}

void Magazine::addPersonCard(const Ref<data::Person>& person, AddedBy by) {
    if (!person || person->hash || isOwn(person) || cardOf(person->id))
        return;
    if (by == AddedBy::user)
        person->getperm = true;
    const auto stored = data::manager().people.updateUser(person, data::Save::now);
    if (!stored || cardOf(stored->id))
        return;

    const std::size_t slot = countCards("user");
    if (slot == 0)
        showHint(translations().hints.person_added);
    const Weak<Page> card = insertCard(slot, personCard(stored), by);
    scaleable_->close(Arrival::instant);
    if (by == AddedBy::user)
        scaleable_->jumpTo(*card);
    frontPage_->faces->addFace(stored);
}

void Magazine::addHomeCard(const Ref<data::Home>& home, AddedBy by) {
    if (!home || cardOf(home->id))
        return;
    home->type = "rgw";
    if (by == AddedBy::user)
        home->getperm = true;
    const auto stored = data::manager().homes.updateHome(home, data::Save::now);

    const Weak<Page> card = insertCard(countCards("user") + countCards("home"), homeCard(stored), by);
    scaleable_->anim.stop();
    scaleable_->anim.after(kNewHomeShows, [&pager = *scaleable_, card, by] {
        pager.close(Arrival::instant);
        if (by == AddedBy::user && card)
            pager.jumpTo(*card);
    });
}

Weak<Page> Magazine::insertCard(std::size_t slot, CardRecord record, AddedBy by) {
    const auto card = make<CategoryCard>(this, std::move(record));
    scaleable_->insertPage(slot, card);
    card->deactivate();
    if (by == AddedBy::user) {
        card->anim.after(kNewCardSettled, [pager = Weak<ZoomPager>(scaleable_), &card = *card] {
            if (pager && !pager->openPage())
                pager->aimAt(card);
        });
    }
    return card;
}

void Magazine::deleteCardOf(const Maybe<Id>& id) {
    const auto card = cardOf(id);
    if (!card || !card->record.isDeletable())
        return;
    scaleable_->removePage(*card);
    frontPage_->faces->removeFace(id);
}

// Navigation

void Magazine::openViewListener(const std::string& master, const std::string& sub) {
    navigated_ = true;
    if (master == "geofence" || master == "user" || master == "home") {
        if (const auto card = cardOf(Id(sub)); card && card->record.cat_type == (master == "home" ? "home" : "user"))
            navigateTo(card, master == "geofence" ? master : "");
    } else {
        navigateTo(data::findFirst(scaleable_->pages(),
                                   [&master](const Page& card) { return card.record.cat_type == master; }),
                   sub);
    }
}

void Magazine::navigateTo(const std::shared_ptr<Page>& card, const std::string& sub) {
    if (!card)
        return;
    navigated_ = true;
    scaleable_->close(Arrival::instant);
    scaleable_->row().moveto(0, Arrival::instant);
    host::requestRepaint();

    card->anim.after(kNavigationRest, [pager = Weak<ZoomPager>(scaleable_), &card = *card, sub] {
        if (!pager)
            return;
        pager->openAfter(kNavigationTap, card, card.guarded([&card, sub] {
            if (CategoryCard* category = asCategory(&card))
                category->sub = sub;
        }));
    });
}

void Magazine::restoreLastScreen() {
    const auto interrupted = takeLastScreen();
    if (!interrupted)
        return;
    const auto openCard = [this, kind = interrupted->kind](const Subject& applied) {
        if (const auto card = cardOf(applied.id());
            kind != ProfileOverlay::Kind::add && card && card->record.isDeletable())
            navigateTo(card, {});
    };
    profileChange_ = add<ProfileOverlay>(*this, interrupted->kind, interrupted->subject, guarded(openCard));
}

bool Magazine::backInit() {
    if (profileChange_ && !profileChange_->isClosing()) {
        profileChange_->close();
        return true;
    }

    const bool screenHandledIt = !childBackPress.empty();
    if (screenHandledIt) {
        childBackPress.back()();
        if (!childBackPress.empty())
            childBackPress.pop_back();
    }
    if (Page* card = scaleable_->openPage()) {
        CategoryCard* category = asCategory(card);
        if (!category || (!screenHandledIt && !category->closeTab()))
            scaleable_->close();
        return true;
    }
    if (scaleable_->row().selected() <= 1)
        return false;
    scaleable_->row().moveto(0);
    return true;
}

// The data

void Magazine::refreshAfterBuild() {
    data::DataManager& manager = data::manager();
    manager.session.me(guarded([this, &manager] {
        manager.deviceSync.getDevices([&manager] {
            manager.backgroundService.addBgService();
            manager.push.getPushData();
        });
        fetchRest(manager);
        report(manager);
        manager.positions.getLocations();
        if (hint_->visible && (navigated_ || manager.push.hasAlerts()))
            hint_->slideAway(widgets::Hint::Force::yes);
    }));
}

void Magazine::refreshAfterLongPause() {
    data::DataManager& manager = data::manager();
    if (manager.sinceStart() <= kLongPause)
        return;
    manager.datamanagerStarted = host::timestamp();
    anim.stop();
    anim.after(kRefreshDelay, [&manager] {
        manager.deviceSync.getDevices();
        fetchRest(manager);
        manager.positions.getLocations();
        report(manager);
    });
}

} // namespace vosa::app
