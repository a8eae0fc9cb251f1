#pragma once

#include "base/instance.h"
#include "base/signal.h"
#include "host/runtime.h"
#include "scene/occlusion.h"
#include "scene/touch_dispatch.h"

#include <unordered_set>

namespace vosa {
class ResourceAccount;
}

namespace vosa::scene {

class FboObject;
class GlResources;

// The stack of root nodes, the frame, and the way in for every event. It outlives all nodes, and needs the GL context.
class Scene : public Instance<Scene> {
public:
    Scene();
    ~Scene();

    // The first root shows at once; later ones fade in over it.
    void openScene(std::shared_ptr<Node> root);
    void replaceScene(std::shared_ptr<Node> root);

    // Closing the last one ends the process.
    void closeScene();

    const std::vector<std::shared_ptr<Node>>& scenestack() const { return scenestack_; }
    std::shared_ptr<Node> current() const { return scenestack_.empty() ? nullptr : scenestack_.back(); }

    // One frame: the layers that are due, the step pass, the draw pass, and then the removals.
    void draw();
    // A frame in which nothing has asked for a repaint, and so nothing is to be drawn anew: its step pass and its
    // removals, so that timers and glides go on. Whatever they change asks for the next frame to be drawn.
    void stepUnseen();

    // How many frames have begun. The events that come after a frame count with it.
    std::uint64_t frameNumber() const { return frameNumber_; }

    // Whether a node made for the account may draw this much area, in square layout units, in this frame. What the
    // nodes of one account draw in a frame is counted, wherever they are, offscreen layers included, and past the
    // bound the rest are left out, which is logged once: the rasteriser's time grows with what is drawn, and no
    // package may hold a frame by drawing.
    bool mayDraw(const ResourceAccount& account, double area);

    // A number for the time from one frame's start to the next one's, that no other such time of any scene in the
    // process has: what a package's budget is renewed by.
    std::uint64_t period() const { return period_; }

    // The clock for a node's step: read once for a whole step pass, so that every node in it steps to the same time,
    // and at the call outside one.
    Timestamp stepTime() const { return passTime_ ? *passTime_ : host::timestamp(); }

    void touch(std::span<const host::TouchRecord> records) { touch_.touch(records, current()); }
    void keydown(const host::KeyEvent& key);
    void back();
    void pause();
    void resume();
    void screenSizeChanged(Size size);

    // Every other node lets go of its press, and this one gets all touches until the next release.
    void stealPointers(Node& node);
    Node* getpointerStealer() const { return touch_.pointerStealer.get(); }
    // Gives the next gesture back to the screens, where the node that took it goes.
    void letPointersGo(const Node& node) {
        if (touch_.pointerStealer.get() == &node)
            touch_.pointerStealer = nullptr;
    }

    // Has the layer rendered at the start of the next frame.
    void addFboUpdate(FboObject& layer);

    // Has the node removed at the end of the frame. What is asked for during the removals is dropped.
    void removeObject(Node& node);

    // Lets go of every node. Those that nothing else holds are deleted with no `unload`, as when the process ends.
    void shutDown();

    // How many nodes there are, in a tree or not.
    std::size_t nodeCount() const { return nodeCount_; }

    // Takes apart every node made for the account that is still alive, once what it was made for has ended: nodes that
    // hold each other through a part that a class keeps beside its children (a carousel's item holder, an item's
    // child) are then let go like any other.
    void takeApartWhatWasMadeFor(const ResourceAccount& account);

    // What opaque nodes still to be drawn cover, in the draw pass into the window.
    Occlusion& occlusion() { return occlusion_; }

    // Whether a picture that is drawn texel for pixel is read at its nearest texels, which gives the same pixels as
    // linear filtering at a quarter of the reads. A setting, so that tests can draw a scene both ways and compare.
    bool nearestTexels = true;

    const std::shared_ptr<const Camera> camera;
    Duration switchtime = 250ms;
    bool traceFrames = false; // logs every node that a frame visits

    Callback<void(Node&root)> scenefocus, scenedefocus;
    Signal<Size> sizeChanged; // after the layout has changed, with the size that it went by

private:
    friend class Node;
    friend class Ownership;

    void park(std::unique_ptr<Node> node) { parked_.push_back(std::move(node)); }
    std::unique_ptr<Node> unpark();

    void push(std::shared_ptr<Node> root);
    void fade(Node& root, double alpha, Callback<void()> completed);
    void switchDone();
    void updateLayers();
    void runPasses();
    void carryOutRemovals();

    std::unique_ptr<GlResources> gl_;
    Occlusion occlusion_;
    std::vector<std::unique_ptr<Node>> parked_;
    std::size_t nodeCount_ = 0;
    // The live nodes that an account paid for: an index, not a reference, since each node puts itself in as it is
    // made and takes itself out as it is deleted.
    std::unordered_set<Node*> madeForAccounts_;
    static std::uint64_t nextPeriod();
    std::uint64_t frameNumber_ = 0;
    std::uint64_t period_ = nextPeriod();
    std::optional<Timestamp> passTime_; // while the passes run

    std::vector<std::shared_ptr<Node>> scenestack_;
    std::shared_ptr<Node> otherscene_; // the second root of a running switch
    std::vector<std::shared_ptr<FboObject>> fboupdatelist_;
    std::vector<std::shared_ptr<Node>> objectremovelist_;
    struct Drawn {
        std::weak_ptr<const ResourceAccount> account;
        std::uint64_t frame = 0;
        double area = 0;
        bool told = false;
    };
    std::vector<Drawn> drawn_; // for each account that draws
    Animator anim_;
    TouchDispatch touch_;
};

inline void stealPointers(Node& node) {
    Scene::instance().stealPointers(node);
}
inline Node* pointerStealer() {
    return Scene::instance().getpointerStealer();
}

} // namespace vosa::scene
