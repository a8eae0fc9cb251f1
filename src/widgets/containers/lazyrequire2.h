#pragma once

#include "scene/fbo_object.h"
#include "widgets/containers/lazy_loader.h"
#include "widgets/containers/screen_hooks.h"

namespace vosa::widgets {

// The loader of a tab's screen. With `useCache` the screen lives in a layer that is rendered twice a second, and is
// drawn live only while the loader is exactly centred. It is invisible until its container or its owner shows it.
//
//     body = scroller->add<LazyRequire2>("app/views/shopping", [context] { return scene::make<Shopping>(context); });
class LazyRequire2 : public LazyLoader {
public:
    // `source` names the screen in identifiers.
    LazyRequire2(std::string source, Factory factory);

    void load_content() override;
    void unload_content() override;

    // Null while it is not loaded, and for content that has no such hooks.
    ScreenHooks* screen() const { return dynamic_cast<ScreenHooks*>(content.get()); }

    const std::string source;
    bool useCache = false; // read at a load
    bool allowBypass = true;
    std::shared_ptr<scene::FboObject> sourcecontainer; // the cache, while there is one

private:
    void drawLiveWhileCentred();
};

} // namespace vosa::widgets
