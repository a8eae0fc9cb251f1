#pragma once

#include "base/instance.h"
#include "base/result.h"
#include "scene/node.h"

#include <memory>
#include <string>

namespace vosa::data {
class Zip;
}

namespace vosa::content {

// A package's module as it came out of its archive, ready to be run.
struct PackageModule {
    std::string chunkName; // what the engine's errors name it by, as in "zip_object(<archive>):<entry>"
    std::string source;    // script text; never compiled bytecode
    std::shared_ptr<data::Zip> archive;
};

// A running package: the node that its constructor built, and the script state behind it. Dropping this closes the
// state, which takes every reference between the script and the nodes with it; the node is detached from its parent
// first.
class RunningPackage {
public:
    virtual ~RunningPackage() = default;
    virtual const std::shared_ptr<scene::Node>& node() const = 0;

    // Told once if the package is stopped while it runs, as one whose script runs on without end is. Nothing of it
    // runs any more, and its holder should let it go.
    virtual void whenStopped(Callback<void()> stopped) { (void)stopped; }
};

// How packages are run. The script runtime implements it, and the app makes the one that lives as long as it does;
// nothing here knows the script engine. Used on the app thread only.
class PackageRuntime : public Instance<PackageRuntime> {
public:
    // Compiles the module as one unit of text, runs it once, and calls the `new` of the table that it yields with no
    // arguments, while the archive is the source of every file that is read by name. It fails with a line that names
    // the chunk when any of that fails, or when `new` gives no node.
    virtual Result<std::unique_ptr<RunningPackage>> run(const PackageModule& module) = 0;

protected:
    PackageRuntime() = default;
    ~PackageRuntime() = default;
};

} // namespace vosa::content
