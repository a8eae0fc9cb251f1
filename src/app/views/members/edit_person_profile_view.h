#pragma once

#include "app/views/members/profile_editor.h"
#include "widgets/controls/color_picker.h"

namespace vosa::app {

// Sets a member's name, colour and pictures.
class EditPersonProfileView final : public ProfileEditor {
public:
    explicit EditPersonProfileView(const Context& context, Origin origin = Origin::existing);

private:
    void addColorPicker();
    void chooseFirstColor();

    void writeRecord() override;
    void restoreRecord() override;
    void pickFromDevice() override;
    void apply() override { context_.host().addNewUser(profile_.person); }

    std::shared_ptr<widgets::ColorPicker> cp_;
    Maybe<Color> openedWithColor_;
    Maybe<Color> color_;
};

} // namespace vosa::app
