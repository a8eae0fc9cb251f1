#pragma once

#include "content/packages/stored_package.h"

namespace vosa::content {

// Runs the package stored in the documents folder at once, and holds the node that it builds as its only child. A
// package that does not run leaves it childless. Its script state closes when the node is unloaded.
class ZipObject final : public scene::Node {
public:
    explicit ZipObject(const host::Path& archive);

    // The package's node, or null.
    scene::Node* content() const { return package_.node(); }

    void unload() override;
    void takeApart() override;

private:
    HeldPackage package_;
};

} // namespace vosa::content
