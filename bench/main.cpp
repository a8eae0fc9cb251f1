/*
 * Picks one benchmark from the command line, runs it and turns the outcome into the exit status.
 * The parser writes into the local variables, which keep their defaults when an option is absent.
 * GoogleTest runs no tests here: it only collects the failures that the drivers record, which are
 * read back after the benchmark returns.
 */
#include "bench/app.h"
#include "bench/floor.h"
#include "bench/list.h"
#include "bench/packages.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

namespace {

using namespace vosa;

constexpr int kListRows = 200;
constexpr int kShoppingItems = 314;

// The drivers report what goes wrong as a failure of the test that is running; here none is.
bool reportFailures() {
    // GoogleTest files what is recorded outside any test under this result.
    const testing::TestResult& result = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    bool failed = false;
    for (int part = 0; part < result.total_part_count(); ++part) {
        // Parts can be successes too, so each is asked; all the failures are printed, not just the
        // first.
        if (const testing::TestPartResult& failure = result.GetTestPartResult(part); failure.failed()) {
            fmt::print(stderr, "vosa-bench: {}\n", failure.message());
            failed = true;
        }
    }
    return failed;
}

} // namespace

// The handler covers the whole body, so an exception from a benchmark, such as a window that did
// not open, ends as a message and a failing status.
int main(int argc, char** argv) try {
    CLI::App command("Measures the time that frames take, in a window of the phone's size with no vertical sync.",
                     "vosa-bench");
    // Exactly one subcommand must be given, so one of the branches below is taken.
    command.require_subcommand(1);
    int frames = 1000;
    int rows = kListRows;

    CLI::App* floor = command.add_subcommand("floor", "A clear, one blended picture over the screen, and a swap");
    // Zero and negative counts are refused here, which the benchmarks rely on: they divide by the
    // number of frames or take the median of that many values.
    floor->add_option("--frames", frames, "How many frames are measured")->check(CLI::PositiveNumber);
    CLI::App* list = command.add_subcommand("list", "The scroll container with rows that are built as they come");
    list->add_option("--frames", frames, "How many frames are measured")->check(CLI::PositiveNumber);
    list->add_option("--rows", rows, "How long the list is")->check(CLI::PositiveNumber);
    CLI::App* app = command.add_subcommand("app", "The app with the demo family, through every card and tab");
    int items = kShoppingItems;
    CLI::App* shopping = command.add_subcommand("shopping", "The shopping list flung down and up, in the app");
    shopping->add_option("--items", items, "How long the list is")->check(CLI::PositiveNumber);
    int rounds = 5;
    CLI::App* chunks = command.add_subcommand("chunks", "Nine kinds of chunk in a package and in a bare state");
    chunks->add_option("--rounds", rounds, "How many interleaved rounds are measured")->check(CLI::PositiveNumber);
    CLI::App* steps = command.add_subcommand("steps", "A package of 2000 nodes, each with an empty step");
    steps->add_option("--frames", frames, "How many frames are measured")->check(CLI::PositiveNumber);
    // This macro returns from main by itself, after a parse error and after the help text alike.
    CLI11_PARSE(command, argc, argv);

    int status = EXIT_SUCCESS;
    if (floor->parsed())
        status = bench::runFloor(frames);
    else if (list->parsed())
        status = bench::runList(frames, rows);
    else if (app->parsed())
        status = bench::runApp();
    else if (shopping->parsed())
        status = bench::runShopping(items);
    else if (chunks->parsed())
        status = bench::runChunks(rounds);
    else if (steps->parsed())
        status = bench::runSteps(frames);
    // A recorded failure overrides the status that the benchmark returned.
    return reportFailures() ? EXIT_FAILURE : status;
} catch (const std::exception& error) {
    fmt::print(stderr, "vosa-bench: {}\n", error.what());
    return EXIT_FAILURE;
}
