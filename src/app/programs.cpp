/*
 * Maps a name to a program, builds it, and brings both ways of failing, an error result and an
 * exception, into one Result. The caller gets an untyped pointer that still destroys the right
 * type when the last holder lets go.
 */
#include "app/programs.h"

#include "app/application.h"
#include "app/samples/sample_application.h"
#include "app/samples/web_view_trial.h"
#include "host/log.h"

namespace vosa::app {
namespace {

Result<std::shared_ptr<void>> makeProgram(std::string_view name, const host::HandOver& handOver) {
    if (name == "main")
        return std::make_shared<Application>(handOver);
    if (name == "main2")
        return std::make_shared<Application>(handOver, Application::StartUp::older);
    if (name == "main__")
        return std::make_shared<WebViewTrial>(handOver);
    if (name == "mainapplication")
        return std::make_shared<SampleApplication>(handOver);
    return failure("module '{}' not found", name);
}

// The app has been silenced by the time anything of its start-up can fail, and its log stays silent.
bool silenced(std::string_view name, const host::HandOver& handOver) {
    // Only "main" can have silenced its log; a failure under another name is logged.
    return name == "main" && Application::silencesLog(handOver, Application::StartUp::present);
}

} // namespace

Result<std::shared_ptr<void>> startProgram(std::string_view name, const host::HandOver& handOver) {
    auto program = [&]() -> Result<std::shared_ptr<void>> {
        // Constructors report failure by throwing, as WebViewTrial does, so exceptions derived
        // from std::exception become an error here.
        try {
            return makeProgram(name, handOver);
        } catch (const std::exception& error) {
            return failure("{}", error.what());
        }
    }();
    if (!program && !silenced(name, handOver))
        handOver.bridge.loLog(host::LogLevel::error, fmt::format("Error while loading main: {}\n", program.error()));
    return program;
}

} // namespace vosa::app
