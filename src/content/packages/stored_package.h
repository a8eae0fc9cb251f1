#pragma once

#include "content/packages/package_runtime.h"
#include "host/filesystem.h"

namespace vosa::content {

// How a loader names a package in what it logs: its chunks are "<label>:<entry>".
struct PackageLabels {
    std::string label;         // "zip_object(<archive>)"
    std::string emptyListLine; // for an archive that lists no entries
};

// Checks a stored package, opens it from the bytes that were checked, and runs the first entry that has the script
// ending anywhere in its name. Null when nothing runs; every reason but a package without a script is logged.
std::unique_ptr<RunningPackage> runStoredPackage(const host::Path& archive, const PackageLabels& labels);

// A loader's hold on the package that it runs: the package's node is its holder's child until this lets go. A package
// that is stopped removes its holder.
class HeldPackage {
public:
    HeldPackage() = default;
    HeldPackage(scene::Node& holder, std::unique_ptr<RunningPackage> package);

    // The package's node, or null.
    scene::Node* node() const { return package_ ? package_->node().get() : nullptr; }

    // Closes the package's script state.
    void release() { package_.reset(); }

private:
    std::unique_ptr<RunningPackage> package_;
};

} // namespace vosa::content
