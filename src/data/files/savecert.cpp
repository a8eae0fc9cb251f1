#include "data/files/savecert.h"

#include "host/filesystem.h"
#include "host/runtime.h"

namespace vosa::data {
namespace {

host::Path bundleCopy() {
    return host::documents("certs/ca-bundle.crt");
}

} // namespace

void saveCertFile() {
    const host::Path asset = host::resources("ca-bundle.crt");
    if (!asset.exists()) {
        host::log("-------------------- CERTFILE DOESN'T EXIST ---------------------");
        return;
    }
    const auto bundle = asset.readAll();
    if (!bundle) {
        host::logError("Could not open get certificate data: {}", bundle.error());
        return;
    }
    if (bundleCopy().readAll() == *bundle)
        return;

    if (const auto written = bundleCopy().writeAll(*bundle)) {
        host::log("-------------------- CERTFILE SAVED ---------------------");
    } else {
        host::logError("Could not open file: {}", written.error());
        host::log("-------------------- CERTFILE NOT SAVED ---------------------");
    }
}

std::string caBundlePath() {
    return host::isIos() ? host::services().deployment.trustStore : bundleCopy().fullpath();
}

} // namespace vosa::data
