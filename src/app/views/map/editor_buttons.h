#pragma once

#include "app/views/common/round_button.h"

namespace vosa::app {

// The editor's round buttons, under the title of its present step. They are hidden and take no input between edits.
class EditorButtons final : public scene::Node {
public:
    enum class Removal { offered, notOffered };

    EditorButtons();

    void appear(Removal removal);
    void disappear();
    void setTitle(const std::string& text);

    const std::shared_ptr<widgets::CircleButton> nextStep, cancelEdit, removeEdit;

private:
    std::shared_ptr<widgets::CircleButton> addButton(const std::string& label, Color color);

    std::shared_ptr<scene::Image> title_;
    bool isUp_ = false;
};

} // namespace vosa::app
