#pragma once

#include "content/packages/stored_package.h"
#include "data/net/worker_node.h"

namespace vosa::content {

// Downloads a package and runs it, and then stays as the holder of the package's node. The address's last segment is
// the package's name. Its work goes on only while it is drawn, and it asks for frames until that work is done.
class UrlZipObject final : public data::WorkerNode {
public:
    // `completeFunc` runs once the work has ended, whether or not a package runs.
    UrlZipObject(std::string params, Callback<void()> completeFunc);

    // The package's node, or null.
    scene::Node* content() const { return package_.node(); }

    void unload() override;
    void takeApart() override;

    const std::string params; // the address

private:
    void run(const host::Path& archive);

    Callback<void()> completeFunc_;
    HeldPackage package_;
};

} // namespace vosa::content
