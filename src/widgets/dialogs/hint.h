#pragma once

#include "widgets/controls/button.h"
#include "widgets/dialogs/hint_state.h"

namespace vosa::widgets {

class Comets;

// The banner with which a screen explains itself. It comes down by itself until it has been seen once, a tap sends it
// away, and a question mark in the corner brings it back. Add it last, so that it lies on top. The node is `visible`
// whenever hints are on.
class Hint final : public scene::Node {
public:
    struct Options {
        std::string text; // rich; a paragraph may start with an icon, as in "[IMG=icons/click.png]"
        double fontsize = 20;
        std::string nomore; // the label of the control that switches all hints off

        // Runs whenever the hint gets out of the way; from the constructor already, if it is not going to come down.
        Callback<void()> initialize;
    };

    enum class Force { no, yes };
    enum class Cause { unseen, questionMark };

    Hint(HintState& state, Options options);

    void slideDown(Cause cause);

    // Unforced, it does nothing while the banner is leaving or away.
    void slideAway(Force force = Force::no);

    // From when the banner starts to come down until it starts to leave.
    bool isShown() const { return isShown_; }

    void unload() override;

    // The question mark, which the owner may hide or move. It is null while hints are off, and made anew when they are
    // switched on; hidden, if `cardIsOpen` gives true then.
    std::shared_ptr<Button> hint_i;
    Callback<bool()> cardIsOpen;

    Callback<void(Cause)> slidingDown;
    Callback<void()> slidingAway;

private:
    void createContent();
    void addHintsOffControl();
    void addQuestionMark();
    void hintsSwitched();
    void pressed(Point point);
    void switchHintsOff();
    void questionMarkClicked();
    void hasLeft();

    double hiddenY() const;
    double shownY() const;
    bool isAway() const { return banner_->y() == hiddenY(); }
    bool isDown() const { return banner_->y() == shownY(); }

    HintState& state_;
    Options options_;
    Connection hintRemoved_;

    // Null while hints are off.
    std::shared_ptr<Button> banner_;
    std::shared_ptr<scene::Focusable> nomore_;
    std::shared_ptr<Comets> comets_;
    std::shared_ptr<Node> textBlock_;

    bool isShown_ = false;
    bool goingAway_ = false;
    bool savethis_ = false; // the user has asked for it, so its leave is shown before a rebuild
    bool rebuildDue_ = false;
};

} // namespace vosa::widgets
