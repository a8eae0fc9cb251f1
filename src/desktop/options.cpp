/*
 * Turns the command line and the config file into Options, or into a Farewell when the run ends at
 * help, version or a mistake. The defaults are filled in first; then each describe function ties
 * options to fields of that same object, and the parse overwrites those that were given. Values
 * are checked during the parse, so that a bad one ends as a usage error with a message. The
 * sign-on server is settled last, since it depends on another option.
 */
#include "desktop/options.h"

#include "base/strings.h"
#include "desktop/services/position_source.h"

#include <CLI/CLI.hpp>
#include <glib.h>

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;
constexpr int kSmallestSide = 120;
constexpr int kLargestSide = 4096;

// Takes "480x854" to {480, 854}. It refuses "854x480" because the width may not exceed the height,
// and "720" because it has one part, which is then both front and back. Text that is no number
// counts as 0 and falls below the smallest side. With the width at least 120 and the height at
// most 4096, the order of the two bounds both sides, and the casts to int cannot overflow.
std::optional<PixelSize> parseScreen(std::string_view text) {
    const auto sides = split(text, 'x');
    const double width = parseNumber(sides.front()).value_or(0);
    const double height = parseNumber(sides.back()).value_or(0);
    if (sides.size() != 2 || width < kSmallestSide || width > height || height > kLargestSide)
        return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Makes a check from a predicate. CLI11 takes an empty string as acceptance and other text as the
// error message, so "abc" for --screen gives "'abc' is not a portrait size such as 480x854". The
// validator's own description is empty, which leaves the help to the type name.
CLI::Validator wanting(std::string what, std::function<bool(const std::string&)> accepts) {
    return {[what = std::move(what), accepts = std::move(accepts)](const std::string& value) {
                return accepts(value) ? "" : fmt::format("'{}' is not {}", value, what);
            },
            ""};
}

// The transform runs before the check, so what is checked is also what gets stored.
void addHttpsOption(CLI::App& command, const char* name, std::string& address, const char* kind, const char* help) {
    const auto withoutLastSlash = [](std::string text) { return text.erase(text.find_last_not_of('/') + 1); };
    command.add_option(name, address, help)
        ->type_name(kind)
        ->transform(withoutLastSlash)
        ->check(wanting("an https address", [](const std::string& text) { return text.starts_with("https://"); }));
}

// Goes through a string, so that the path is assigned from the text as it was given. The callback
// keeps a reference to the path and runs during the parse, so the Options must stay in place until
// then.
void addPathOption(CLI::App& command, const char* name, fs::path& path, const char* kind, const char* help) {
    command
        .add_option_function<std::string>(
            name, [&](const std::string& text) { path = text; }, help)
        ->type_name(kind);
}

void describeApp(CLI::App& command, Options& options) {
    addPathOption(command, "--documents", options.documents, "DIR", "Where the app keeps its data");
    addPathOption(command, "--resources", options.resources, "DIR",
                  "Its pictures and texts, if not beside the program");
    // The check runs before the callback, which is why the callback may dereference the parsed
    // size without testing it.
    command
        .add_option_function<std::string>(
            "--screen", [&](const std::string& text) { options.screen = *parseScreen(text); },
            "The size of the phone's screen (480x854)")
        ->type_name("WxH")
        ->check(wanting("a portrait size such as 480x854", [](auto& text) { return parseScreen(text).has_value(); }));
}

void describePrograms(CLI::App& command, Options& options) {
    command.add_option("--main", options.program, "What runs: main (the app), main2, main__ or mainapplication")
        ->type_name("NAME");
    command.add_option("--web-address", options.deployment.webViewAddress, "The page that main__ opens")
        ->type_name("URL");
}

void describeServers(CLI::App& command, Options& options) {
    host::Deployment& deployment = options.deployment;
    addHttpsOption(command, "--gateway", deployment.gatewayOrigin, "ORIGIN", "The operator's gateway");
    addHttpsOption(command, "--sign-on", deployment.signOnOrigin, "ORIGIN", "Its sign-on server, if not the gateway");
    addHttpsOption(command, "--push", options.pushAddress, "URL", "Where pushes are polled for, less the phone's id");
    addHttpsOption(command, "--feedback", deployment.feedbackUrl, "URL", "The feedback form");
    addPathOption(command, "--ca-bundle", options.caBundle, "FILE",
                  "The authorities to trust, in place of the system's");
    // The option is looked up by name and must have been added above, or CLI11 throws. The blank
    // description keeps the validator's own words out of the help.
    command.get_option("--ca-bundle")->check(CLI::ExistingFile.description(""));
    command.add_option("--tracker-id", deployment.trackerId, "The analytics account")->type_name("ID");
    addHttpsOption(command, "--ad-feed", deployment.adFeedOrigin, "ORIGIN", "The service that publishes the app's ads");
    command.add_option("--ad-key", deployment.adAppKey, "The app's key at that service")
        ->type_name("KEY")
        ->check(wanting("32 hexadecimal digits", [](const std::string& text) {
            return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        }));
    // Plain http passes here too, unlike with addHttpsOption. The three placeholders are the ones
    // that the tile store fills in for each tile.
    command.add_option("--tiles", options.tileAddress, "The map's raster tiles")
        ->type_name("URL")
        ->check(wanting("an address with {z}, {x} and {y}", [](const std::string& text) {
            return text.starts_with("http") && contains(text, "{z}") && contains(text, "{x}") && contains(text, "{y}");
        }));
    command.add_option("--tile-attribution", options.tileAttribution, "Whom the map credits for them");
}

void describeDevice(CLI::App& command, Options& options) {
    // The text is parsed here only to refuse a bad one early; the option keeps it as text.
    command.add_option("--position", options.position, "Where the phone is, in degrees and metres")
        ->type_name("LAT,LON[,ACCURACY]")
        ->check(wanting("a position such as 59.4,24.7", [](auto& text) { return parsePosition(text).has_value(); }));
    addPathOption(command, "--position-file", options.positionFile, "FILE", "The same in a file, which may change");
    addPathOption(command, "--photos", options.photos, "DIR", "The photos to pick from (your pictures)");
    addPathOption(command, "--contacts", options.contacts, "FILE", "The address book, as vCards");
    command.add_option("--opener", options.opener, "What opens links, calls and messages (xdg-open)")
        ->type_name("PROGRAM");
    command.add_flag("--can-call", options.ableToCall, "This machine can place phone calls");
    command.add_option("--opened-by-push", options.openedByPush, "The push whose tap started the app")
        ->type_name("JSON");
    command.add_flag("--restored", options.restored, "The system started the app again, to go on where it was");
}

// Which deployment this program is built for, and how to build another: the choice is made when a build is configured.
std::string formNote(host::Environment form) {
    // The switch has no default, so that a compiler can warn when a new environment is left out.
    // The return after it covers a value outside the enumerators.
    const auto name = [form] {
        switch (form) {
        case host::Environment::development: return "development";
        case host::Environment::staging: return "staging";
        case host::Environment::live: return "live";
        }
        return "";
    };
    return fmt::format(
        "This vosa is the {} form. The forms differ in the servers and the analytics account that they use\n"
        "without --gateway, --tracker-id and the like:\n"
        "  development  the operator's development servers\n"
        "  staging      the staging service of its live servers\n"
        "  live         its live service, and the app logs nothing after its first line\n"
        "Each is built apart, with VOSA_ENVIRONMENT set to its name; the live one for instance with\n"
        "  cmake --preset release -B build/live -DVOSA_ENVIRONMENT=live\n"
        "  cmake --build build/live --target vosa",
        name());
}

// VOSA_ENVIRONMENT is a macro that must expand to the name of an enumerator, so a misspelt one
// fails to compile. If the link to the program can't be read, the resources path is just
// "resources", relative to the working directory.
Options defaults() {
    std::error_code ignored;
    // GLib may answer null when no pictures folder is set up; the one in the home directory is
    // then taken.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    return {.documents = fs::path(g_get_user_data_dir()) / "vosa",
            .resources = fs::read_symlink("/proc/self/exe", ignored).parent_path() / "resources",
            .deployment = {.environment = host::Environment::VOSA_ENVIRONMENT},
            .photos = pictures ? pictures : fs::path(g_get_home_dir()) / "Pictures"};
}

} // namespace

