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

// Made in this order, each once those before it are there, and gone in the opposite one.
struct Application::Services {
    std::optional<widgets::FontLibrary> fonts;
    std::optional<data::DataManager> manager;
    std::optional<Locale> locale;
    std::optional<Faces> faces;
    std::optional<StoredHints> hints;
    std::optional<script::Runtime> packages;

    // Makes the next part that is missing, a face being one: whether there was one.
    bool buildNext() {
        if (!fonts)
            fonts.emplace();
        else if (!manager)
            manager.emplace();
        else if (!locale)
            locale.emplace();
        else if (!faces)
            faces.emplace(Faces::Making::oneByOne);
        else if (faces->makeNextFace())
            return true;
        else if (!hints)
            hints.emplace();
        else if (!packages)
            packages.emplace();
        else
            return false;
        return true;
    }

    // The last part is made once all the others are.
    bool complete() const { return packages.has_value(); }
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
    while (buildNextService()) {
    }
}

bool Application::servicesBuilt() const {
    return services_ && services_->complete();
}

bool Application::buildNextService() {
    if (!services_)
        services_ = std::make_unique<Services>();
    return services_->buildNext();
}

} // namespace vosa::app
