#pragma once

#include "scene/quad.h"

namespace vosa::scene {

struct RenderTarget;

// An offscreen layer: it renders what is added to it into a texture, one texel for a layout unit, and shows that. So
// it caches its content, clips it, and fades it as a whole.
//
// In a tree it queues a render of itself in every frame, unless it is frozen or has an `updateInterval`.
class FboObject : public Quad {
public:
    explicit FboObject(const std::string& identifier, Size size = screenSize());
    ~FboObject() override;

    // Renders now, unless the layer is frozen, bypassed or unloaded. It may be called at any time.
    void updateFbo();

    // Renders once, frozen or not, and leaves the layer frozen.
    void renderAndFreeze();

    // For a layer that is shown at a small fraction of its size: each render also makes the texture's smaller copies
    // anew (see Texture::smoothWhenShrunk), and views of it read them where they shrink it.
    void smoothWhenShrunk();

    // Draws the content live and unclipped, under the layer's transform and alpha; or through the texture again.
    void bypassFbo(bool bypass);

    // Holds the content.
    Node& objectContainer() const { return *objectContainer_; }
    const Node& childHolder() const override { return *objectContainer_; }

    // Null once it is unloaded.
    std::shared_ptr<Texture> texture() const;

    void press(Point point) override;
    void drag(Point point) override;
    void release(Point point) override;
    void drawTree() override;
    bool paints() const override { return true; }
    void unload() override;

    Duration updateInterval{};
    bool fboUpdatesDisabled = false;
    bool overrideFboUpdateDisable = false;

    // Set by itself, with no `bypassFbo`, it draws the content straight to the screen as if the layer filled it.
    bool dobypassFbo = false;

    Callback<void()> objkilled; // the texture has gone; a masked layer tells nobody

protected:
    // With no framebuffer yet, for a subclass that has more to make first.
    struct Unready {};
    FboObject(const std::string& identifier, Size size, Unready);

    // Makes the framebuffer and its texture. The plain layer says so in the log.
    enum class Announce { yes, no };
    void createTarget(Announce announce, std::string_view checkedAs);

    void insert(std::shared_ptr<Node> child, std::size_t index) override;
    virtual void renderFboTexture(const Texture& texture);

    // Lets go of the framebuffer and its texture, telling `objkilled` or not.
    enum class Farewell { told, untold };
    void releaseTarget(Farewell farewell);

private:
    void queueUpdate();
    void renderContent();
    void passToContent(void (Node::*event)(Point), const Callback<void(Point)>& relative,
                       const Callback<void(Point)>& absolute, Point point);

    std::unique_ptr<RenderTarget> target_;
    std::shared_ptr<const Camera> fboCamera_;
    std::shared_ptr<Node> objectContainer_;
    Timestamp lastUpdated_;
    bool firstUpdate_ = true;
    std::uint64_t requestsSeen_ = 0; // of repaints, when it was last stepped
    bool behind_ = false;            // something has changed that it has not rendered yet
    bool smoothWhenShrunk_ = false;
};

} // namespace vosa::scene
