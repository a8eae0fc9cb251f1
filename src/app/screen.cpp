/*
 * Builds a screen from its name through a constant table that pairs each name with a function.
 * `makeScreen` looks the name up and calls the function found, handing on the caller's context; an
 * unlisted name gives an `EmptyBody`. Nothing built is kept here, so asking twice for a name gives
 * two separate screens.
 */
#include "app/screen.h"

#include "app/views/activities/action_hints.h"
#include "app/views/activities/events_view.h"
#include "app/views/activities/message_list_view.h"
#include "app/views/activities/reminder.h"
#include "app/views/activities/shopping.h"
#include "app/views/activities/shopping_list_view_old.h"
#include "app/views/home/home_tv_view.h"
#include "app/views/home/home_wifi_view.h"
#include "app/views/home/user_internet_view.h"
#include "app/views/map/map_view.h"
#include "app/views/members/add_view.h"
#include "app/views/members/edit_domira_profile_view.h"
#include "app/views/members/edit_person_profile_view.h"
#include "app/views/rights/contract_view.h"
#include "app/views/rights/my_rights_view.h"
#include "app/views/rights/super_rights_view.h"
#include "app/views/settings/family_hints.h"
#include "app/views/settings/feedback.h"
#include "app/views/settings/settings_view.h"

namespace vosa::app {
namespace {

class EmptyBody final : public Screen {
public:
    explicit EmptyBody(const Context& context) : Screen("articlepage_body", context) {}
};

// Each instantiation is a plain function with the signature of `Entry::build`, so the table can
// hold its address. `T` must derive from `Screen` and be constructible from a context.
template <class T>
std::shared_ptr<Screen> build(const Context& context) {
    return make<T>(context);
}

struct Entry {
    std::string_view name;
    std::shared_ptr<Screen> (*build)(const Context&);
};

// Names are matched exactly, case included: "homeTVView" is found, "homeTvView" would give the
// empty screen. The first match wins, so a repeated name would never reach its second row. Two
// names may share a class, as the two for `MyRightsView` do. `makeMapView` stands here directly
// because a row takes any function of that signature.
constexpr Entry kScreens[] = {
    // The family's activities
    {"shopping", build<activities::Shopping>},
    {"eventsView", build<activities::EventsView>},
    {"messageListView", build<activities::MessageListView>},
    {"actionHints", build<activities::ActionHints>},

    // Home services
    {"homeTVView", build<HomeTvView>},
    {"homeWIFIView", build<HomeWifiView>},
    {"user_internet_view", build<UserInternetView>},

    // Rights and settings
    {"home_rights_view", build<MyRightsView>},
    {"user_rights_view", build<MyRightsView>},
    {"super_rights_view", build<SuperRightsView>},
    {"contractView", build<ContractView>},
    {"familyHints", build<FamilyHints>},
    {"settingsView", build<SettingsView>},
    {"feedback", build<Feedback>},

    // The map
    {"mapView", makeMapView},

    // Members and homes
    {"addView", build<AddView>},
    {"editDomiraProfileView", build<EditDomiraProfileView>},
    {"editPersonProfileView", build<EditPersonProfileView>},

    // Earlier forms and prototypes, which no card shows
    {"reminder", build<activities::Reminder>},
    {"shoppingListView(old)", build<activities::ShoppingListViewOld>},

    {"none", build<EmptyBody>},
};

} // namespace

std::shared_ptr<Screen> makeScreen(std::string_view name, const Context& context) {
    const auto found = std::ranges::find(kScreens, name, &Entry::name);
    // The end of the table must be ruled out before `found` is dereferenced.
    return found == std::end(kScreens) ? build<EmptyBody>(context) : found->build(context);
}

} // namespace vosa::app
