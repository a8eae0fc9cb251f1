#pragma once

#include "app/views/members/profile_editor.h"

namespace vosa::app {

// Sets a home's name and background. About a new home it first asks whether the user lives there.
class EditDomiraProfileView final : public ProfileEditor {
public:
    explicit EditDomiraProfileView(const Context& context, Origin origin = Origin::existing);

private:
    void fill(bool isNew);
    void showPrompt();
    void answered(bool atHome);

    void writeRecord() override;
    void nameTyped() override { writeRecord(); }
    void pickFromDevice() override;
    void pickedFromGallery(int number) override { sendEvent("Clicks", "App gallery pick", number); }
    void apply() override;

    std::shared_ptr<scene::Node> prompt_;
    bool named_ = false; // the field has been given the record's name
};

} // namespace vosa::app
