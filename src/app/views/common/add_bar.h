#pragma once

#include "app/common.h"
#include "widgets/controls/button.h"

namespace vosa::app {

// The bar at the bottom of a list, which rises above the keyboard while something new is typed into it. The owner puts
// the field in.
class AddBar : public scene::Node {
public:
    static constexpr double kHeight = 90;

    enum class Icon { plus, cancel, ok };
    enum class Beneath { panel, shadow }; // a panel hides the list under the raised bar

    struct Look {
        double iconMargin = 20;
        Beneath beneath = Beneath::panel;
        double raisedY = usualRaisedY();
    };

    static double usualRaisedY();

    explicit AddBar(const Look& look);

    // Beneath the icon, at the left end.
    template <class Field>
    std::shared_ptr<Field> addField(std::shared_ptr<Field> field) {
        field->setLeft(screenLeft());
        return addAt(children().size() - 1, std::move(field));
    }

    void rise(Callback<void()> arrived);
    void fall(Callback<void()> arrived);
    bool isMoving() const { return moving_; }

    // Runs it now, or else when the bar has arrived. Only the last one waits.
    void whenStill(Callback<void()> action);

    void showIcon(Icon icon);

    const std::shared_ptr<widgets::Button> button; // shows the icon; `click` is the owner's

private:
    void move(double y, Duration delay, Callback<void()> arrived);

    double raisedY_;
    std::array<std::shared_ptr<scene::Image>, 3> icons_;
    bool moving_ = false;
    Callback<void()> waiting_;
};

// Whether a field's text will have anything in it once it has taken the key.
bool hasTextAfter(std::string_view text, const host::KeyEvent& key);

} // namespace vosa::app
