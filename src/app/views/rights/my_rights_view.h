#pragma once

#include "app/screen.h"
#include "app/views/common/accordion.h"

namespace vosa::app {

// My own level on the card's home or member. From here I ask its owner for more, or remove it from the family.
class MyRightsView final : public Screen {
public:
    explicit MyRightsView(const Context& context);

private:
    // In what a home's page and a member's differ.
    struct Options {
        std::string_view view;
        std::string section;
        std::string name;
        std::string deleteLabel; // cut to its first word
        std::string hint;
    };

    static Options optionsFor(const Subject& subject);

    Accordion::Rows makeRows();
    void addAskButton(Node& row);
    void askForPermission() const;
    void addDeleteRow(Accordion& accordion);
    void removeFromFamily() const;

    Subject stored_; // empty if the record has been deleted since the card was made
    Options options_;
};

} // namespace vosa::app
