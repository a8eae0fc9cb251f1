#pragma once

#include "desktop/views/picker.h"
#include "host/contacts.h"

#include <filesystem>

namespace vosa::desktop {

// The address book: a list of the vCards in a file, which is read anew for each pick.
class ContactPicker final : public host::Contacts, public Picker {
public:
    ContactPicker(ViewStack& stack, std::filesystem::path file);

    void startPickingContact() override;

private:
    void paintItem(Painter& painter, int index, Rect cell, bool highlighted) override;
    void chosen(std::optional<int> index) override;

    std::filesystem::path file_;
    std::vector<host::Contact> contacts_;
};

} // namespace vosa::desktop
