/*
 * Checks the switch, the tick and the colour picker by tapping them and comparing what their
 * callbacks report. Toggles collects the reported states in order, and Colors lays out a palette
 * of ten swatches, of which the family's colours count as taken. Widgets added in one test share
 * the centre of the screen unless they are moved.
 */
#include "widgets/controls/color_picker.h"
#include "widgets/controls/tick.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

using testing::ElementsAre;

class Toggles : public WidgetTest {
protected:
    // The default wait of a second lets the toggle accept the next tap; a shorter one tests that
    // it does not.
    void tapAndWait(ToggleButton& toggle, Milliseconds time = 1s) {
        toggle.hasClicked = [this](bool status) { reports.push_back(status); };
        driver.tap(toggle);
        driver.pass(time);
    }

    std::vector<bool> reports;
};

TEST_F(Toggles, FlipAtMostOnceASecondAndKeepTheTapFromTheRow) {
    auto& toggle = add<ToggleButton>({});
    // Put at index 0 to lie beneath the toggle, where it would receive a tap the toggle let
    // through.
    const auto row = driver.root().addAt(0, scene::make<scene::Focusable>());
    int rowClicks = 0;
    row->click = [&] { ++rowClicks; };
    tapAndWait(toggle, 600ms);
    EXPECT_EQ(rowClicks, 0);
    tapAndWait(toggle, 400ms);
    EXPECT_THAT(reports, ElementsAre(false));
    toggle.activate();
    tapAndWait(toggle);
    EXPECT_THAT(reports, ElementsAre(false, true));
}

TEST_F(Toggles, ChangeStatusNamesTheStateThatIsLeft) {
    auto& changed = add<ToggleButton>({.status = false});
    auto& on = add<ToggleButton>({.status = true});
    on.position.y = 100;
    changed.hasClicked = [] { FAIL(); };
    // Passing false means leaving the off state, so the switch ends up on, without calling
    // hasClicked.
    changed.changeStatus(false);
    driver.settle();
    EXPECT_TRUE(changed.status());
    // One point on either side of the switch's middle, compared with a switch that was on from the
    // start, 100 pixels lower.
    for (const double x : {225, 255})
        EXPECT_THAT(driver.pixel({x, 427}), test::isColor(driver.pixel({x, 527})));
}

TEST_F(Toggles, ADimmedOrForbiddenSwitchIsDeafButADimmedTickIsNot) {
    tapAndWait(add<ToggleButton>({.allow = false}));
    driver.root().alpha = 0.9;
    tapAndWait(add<ToggleButton>({.kind = ToggleButton::Kind::settings}));
    tapAndWait(add<Tick>({.allow = false}));
    EXPECT_THAT(reports, ElementsAre());
    tapAndWait(add<Tick>({}));
    EXPECT_THAT(reports, ElementsAre(true));
}

TEST_F(Toggles, OnlyWhoTickedAnItemCanUntickIt) {
    // Captured by reference, so the later assignment changes who the tick believes modified it.
    Tick::Member member;
    auto& tick = add<Tick>({.done = true, .ownColor = rgb(0x0099FF), .modifiedBy = [&] { return member; }});
    // The item was ticked by someone else, so this tap reports nothing.
    tapAndWait(tick);
    EXPECT_EQ(tick.userColor->color, kWhite);

    member = {.color = rgb(0xFF9B00), .isMe = true};
    tick.changeStatus(true);
    EXPECT_EQ(tick.userColor->color, rgb(0xFF9B00));
    tapAndWait(tick);
    EXPECT_FALSE(tick.userColor->visible);
    tapAndWait(tick);
    EXPECT_TRUE(tick.userColor->visible);
    // After the user ticks it again the mark has ownColor, not the member's colour.
    EXPECT_EQ(tick.userColor->color, rgb(0x0099FF));
    EXPECT_THAT(reports, ElementsAre(false, true));
}

class Colors : public WidgetTest {
protected:
    ColorPicker& addPicker(std::vector<std::optional<Color>> family) {
        return add<ColorPicker>({.colors = kColors, .family = std::move(family), .isSameColor = std::equal_to<>()});
    }

    static constexpr std::array kColors = {rgb(0x10), rgb(0x20), rgb(0x30), rgb(0x40), rgb(0x50),
                                           rgb(0x60), rgb(0x70), rgb(0x80), kBlack,    kWhite};
};

TEST_F(Colors, OneIsChosenAtATimeAndNotOneThatIsTaken) {
    auto& picker = addPicker({kColors[0], std::nullopt});
    std::vector<Color> chosen;
    picker.colorChosen = [&] { chosen.push_back(*picker.selectedColor); };
    // A dimmed swatch takes no taps, so the second point below chooses nothing.
    picker.cbs()[1]->alpha = 0.5;
    picker.activate();
    // Five swatches to a row, 70 pixels apart: the points hit swatches 0 (taken), 1 (dimmed), 2
    // and twice 9, which is reported both times.
    for (const Point place : {Point{100, 387}, {170, 387}, {240, 387}, {380, 467}, {380, 467}})
        driver.tap(place);
    EXPECT_THAT(chosen, ElementsAre(kColors[2], kWhite, kWhite));
    EXPECT_EQ(std::ranges::count_if(picker.cbs(), &Swatch::selected), 1);

    // Chosen from code, even a taken colour is accepted.
    picker.cbs()[0]->choose();
    EXPECT_EQ(picker.selectedColor, kColors[0]);
}

TEST_F(Colors, NoneIsTakenInAFamilyOfTen) {
    for (const std::size_t members : {9, 10}) {
        const auto& picker = addPicker(std::vector<std::optional<Color>>(members, kWhite));
        // All members have white, so one swatch is taken with nine of them; with ten the
        // comparison gives 0, as no swatch is barred.
        EXPECT_EQ(std::ranges::count_if(picker.cbs(), &Swatch::istaken), members < 10);
    }
}

} // namespace
} // namespace vosa::widgets
