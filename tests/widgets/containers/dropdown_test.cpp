/*
 * Taps a button that folds a panel out and away, and checks that siblings added after the dropdown
 * move to make room while earlier ones stay.
 */
#include "support/driver.h"
#include "widgets/containers/dropdown.h"

namespace vosa::widgets {
namespace {

TEST(Dropdown, FoldsOutAndAwayAndMakesRoomAfterItself) {
    test::Driver driver;
    const auto button = scene::make<scene::Focusable>("button", Size{200, 50});
    const auto panel = scene::make<scene::Node>("panel", Size{200, 200});
    const auto option = panel->add<scene::Focusable>("option", Size{200, 50});
    int choices = 0;
    option->click = [&] { ++choices; };
    const auto before = driver.root().add<scene::Node>();
    driver.root().add<Dropdown>(button, panel, DropdownOptions{.useautomove = true, .openpad = 10});
    const auto after = driver.root().add<scene::Node>();
    EXPECT_EQ(panel->top(), button->bottom());

    driver.tap(*button);
    // Comes while the panel is still unfolding and is ignored; otherwise it would fold the panel
    // away again.
    driver.tap(*button);
    driver.settle();
    EXPECT_EQ(panel->alpha, 1) << "the second tap came too soon";
    EXPECT_EQ(before->y(), 0);
    // The panel's height of 200 plus the openpad of 10.
    EXPECT_EQ(after->y(), 210);
    driver.tap(*option);

    driver.tap(*button);
    driver.settle();
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(after->y(), 0);
    driver.tap(*option);
    EXPECT_EQ(choices, 1) << "a panel that is folded away takes no taps";
}

} // namespace

} // namespace vosa::widgets
