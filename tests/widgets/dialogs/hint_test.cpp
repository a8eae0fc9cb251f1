/*
 * Runs hints against an in-memory state that holds the on/off switch and counts how often each
 * text was marked as seen. The tests let time pass, tap and settle, then check what is visible,
 * what the state recorded and how often the initialize callback ran. All hints of a test share
 * that state, so switching off from one is expected to hide the others too.
 */
#include "scene/scene.h"
#include "widgets/dialogs/hint.h"
#include "widgets/dialogs/hint_text.h"
#include "widgets/text.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

constexpr Point kMiddle{240, 500};
constexpr Point kCorner{400, 190};

struct Memory final : HintState {
    bool showHints() const override { return on; }
    // Having an entry is what counts as seen, whatever its number.
    bool isHintSeen(const std::string& text) const override { return seen.contains(text); }
    void setHintSeen(const std::string& text) override { ++seen[text]; }
    void switchHintsOff() override { switchTo(false); }
    Signal<>& hintRemoved() override { return switched; }

    void switchTo(bool wanted) {
        // The switch is set before the signal goes out, so a listener that asks showHints() gets
        // the new value.
        on = wanted;
        switched.emit();
    }

    bool on = true;
    // Counts instead of a plain set, so that a test can tell a second showing from the first.
    std::map<std::string, int> seen;
    Signal<> switched;
};

class Hints : public WidgetTest {
protected:
    Hint& addHint(const std::string& text = "Tip") {
        return *driver.root().add<Hint>(
            memory, Hint::Options{.text = text, .nomore = "No more", .initialize = [this] { ++initialized; }});
    }

    Memory memory;
    int initialized = 0;
};

TEST_F(Hints, ComeDownUntilTheyHaveArrivedOnce) {
    // Both rounds share one memory. A tap after 500 ms comes too early for the hint to count as
    // seen, so it comes down again in the second round, where 1000 ms is enough.
    for (const auto& [wait, counted] : {std::pair{500ms, false}, {1000ms, true}}) {
        initialized = 0;
        auto& hint = addHint();
        driver.pass(wait);
        driver.tap(kMiddle);
        EXPECT_EQ(initialized, 0);
        driver.settle();
        EXPECT_EQ(initialized, 1);
        EXPECT_EQ(memory.isHintSeen("Tip"), counted);
        hint.removeSelf();
    }
    // The text is now seen, so the hint stays away and runs initialize at once, which takes the
    // counter from 1 to 2.
    EXPECT_FALSE(addHint().isShown());
    EXPECT_EQ(initialized, 2);
}

TEST_F(Hints, KeepTapsFromTheScreenOnlyWhileShownAndThenAskForNoFrames) {
    int clicks = 0;
    driver.root().add<scene::Focusable>()->click = [&] { ++clicks; };
    addHint();
    driver.pass(15s);
    EXPECT_TRUE(driver.sees("Tip") && driver.sees("No more"));
    // The first tap only closes the hint. Once it is gone, the same point reaches the focusable
    // below.
    driver.tap(kMiddle);
    driver.settle(10s);
    EXPECT_EQ(clicks, 0);
    driver.tap(kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Hints, TheCornerSwitchesThemAllOffAndTheyComeBackHidden) {
    // A text already seen makes this hint start hidden, so the switch is tried on one hidden and
    // one shown hint.
    memory.seen["Other"] = 1;
    auto& other = addHint("Other");
    auto& hint = addHint();
    driver.pass(3s);
    // The hidden hint has already run its callback, so counting starts afresh here. Switching off
    // then runs it for both hints.
    initialized = 0;
    driver.tap(kCorner);
    driver.settle();
    EXPECT_FALSE(memory.on || hint.visible || other.visible || hint.hint_i);
    EXPECT_EQ(initialized, 2);

    EXPECT_FALSE(addHint("New").visible);
    EXPECT_EQ(initialized, 3);

    // Switching back on brings only the icon, not the text, and an open card holds back even the
    // icon.
    other.cardIsOpen = [] { return true; };
    memory.switchTo(true);
    driver.settle();
    EXPECT_THAT(driver.seenTexts(), testing::IsEmpty());
    EXPECT_TRUE(driver.sees(*hint.hint_i));
    EXPECT_FALSE(driver.sees(*other.hint_i));
    EXPECT_EQ(initialized, 3);
}

TEST_F(Hints, OneThatWasAskedForIsCountedAgainAndSeenToLeave) {
    memory.seen["Tip"] = 1;
    auto& hint = addHint();
    std::optional<Hint::Cause> cause;
    hint.slidingDown = [&](Hint::Cause given) { cause = given; };
    driver.tap(*hint.hint_i);
    driver.pass(3s);
    EXPECT_EQ(cause, Hint::Cause::questionMark);
    // One from the line that set it up and one for this showing on request.
    EXPECT_EQ(memory.seen["Tip"], 2);

    initialized = 0;
    driver.tapText("No more");
    driver.pass(500ms);
    EXPECT_TRUE(hint.visible);
    driver.settle();
    EXPECT_FALSE(hint.visible);
    EXPECT_EQ(initialized, 1);
    EXPECT_THAT(driver.host.analytics.events, testing::ElementsAre("Clicks|main.hint|Hints toggle|0"));
}

TEST_F(Hints, LeaveThePointerToADialog) {
    addHint();
    driver.pass(3s);
    // The dialog takes the pointer when focused, so the tap on the hint's corner must not switch
    // the hints off.
    const auto dialog = driver.root().add<scene::Focusable>();
    dialog->masterSteal = true;
    dialog->focus = [&] { scene::stealPointers(*dialog); };
    driver.tap(kCorner);
    EXPECT_TRUE(memory.on);
}

TEST_F(Hints, IconsStandBesideTheirParagraphs) {
    const auto& font = fonts().helvetica_light;
    // The last tag has no closing bracket, so it stays in the text as typed, while the two
    // complete ones become icons. The children are the text followed by those icons.
    const auto block = createHintText("[IMG=icons/click.png]One<br><br>[IMG=icons/click.png]Two [IMG=", 20, font);
    const auto& parts = block->children();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0]->shownText(), "One\n\nTwo [IMG=");
    EXPECT_EQ(parts[1]->x(), parts[0]->left() - 50);
    // "Two" stands two lines below "One", with the blank line between them, so the icons are as
    // far apart as a text of two lines is high.
    EXPECT_EQ(parts[2]->y() - parts[1]->y(),
              textHeight("1<br>2", {.width = 330, .fontsize = 20, .font = font, .sharpen = Sharpen::never}));
}

} // namespace
} // namespace vosa::widgets
