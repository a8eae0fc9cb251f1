/*
 * Opens dialogs on a scene, taps at them through the driver and compares the reported choices, the
 * visible texts and the box geometry. The fixture first puts a focusable under everything that
 * fails the test when clicked, so a tap that a dialog lets through is noticed. Choices collect in
 * one vector in tap order, so a single comparison also rules out extra reports.
 */
#include "scene/scene.h"
#include "widgets/dialogs/alert.h"
#include "widgets/dialogs/full_alert.h"
#include "widgets/dialogs/multi_choice_alert.h"
#include "widgets/dialogs/rights_alert.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

using testing::ElementsAre;

class Alerts : public WidgetTest {
protected:
    Alerts() {
        driver.root().add<scene::Focusable>()->click = [] { FAIL() << "a tap went through"; };
    }

    Callback<void(Choice)> record = [this](Choice choice) { choices.push_back(choice); };
    std::vector<Choice> choices;
};

TEST_F(Alerts, TheBoxReportsATapOnAChoiceAndNothingElse) {
    add<Alert>({"Sure?", "Delete", "Cancel"}).optionChosen = record;
    auto& label = driver.withText("Delete");
    driver.tap({20, 20});
    driver.press(driver.centreOf(label));
    driver.pass(120ms);
    // Pressed, the label shrinks to 0.96 of its resting 0.5. Sliding off before the release brings
    // it back and reports no choice.
    EXPECT_EQ(label.scale.x, 0.48);
    driver.move({20, 20});
    driver.release();
    driver.pass(120ms);
    EXPECT_EQ(label.scale.x, 0.5);

    driver.tapText("Cancel");
    driver.tapText("Delete");
    EXPECT_THAT(choices, ElementsAre(Choice::second, Choice::first));
}

TEST_F(Alerts, ASecondChoiceNeedsAFirstAndASingleOneFillsTheBox) {
    // The first option is left empty, so the second one is not shown either.
    add<Alert>({.message = "Sure?", .option2 = "Cancel"});
    EXPECT_THAT(driver.seenTexts(), ElementsAre("Sure?"));
    add<Alert>({"Done", "OK"});
    EXPECT_EQ(driver.get("OK").width(), 406);
}

TEST_F(Alerts, TheNoticeCanLoseAButtonAndChangeItsMessage) {
    auto& notice = add<FullAlert>({"No rights", "Back", "Ask"});
    notice.optionChosen = record;
    // This tap on the second button gives Choice::second. After deactivate() the tap on ASK adds
    // nothing, and BACK adds Choice::first.
    driver.tap({315, 699});
    notice.option2->deactivate();
    driver.tapText("ASK");
    driver.tapText("BACK");
    EXPECT_THAT(choices, ElementsAre(Choice::second, Choice::first));

    notice.newText("Sent", FullAlert::Fade::yes);
    driver.pass(100ms);
    // The fade to "Sent" is still running after 100 ms, so this call and the next are dropped.
    notice.newText("Lost", FullAlert::Fade::yes);
    notice.newText("");
    EXPECT_TRUE(driver.sees("No rights"));
    driver.settle();
    EXPECT_THAT(driver.seenTexts(), ElementsAre("Sent", "BACK", "ASK"));
}

TEST_F(Alerts, AListReportsItsRowsWithCancelLast) {
    std::vector<std::size_t> rows;
    add<MultiChoiceAlert>({"Which?", {"555 1", "555 2"}, "Cancel"}).hasClicked = [&](std::size_t row) {
        rows.push_back(row);
    };
    // Taps beside the box and on the message report no row. Cancel comes after the two options, so
    // it is row 2.
    driver.tap({5, 5});
    for (const char* text : {"Which?", "Cancel", "555 1"})
        driver.tapText(text);
    EXPECT_THAT(rows, ElementsAre(2, 0));

    const auto& box = *driver.withText("Which?").parent();
    EXPECT_EQ(box.y(), 45 - (box.height() + 255) / 2);
}

TEST_F(Alerts, TheRightsListHangsFromAFixedBoxAndHoldsThePointer) {
    add<RightsAlert>({"Mari asks", {"Control", "See", "No"}});
    const auto& box = *driver.withText("Mari asks").parent();
    EXPECT_EQ(box.y(), -128);
    // The middle of the third row lies two and a half rows below the box: 2.5 * 85 = 212.5.
    EXPECT_EQ(driver.withText("No").parent()->absolutey(), box.bottom() + 2.5 * 85);
    driver.press({5, 5});
    EXPECT_TRUE(scene::pointerStealer() && scene::pointerStealer()->masterSteal);
}

} // namespace
} // namespace vosa::widgets
