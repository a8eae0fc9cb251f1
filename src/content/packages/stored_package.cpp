#include "content/packages/stored_package.h"

#include "base/strings.h"
#include "content/packages/package_check.h"

#include <algorithm>

namespace vosa::content {
namespace {

constexpr std::string_view kScriptEnding = ".lua";

} // namespace

std::unique_ptr<RunningPackage> runStoredPackage(const host::Path& archive, const PackageLabels& labels) {
    const auto opened = openPackage(archive);
    if (!opened) {
        host::logError("ERROR: could not open the package {}: {}", labels.label, opened.error());
        return nullptr;
    }
    const std::shared_ptr<data::Zip>& zip = *opened;
    const auto entries = zip->list();
    if (!entries) {
        host::logError("{}", labels.emptyListLine);
        return nullptr;
    }
    // Only the first script counts, wherever the ending stands in its name.
    const auto entry =
        std::ranges::find_if(*entries, [](const std::string& name) { return contains(name, kScriptEnding); });
    if (entry == entries->end())
        return nullptr;

    const std::string chunkName = fmt::format("{}:{}", labels.label, *entry);
    const auto source = zip->readAll(*entry);
    if (!source) {
        host::logError("ERROR: could not read {}: {}", chunkName, source.error());
        return nullptr;
    }
    if (!PackageRuntime::hasInstance()) {
        host::logError("ERROR: there is no script runtime to run {}", chunkName);
        return nullptr;
    }
    auto running = PackageRuntime::instance().run({.chunkName = chunkName, .source = *source, .archive = zip});
    if (!running) {
        host::logError("ERROR: could not run {}: {}", chunkName, running.error());
        return nullptr;
    }
    return std::move(*running);
}

HeldPackage::HeldPackage(scene::Node& holder, std::unique_ptr<RunningPackage> package) : package_(std::move(package)) {
    if (!package_)
        return;
    holder.add(package_->node());
    // The package lives no longer than its holder, and the holder goes at the end of the frame.
    package_->whenStopped([&holder] { holder.removeSelf(); });
}

} // namespace vosa::content
