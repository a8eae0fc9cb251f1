/*
 * Leads from three buttons to the search or to a profile editor. A picked contact passes through
 * contactCame, chooseNumber and checkNumber; a home search ends in linesFound or homeNotFound.
 * Both ways reach their editor through handOver, which replaces this screen. The flags for the
 * slide and the home search are set before the work starts and cleared when it ends, so that a
 * second click in between does nothing.
 */
#include "app/views/members/add_view.h"

#include "app/hints.h"
#include "app/views/members/edit_domira_profile_view.h"
#include "app/views/members/edit_person_profile_view.h"
#include "app/views/members/phone_numbers.h"
#include "app/views/members/search_family.h"
#include "app/views/members/slide.h"
#include "base/strings.h"
#include "data/data_manager.h"
#include "widgets/dialogs/multi_choice_alert.h"

namespace vosa::app {
namespace {

using Origin = ProfileEditor::Origin;

constexpr std::string_view kView = "main.adding";
constexpr std::size_t kShortestNumber = 7;
constexpr double kTextWidth = 400;
constexpr double kChoiceX = 82.5;
constexpr Duration kPickerLeaves = 250ms;
constexpr Duration kListFade = 300ms;

} // namespace

AddView::AddView(const Context& context) : Screen("Add View", context), contacts_(host::services().newContacts()) {
    const auto& texts = translations().add;
    add(createCenterText(
            texts.description,
            {.width = kTextWidth, .fontsize = 36, .font = fonts().helvetica_light, .sharpen = Sharpen::always}))
        ->setBottom(-50);
    addButton({.identifier = "People button", .color = kGreen, .label = texts.people}, {-kChoiceX, 40},
              &AddView::pickContact);
    addButton({.identifier = "Home button", .color = kGreen, .label = texts.home}, {kChoiceX, 40},
              &AddView::searchHome);
    addButton({.identifier = "Paldrom button", .diameter = 140, .color = kOrange, .label = texts.mycontracts},
              {0, screenBottom() - 130}, &AddView::openSearch);

    contacts_->onContactPicked = guarded([this](const std::optional<host::Contact>& contact) { contactCame(contact); });
    // What a push brings must not come up behind the picker.
    pushReceived_ = data::manager().push.pushreceived.connect(guarded([this] {
        // A push during picking is treated as a pick without a contact; at other times it is
        // ignored here.
        if (inFront_)
            contactCame(std::nullopt);
    }));
    analytics().sendAppView(kView);
    add(makeHint(translations().hints.addview, 22));
    // The zero delay lets the constructor end first, as restore may at once put an editor in this
    // screen's place.
    if (context.fromlast && !host::isIos())
        anim.after(0ms, [this] { restore(); });
}

void AddView::addButton(const widgets::CircleButton::Options& options, Point place, void (AddView::*action)()) {
    const auto button = add<widgets::CircleButton>(options);
    button->moveTo(place.x, place.y);
    button->click = guarded([this, action] { (this->*action)(); });
}

void AddView::showMessage(const std::string& text) {
    if (message_)
        message_->removeSelf();
    message_ = addAt(0, createCenterText(text, {.width = kTextWidth, .font = fonts().helvetica_light}));
    message_->setTop(screenTop() + 180);
}

void AddView::showSpinner(const std::string& text) {
    removeSpinner();
    loading_ = add<widgets::Loading>(widgets::Loading::Options{.text = text});
}

void AddView::removeSpinner() {
    // The member is emptied as the node is removed, so a second call does nothing.
    if (loading_)
        std::exchange(loading_, nullptr)->removeSelf();
}

// Deactivated first, so that no button starts anything else during the slide. A screen that was
// restored is replaced without a slide.
void AddView::handOver(const std::shared_ptr<Screen>& editor) {
    deactivate();
    replaceWith(*this, editor, context_.fromlast ? 0ms : kSlideTime);
}

void AddView::restore() {
    const Ref<data::Person>& person = context_.data.person;
    // A person with a phone or a colour goes through checkNumber again and on to the editor.
    // Otherwise picking starts again.
    if (person && (person->phone || person->color))
        return checkNumber(person->name.value_or(""), person->phone.value_or(""), person);
    inFront_.emplace(PickerInFront::Scene::shown);
    contacts_->startPickingContact();
}

void AddView::unload() {
    // Disconnected before the base class unloads, so that a late push does not reach contactCame.
    pushReceived_.disconnect();
    inFront_.reset();
    Screen::unload();
}

// The contracts

void AddView::openSearch() {
    // Set until the slide ends; a second click would otherwise add a second search.
    if (std::exchange(nextView_, true))
        return;
    analytics().sendEvent("Clicks", kView, "paldrom");
    // The search becomes a child of the parent, beside this screen, so this screen can be hidden
    // once it is covered.
    search_ = parent()->add<SearchFamily>(context_, guarded([this] { moveBack(); }));
    slideOver(*this, *search_, [this] { visible = nextView_ = false; });
}

void AddView::moveBack() {
    if (!search_ || std::exchange(nextView_, true))
        return;
    // Shown before the slide starts, since openSearch hid it on arrival.
    visible = true;
    // The search is removed after it has left the picture, and the flag then lets openSearch run
    // again.
    const auto arrived = [this] {
        if (search_)
            std::exchange(search_, nullptr)->removeSelf();
        nextView_ = false;
    };
    anim.animate({to(position.x, 0), to(search_->position.x, screenWidth())},
                 {.time = kSlideTime, .ease = inOutQuad, .onComplete = arrived});
}

// A person from the contacts

void AddView::pickContact() {
    analytics().sendEvent("Clicks", kView, "user");
    data::OpenRecord picking;
    picking.extra["picking"] = "true";
    // The record is stored and `inFront_` filled before the picker starts, so that both are in
    // place whenever an answer or a push arrives.
    data::manager().stores.addLastScreen("addnewuser", picking);
    showSpinner(translations().loading);
    inFront_.emplace();
    contacts_->startPickingContact();
}

void AddView::contactCame(const std::optional<host::Contact>& contact) {
    // Emptied at once, so that a push during the wait below does not come through here a second
    // time.
    inFront_.reset();
    // Holds its own copy of the contact, because the reference need not last until the wait is
    // over.
    const auto goOn = [this, contact] {
        removeSpinner();
        if (contact) {
            activate();
            chooseNumber(*contact);
        }
    };
    // Nothing is animated: this serves as a timer of 250 ms.
    anim.animate({}, {.time = kPickerLeaves, .onComplete = goOn});
}

void AddView::chooseNumber(const host::Contact& contact) {
    std::vector<std::string> numbers;
    std::vector<std::string> titles;
    // Both lists are filled in the same order, so a row in the dialog is also the index of its
    // number.
    for (const auto& [type, stored] : contact.numbers) {
        numbers.push_back(bareNumber(stored));
        titles.push_back(escapeRichText(numberTitle(stored)));
    }
    // A single number needs no choice. With none, the empty string makes checkNumber show its
    // message for a missing number.
    if (numbers.size() < 2)
        return checkNumber(contact.name, numbers.empty() ? "" : numbers.front());

    auto& list = *add<widgets::MultiChoiceAlert>(widgets::MultiChoiceAlert::Options{
        .message = replaceAll(translations().add.contactpicker, "{USER}", escapeRichText(contact.name)),
        .options = titles,
        .cancel = translations().cancel,
        .color = kWhite});
    list.hasClicked = guarded([this, &list, name = contact.name, numbers](std::size_t row) {
        // Deactivated before the fade, so that a second click cannot choose again; the list is
        // removed when the fade has ended.
        list.deactivate();
        // A row past the last number gives an empty string, which checkNumber turns down.
        list.hide(kListFade, guarded([this, &list, name, number = row < numbers.size() ? numbers[row] : ""] {
                      list.removeSelf();
                      checkNumber(name, number);
                  }));
    });
}

void AddView::checkNumber(const std::string& name, std::string number, Ref<data::Person> person) {
    if (number.size() < kShortestNumber)
        return showMessage(translations().add.nonumber);
    // The family is searched without the plus: "+49301234567" is compared as "49301234567".
    if (number.starts_with('+'))
        number.erase(0, 1);
    data::People& people = data::manager().people;
    if (belongsToFamily(number, people.all()))
        return showMessage(translations().add.number_exists);

    // A picked contact comes without a person, so one is made here. A restored person keeps its
    // other fields and gets the name and number set again.
    data::ensure(person).name = name;
    person->phone = number;
    handOver(make<EditPersonProfileView>(context_.about({.person = people.updateUser(person, data::Save::no)}),
                                         Origin::added));
}

// The home that the phone is in

void AddView::searchHome() {
    // Also tells linesFound that an answer is still awaited.
    if (std::exchange(searchingHome_, true))
        return;
    analytics().sendEvent("Clicks", kView, "home");
    deactivate();
    showSpinner(translations().searching);
    data::manager().products.getProducts(guarded([this](const data::LineProducts& found) { linesFound(found); }),
                                         guarded([this] { homeNotFound(translations().add.wifi_error); }));
}

void AddView::linesFound(const data::LineProducts& found) {
    using Obstacle = data::LineProducts::Obstacle;
    const auto& texts = translations().add;

    // A call that is sent again is answered when nobody waits for it any more.
    if (!searchingHome_)
        return;
    host::requestRepaint();
    // A line that exists already has its own message; each other obstacle gets the one about
    // contact information.
    if (found.error != Obstacle::none)
        return homeNotFound(found.error == Obstacle::exists ? texts.wifi_exists : texts.wifi_contactinfo);
    if (found.lines.empty())
        return homeNotFound(texts.wifi_error);

    // Cleared before the editor opens, so that a repeated answer does not open another. Of several
    // lines the first is used.
    searchingHome_ = false;
    handOver(make<EditDomiraProfileView>(context_.about({.home = data::convert<data::Home>(*found.lines.front())}),
                                         Origin::added));
}

// Undoes what searchHome set up, so that the buttons work again and a new search can start.
void AddView::homeNotFound(const std::string& message) {
    searchingHome_ = false;
    showMessage(message);
    removeSpinner();
    activate();
}

} // namespace vosa::app
