/*
 * Follows the spinner through stop, fade and restart on simulated time, counting turns and
 * completion calls.
 */
#include "support/driver.h"
#include "widgets/controls/loading.h"

namespace vosa::widgets {
namespace {

class Spinner : public testing::Test {
protected:
    test::Driver driver;
    Loading& spinner = *driver.root().add<Loading>(Loading::Options{});
    int completions = 0;
};

TEST_F(Spinner, FinishesItsTurnFadesOutAndFadesInAgain) {
    driver.pass(200ms);
    EXPECT_TRUE(driver.sees("Loading"));
    spinner.stop(Loading::Fade::yes, [&] { ++completions; });
    // 1450 ms into the turn nothing has faded yet: a stop lets the turn finish first, and the fade
    // then takes until about 2 s.
    driver.pass(1250ms);
    EXPECT_EQ(spinner.alpha, 1);
    driver.pass(500ms);
    EXPECT_EQ(completions, 0);
    driver.pass(100ms);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(spinner.visible);

    spinner.start();
    driver.pass(450ms);
    // The picture does not turn until the fade-in is over.
    EXPECT_TRUE(spinner.img->anim.isIdle());
    driver.pass(100ms);
    spinner.stop();
    driver.settle();
    EXPECT_EQ(spinner.alpha, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Spinner, RemembersAFadeAcrossARestartAndTurnsOnlyOnce) {
    int turns = 0;
    spinner.postspin = [&] { ++turns; };
    spinner.stop(Loading::Fade::yes, [&] { ++completions; });
    driver.pass(500ms);
    spinner.start();
    driver.pass(3200ms);
    // The restart joins the turn under way; a second animation beside it would raise the count.
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(completions, 0);
    // Given no arguments, this stop still runs the fade and the callback of the first one, which
    // the restart had put off.
    spinner.stop();
    driver.settle();
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace vosa::widgets
