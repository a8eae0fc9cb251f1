/*
 * Checks how the command line and a config file become either the program's options or a farewell,
 * which is a text and an exit status. Each case goes through one helper that writes the config to
 * a temporary folder and puts its path before the case's own arguments. Taking the wrong
 * alternative with std::get throws, which fails the test.
 */
#include "desktop/options.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace vosa::desktop {
namespace {

std::variant<Options, Farewell> parse(const std::string& config, std::vector<const char*> arguments) {
    const test::TempFolder folder;
    const std::string file = folder.write("vosa.conf", config);
    // The arguments hold bare pointers, so the path's string must live until parsing is done.
    arguments.insert(arguments.begin(), {"vosa", "--config", file.c_str()});
    return parseOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Options, TheLastWordOnTheCommandLineHoldsOverTheConfigFile) {
    // Both ways to give a value are mixed here, after a space and after an equals sign. The
    // gateway loses its trailing slash as the sign-on origin.
    const auto options = std::get<Options>(
        parse("screen = \"720x1280\"\nopener = \"first\"\ncan-call = true\nposition = \"59.4,24.7\"\n",
              {"--opener", "second", "--gateway=https://gateway.test/", "--opener", "third", "--photos", "my photos"}));
    EXPECT_EQ(options.screen, (PixelSize{720, 1280}));
    EXPECT_TRUE(options.ableToCall);
    EXPECT_EQ(options.position, "59.4,24.7");
    EXPECT_EQ(options.opener, "third");
    EXPECT_EQ(options.photos, "my photos");
    EXPECT_EQ(options.deployment.signOnOrigin, "https://gateway.test");
}

TEST(Options, AMistakeEndsWithOneLineThatNamesIt) {
    for (const std::string mistake :
         {"--nonsense", "--screen=854x480", "--screen=big", "--gateway=http://plain.test", "--ca-bundle=/missing",
          "--position=91,0", "--tiles=https://tiles.test/{z}", "--ad-key=5f0c"}) {
        const auto farewell = std::get<Farewell>(parse("", {mistake.c_str()}));
        EXPECT_NE(farewell.status, 0);
        // The text must name the option without its value. For --nonsense, find gives npos and
        // substr keeps the whole word.
        EXPECT_THAT(farewell.text, testing::HasSubstr(mistake.substr(0, mistake.find('='))));
        EXPECT_EQ(farewell.text.find('\n'), std::string::npos);
    }
    EXPECT_NE(std::get<Farewell>(parse("nonsense = 1", {})).status, 0);
    EXPECT_EQ(std::get<Farewell>(parse("", {"--help"})).status, 0);
}

// It is the form that the program's deployment starts out as.
TEST(Options, TheHelpNamesThisProgramsFormAndHowToBuildAnother) {
    constexpr const char* kForms[] = {"development", "staging", "live"};
    const host::Environment built = std::get<Options>(parse("", {})).deployment.environment;
    const std::string help = std::get<Farewell>(parse("", {"--help"})).text;
    // The form's number indexes the names, so kForms must keep the order of the enumeration.
    EXPECT_THAT(help, testing::HasSubstr(fmt::format("This vosa is the {} form.", kForms[static_cast<int>(built)])));
    EXPECT_THAT(help, testing::HasSubstr("cmake --preset release -B build/live -DVOSA_ENVIRONMENT=live"));
}

} // namespace
} // namespace vosa::desktop
