#pragma once

#include "app/screen.h"
#include "app/views/members/picker_in_front.h"
#include "base/signal.h"
#include "data/products.h"
#include "host/contacts.h"
#include "widgets/controls/circle_button.h"
#include "widgets/controls/loading.h"

namespace vosa::app {

// The three ways to a new member or home: the account's contracts, the phone's contacts, and the line that the phone
// is on. The last two end in an editor, which takes this screen's place.
class AddView final : public Screen {
public:
    explicit AddView(const Context& context);

    void unload() override;

private:
    void addButton(const widgets::CircleButton::Options& options, Point place, void (AddView::*action)());
    void showMessage(const std::string& text);
    void showSpinner(const std::string& text);
    void removeSpinner();
    void handOver(const std::shared_ptr<Screen>& editor);
    void restore();

    void openSearch();
    void moveBack();

    void pickContact();
    void contactCame(const std::optional<host::Contact>& contact);
    void chooseNumber(const host::Contact& contact);
    void checkNumber(const std::string& name, std::string number, Ref<data::Person> person = nullptr);

    void searchHome();
    void linesFound(const data::LineProducts& found);
    void homeNotFound(const std::string& message);

    std::unique_ptr<host::Contacts> contacts_;
    std::optional<PickerInFront> inFront_; // while a contact is being picked
    Connection pushReceived_;
    std::shared_ptr<scene::Node> message_;
    std::shared_ptr<widgets::Loading> loading_;
    Weak<scene::Node> search_;
    bool nextView_ = false; // a slide to or from the search runs
    bool searchingHome_ = false;
};

} // namespace vosa::app
