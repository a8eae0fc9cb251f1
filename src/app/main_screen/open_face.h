#pragma once

#include "app/main_screen/backdrop.h"
#include "app/main_screen/card_record.h"
#include "scene/circle.h"

namespace vosa::app {

// What an open card shows behind its tabs: a picture, with "my" and the card's name over it, and for a member their
// colour and the buttons that call and text them.
class OpenFace final : public scene::Node {
public:
    // The buttons act only while `mayContact` gives true.
    OpenFace(const CardRecord& record, Callback<bool()> mayContact);

    void showEdited(const CardRecord& record);

private:
    void showName(const std::string& name);

    std::shared_ptr<Backdrop> backdrop_;
    std::shared_ptr<scene::Node> myWord_;
    std::shared_ptr<scene::Node> name_;
    std::shared_ptr<scene::Circle> color_;
    std::shared_ptr<scene::Node> buttons_;
};

} // namespace vosa::app
