#pragma once

#include "scene/node.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::widgets {

// What the loaders share: a node that stands in for content, builds it anew at every load, and drops it at an unload.
class LazyLoader : public scene::Node, public LazyContent {
public:
    using Factory = Callback<std::shared_ptr<scene::Node>()>;

    // The content leaves the tree now, and is unloaded at the end of the frame.
    void unload_content() override;

    std::shared_ptr<scene::Node> content; // null while it is not loaded
    Callback<void()> loadlistener;        // right after each load

protected:
    LazyLoader(std::string identifier, Factory factory);

    // An empty node, and an error in the log, if the factory gives nothing.
    std::shared_ptr<scene::Node> build() const;

private:
    Factory factory_;
};

} // namespace vosa::widgets
