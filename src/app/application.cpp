#include "app/application.h"

#include "app/faces.h"
#include "app/hints.h"
#include "app/splash.h"
#include "data/data_manager.h"
#include "data/files/savecert.h"
#include "script/runtime.h"

namespace vosa::app {
namespace {

std::shared_ptr<scene::Node> makeRoot() {
    auto root = make<scene::Node>("Paldrom application");
    root->add<Splash>();
    return root;
}

host::Runtime makeRuntime(host::HandOver handOver, Application::StartUp startUp) {
    if (startUp == Application::StartUp::present)
        return host::Runtime(handOver);
    handOver.deployment.environment = host::Environment::development;
    return host::Runtime(handOver, host::Runtime::Idling::never);
}

} // namespace

struct Application::Services {
    widgets::FontLibrary fonts;
    data::DataManager manager;
    Locale locale;
    Faces faces;
    StoredHints hints;
    script::Runtime packages;
};

Application::Ground::Ground(const host::HandOver& handOver, StartUp startUp) : runtime(makeRuntime(handOver, startUp)) {
    if (!host::isIos())
        host::log("NOTE: os version {}, the scripts' native-code compiler is off: {}", handOver.properties.os_version,
                  script::compilerReport());
    if (silencesLog(handOver, startUp))
        runtime.silenceLog();
    if (!host::isIos() && startUp == StartUp::present)
        data::saveCertFile();
}

Application::Application(const host::HandOver& handOver, StartUp startUp)
    : ground_(handOver, startUp), frameDriver_(makeRoot) {}

bool Application::silencesLog(const host::HandOver& handOver, StartUp startUp) {
    return startUp == StartUp::present && handOver.deployment.environment == host::Environment::live;
}

// The screens go first, while what they use is still there.
Application::~Application() {
    scene_.shutDown();
}

void Application::startServices() {
    services_ = std::make_unique<Services>();
}

} // namespace vosa::app
