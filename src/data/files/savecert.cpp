/*
 * Copies the CA bundle from the app's resources into the documents folder and picks what the HTTP
 * client is to trust. The copy is compared before it is written, so a repeated run with nothing
 * new costs two reads and no write. Elsewhere than on iOS, choosing the bundle never waits for the
 * copy: if there is none, the resource is read into memory.
 */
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
    // A copy that cannot be read, as on a first run, does not equal the bundle, so the write
    // follows.
    if (bundleCopy().readAll() == *bundle)
        return;

    if (const auto written = bundleCopy().writeAll(*bundle)) {
        host::log("-------------------- CERTFILE SAVED ---------------------");
    } else {
        host::logError("Could not open file: {}", written.error());
        host::log("-------------------- CERTFILE NOT SAVED ---------------------");
    }
}

CaBundle caBundle() {
    if (host::isIos())
        return host::services().deployment.trustStore;
    // The copy is written whole or not at all.
    if (bundleCopy().exists())
        return bundleCopy().fullpath();
    if (auto bundle = host::resources("ca-bundle.crt").readAll())
        return CaBundle(std::make_shared<const std::string>(std::move(*bundle)));
    // Reached only with neither a copy nor a readable resource.
    return bundleCopy().fullpath();
}

} // namespace vosa::data
