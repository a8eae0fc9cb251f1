#pragma once

#include "app/hints.h"
#include "app/main_screen/backdrop.h"
#include "app/main_screen/front_page.h"
#include "app/main_screen/profile_overlay.h"
#include "app/main_screen/zoom_pager.h"
#include "data/main_screen.h"

namespace vosa::app {

// The main screen: the user's picture, their name and the family's faces, and a row of cards that zoom open. It keeps
// the cards in step with the data, and hosts the screens of those that have no tabs.
class Magazine final : public scene::Node, public ScreenHost, public data::MainScreen {
public:
    Magazine();

    // The pictures that every build shows, whoever is signed in.
    static std::vector<std::string> picturesOfEveryBuild();

    // Builds everything anew, in the present language, with no card open. What was added on top stays.
    void createContent();

    // False when there is nothing left to go back from.
    bool backInit();

    void closeCard(Arrival arrival) { scaleable_->close(arrival); }

    // After an edit: a member's face, or the header and the picture if it is the user.
    void showEdited(const Ref<data::Person>& person);
    void newPerCol(Color color) { frontPage_->newPerCol(color); }

    // A search has added members and homes.
    void addedFamily();

    // The user has added these, and the row goes to the new card.
    void addNewUser(const Ref<data::Person>& person) override { addPersonCard(person, AddedBy::user); }
    void addNewHome(const Ref<data::Home>& home) override { addHomeCard(home, AddedBy::user); }
    void close() override { scaleable_->close(); }
    void holdOpen() override { scaleable_->nevermove = true; }

    void newPeople(const List<data::Person>& people) override;
    void newHomes(const List<data::Home>& homes) override;
    void deleteCardOf(const Maybe<Id>& id) override;
    bool magazineExistsObject(const Maybe<Id>& id) const override;
    void openViewListener(const std::string& master, const std::string& sub) override;
    void stopTimers() override { anim.stop(); }

    // The back key runs the last of these and drops it, before it does anything else.
    std::vector<Callback<void()>> childBackPress;

private:
    enum class AddedBy { user, gateway };

    void buildCards();
    void cardOpened(const Page& card);
    void cardClosed(Page& card);
    void addPersonCard(const Ref<data::Person>& person, AddedBy by);
    void addHomeCard(const Ref<data::Home>& home, AddedBy by);
    std::size_t countCards(std::string_view type) const;
    Weak<Page> insertCard(std::size_t slot, CardRecord record, AddedBy by);
    void navigateTo(const std::shared_ptr<Page>& card, const std::string& sub);
    std::shared_ptr<Page> cardOf(const Maybe<Id>& id) const;

    void showHint(const std::string& text);
    void restoreLastScreen();
    void refreshAfterBuild();
    void refreshAfterLongPause();

    std::shared_ptr<scene::Node> content_;
    std::shared_ptr<Backdrop> background_;
    std::shared_ptr<FrontPage> frontPage_;
    std::shared_ptr<ZoomPager> scaleable_;
    std::shared_ptr<widgets::Hint> hint_;
    Weak<ProfileOverlay> profileChange_;
    bool navigated_ = false; // a push has opened something, which no hint should cover
};

} // namespace vosa::app
