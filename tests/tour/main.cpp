/*
 * Turns the command line into a list of walks, one for each pair of system and language, and runs
 * them one after another. The first walk that throws ends the program with a failure code, so the
 * total appears only when all have succeeded. Times and faults go to standard error, which leaves
 * standard output to the total.
 */
#include "tour/tour.h"

#include <CLI/CLI.hpp>

#include <regex>

// Walks the whole app in each language that it is given, with no display, and saves a picture of every step.
// It ends with one line: how many pictures it saved, or where it went wrong.
int main(int argc, char** argv) try {
    using namespace vosa;

    // With both defaults, three languages on two systems make six walks.
    std::vector<std::string> languages{"est", "eng", "rus"};
    std::vector<std::string> systems{"android", "ios"};
    std::string size = "480x854";
    std::filesystem::path folder = "tour";
    CLI::App command("Walks the whole app against the stand-in gateway, and saves a picture of each screen.",
                     "vosa-tour");
    command.add_option("--language", languages, "The languages to walk in, each in turn")
        ->check(CLI::IsMember({"est", "eng", "rus"}))
        ->capture_default_str();
    command
        .add_option("--os", systems,
                    "The names that the host gives its system, which pick the app's forms, each in turn")
        ->check(CLI::IsMember({"android", "ios"}))
        ->capture_default_str();
    command.add_option("--size", size, "The screen, in pixels")
        ->check(CLI::Validator(
            [](const std::string& given) {
                // CLI11 takes an empty string as consent and any other as the error to show. The
                // whole text must match, so 480x854 passes and 480x854px does not. The split below
                // relies on this: there is an x, and each side is a number short enough for stoi.
                return std::regex_match(given, std::regex(R"(\d{2,4}x\d{2,4})")) ? "" : "Give it as WIDTHxHEIGHT";
            },
            "WIDTHxHEIGHT"))
        ->capture_default_str();
    command.add_option("--out", folder, "Where the pictures go")->capture_default_str();
    // This macro returns from main by itself after a help request or a bad option.
    CLI11_PARSE(command, argc, argv);

    // For 480x854 the x is at index 3, which gives a width of 480 and a height of 854.
    const auto cross = size.find('x');
    const PixelSize screen{std::stoi(size.substr(0, cross)), std::stoi(size.substr(cross + 1))};
    int saved = 0;
    for (const std::string& os : systems) {
        for (const std::string& language : languages) {
            const auto started = std::chrono::steady_clock::now();
            // Caught here and not only around main, because the message needs the walk's language
            // and system.
            try {
                // The tour ends with this block, so its app and its test reporter are gone before
                // the next walk makes its own.
                test::Tour tour({.language = app::languageOf(language),
                                 .os = os == "ios" ? host::OsName::ios : host::OsName::android,
                                 .screen = screen,
                                 .folder = folder});
                tour.walk();
                saved += static_cast<int>(tour.pictures().size());
            } catch (const std::exception& fault) {
                fmt::print(stderr, "vosa-tour: {} {} {}: {}\n", language, os, size, fault.what());
                return EXIT_FAILURE;
            }
            const auto taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
            fmt::print(stderr, "{} {} {}: {:.1f} s\n", language, os, size, taken.count());
        }
    }
    fmt::print("{} pictures in {}\n", saved, std::filesystem::absolute(folder).string());
} catch (const std::exception& fault) {
    fmt::print(stderr, "vosa-tour: {}\n", fault.what());
    return EXIT_FAILURE;
}
