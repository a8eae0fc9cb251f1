#include "app/programs.h"

#include "app/application.h"
#include "app/samples/sample_application.h"
#include "app/samples/web_view_trial.h"

namespace vosa::app {

Result<std::shared_ptr<void>> startProgram(std::string_view name, const host::HandOver& handOver) {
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

} // namespace vosa::app
