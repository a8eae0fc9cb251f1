#pragma once

#include "scene/fbo_object.h"
#include "scene/focusable.h"

namespace vosa::scene {

// A touchable view of a layer's texture. It draws nothing once that has gone, and the layer's newest view then runs
// `objkilled` and removes itself.
class FboRef : public Focusable {
public:
    explicit FboRef(FboObject& source);

    Property blackness{*this, 1}; // 0 is a black silhouette
    Callback<void()> objkilled;

    // The layer's texture, while it has one.
    std::shared_ptr<Texture> texture() const { return texture_.lock(); }

protected:
    void paint() override;
    bool paints() const override { return true; }

private:
    std::weak_ptr<Texture> texture_;
};

} // namespace vosa::scene
