/*
 * Shows my level on one home or person, with a button to ask for more if it is read or less, and a
 * row that removes the subject from the family. The constructor looks up the stored record for the
 * card's data; rows and requests use that record, while the card's own data serves for texts and
 * for closing the card when the record has gone. The section is opened at once and makes its row
 * afresh at each opening.
 */
#include "app/views/rights/my_rights_view.h"

#include "app/hints.h"
#include "app/main_screen/magazine.h"
#include "app/views/common/page_list.h"
#include "app/views/common/row_style.h"
#include "app/views/rights/confirm_deletion.h"
#include "app/views/rights/level_rules.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using data::Level;

// The card may hold an older copy, so the record is fetched again by its id. The result can be
// empty, and makeRows() and removeFromFamily() allow for that.
Subject lookUp(const Subject& subject) {
    data::DataManager& manager = data::manager();
    if (subject.home)
        return {.home = manager.homes.getHome(subject.id())};
    return {.person = manager.people.getUser(subject.id())};
}

rows::Caption captionOf(const data::Home& home, const std::string& name) {
    return {.first = name, .second = home.identifier.value_or(""), .hasControl = true};
}

// The identifier stands in only for an unset phone number; an empty one is shown as empty.
rows::Caption captionOf(const Ref<data::Person>& person, const std::string& name) {
    return {.first = name,
            .second = person->phone.value_or(person->identifier.value_or("")),
            .face = person,
            .dot = person->color.value_or(scene::kMissingGrey),
            .hasControl = true};
}

} // namespace

MyRightsView::Options MyRightsView::optionsFor(const Subject& subject) {
    const Translations& texts = translations();
    if (subject.home) {
        return {.view = "main.home.rights",
                .section = texts.rights.header,
                .name = homeCard(subject.home).name,
                .deleteLabel = texts.add.home,
                .hint = texts.hints.home_rights};
    }
    // The name also serves as the delete label, which addDeleteRow() shortens. A home uses a fixed
    // word there instead.
    const std::string name = subject.person ? subject.person->name.value_or("") : "";
    return {.view = "main.user.rights",
            .section = texts.rights.map_internet,
            .name = name,
            .deleteLabel = name,
            .hint = texts.hints.user_rights};
}

// `stored_` is declared before `options_` and must stay so, because the options are built from it.
// If the record is gone, the card's copy still gives the name.
MyRightsView::MyRightsView(const Context& context)
    : Screen(context.data.home ? "home_rights_view" : "user_rights_view", context), stored_(lookUp(context.data)),
      options_(optionsFor(stored_.id() ? stored_ : context.data)) {
    const auto list = add<PageList>();
    const auto accordion = list->add<Accordion>();
    accordion->position.y = list->contentTop();

    const auto section = accordion->addSection(guarded([this] { return makeRows(); }));
    rows::addBand(*section);
    rows::addCaption(*section, {.first = options_.section});
    addDeleteRow(*accordion);
    // Opens the rights section, which was added first and so has index 0.
    accordion->toggle(0);

    add<HeaderBar>(translations().rights.header);
    analytics().sendAppView(options_.view);
    add(makeHint(options_.hint));
}

Accordion::Rows MyRightsView::makeRows() {
    const auto& [person, home] = stored_;
    // With the record deleted there is no level to show or ask for, and the section opens empty.
    if (!person && !home)
        return {};
    const auto row = make<Node>("my rights", rows::size());
    rows::addCaption(*row, home ? captionOf(*home, options_.name) : captionOf(person, options_.name));
    rows::addShadow(*row);
    // A missing level compares as less than read, so it gets the ask button as well. With
    // OwnCountsAsWrite::yes an `own` level shows the same icon as write.
    if (const Maybe<Level> level = home ? home->level() : person->level(); level > Level::read)
        rows::addAtRight(*row, make<scene::Image>(levelIcon(level, OwnCountsAsWrite::yes)));
    else
        addAskButton(*row);
    return {row};
}

void MyRightsView::addAskButton(Node& row) {
    const auto button = rows::addAtRight(row, make<widgets::Button>("icons/askPerm.png"));
    button->identifier = "ask button";
    button->click = guarded([this, &button = *button] {
        // A tap while the row is still fading in does nothing and leaves the button working.
        if (!isFullyShown(button.absolutealpha()))
            return;
        // One request for each button: further taps find no handler.
        button.click = nullptr;
        if (stored_.person)
            button.setPicture(*make<scene::Image>("icons/permAsked.png"));
        host::requestRepaint();
        askForPermission();
    });
}

// Needs a stored home or person. The button that calls this is made only when makeRows() has found
// one.
void MyRightsView::askForPermission() const {
    data::Permissions& permissions = data::manager().permissions;
    if (stored_.home)
        permissions.requestPermissionProduct(*stored_.home);
    else
        permissions.requestPermission(*stored_.person);
    analytics().sendEvent("Clicks", options_.view, "Ask for permission");
}

void MyRightsView::addDeleteRow(Accordion& accordion) {
    const std::string& question = translations().rights.delete_user;
    const std::string& label = options_.deleteLabel;
    const auto row = accordion.addPlainRow();
    rows::addBand(*row);
    // The row shows just the first word, so "Anna Maria" becomes "Anna". A label without a space
    // is kept whole, since substr() then runs to the end. The question in the alert uses the full
    // name.
    rows::addCaption(*row, {.first = withUser(question, label.substr(0, label.find(' ')))});
    row->click = guarded([this, question] {
        // The outer guard covers the tap and the inner one the answer, which comes later, when the
        // page may have closed.
        confirmDeletion(*this, question, options_.name, guarded([this](bool confirmed) {
            if (confirmed)
                removeFromFamily();
        }));
    });
}

void MyRightsView::removeFromFamily() const {
    if (context_.mainScreen)
        context_.mainScreen->closeCard(widgets::Arrival::instant);

    data::DataManager& manager = data::manager();
    // If the record has already been deleted, neither branch runs and only the card is taken away.
    if (stored_.home) {
        manager.homes.deleteDevice(stored_.home);
    } else if (stored_.person) {
        analytics().sendEvent("Clicks", options_.view, "Delete person");
        manager.people.deleteDevice(stored_.person);
    }
    // Uses the id from the card's data, as `stored_` may be empty.
    manager.mainScreen().deleteCardOf(context_.data.id());
}

} // namespace vosa::app