// The options and callbacks refer to the local Options, so it may be handed out only after the
// parse.
std::variant<Options, Farewell> parseOptions(int argc, const char* const* argv) {
    Options options = defaults();
    CLI::App command("V.OSA, a companion app for families.", "vosa");
    command.get_formatter()->column_width(32);
    // New options copy these defaults when they are added, so this has to come before all of them.
    // Of "--screen 480x854 --screen 720x1280" the second counts, where CLI11 would otherwise
    // report an error.
    command.option_defaults()->take_last();
    command.set_version_flag("--version", "vosa " VOSA_VERSION);
    // The config file fills in only what the command line left out. The default file may be
    // missing.
    command
        .set_config("--config", fs::path(g_get_user_config_dir()) / "vosa/vosa.conf",
                    "A file of these options, each line like: screen = \"720x1280\"")
        ->type_name("FILE");
    // An unknown key in the config file is an error, so a misspelt "scren" ends the run with the
    // usage status instead of being passed over.
    command.allow_config_extras(false);
    command.footer(formNote(options.deployment.environment));
    describeApp(command, options);
    describeServers(command, options);
    describeDevice(command, options);
    describePrograms(command, options);

    // Help and version arrive as exceptions that derive from ParseError. They must be caught
    // before it, or asking for help would end with the status of a usage error.
    try {
        command.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Farewell{0, command.help()};
    } catch (const CLI::CallForVersion& version) {
        return Farewell{0, version.what()};
    } catch (const CLI::ParseError& error) {
        return Farewell{kUsageError, error.what()};
    }
    // Done after the parse, when the gateway's final value is known, whether it came from the
    // command line or the config file. Its last slashes are already gone.
    if (options.deployment.signOnOrigin.empty())
        options.deployment.signOnOrigin = options.deployment.gatewayOrigin;
    return options;
}

} // namespace vosa::desktop
