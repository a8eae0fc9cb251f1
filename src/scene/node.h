#pragma once

#include "base/callback.h"
#include "base/color.h"
#include "base/lifetime.h"
#include "base/resource_account.h"
#include "host/runtime.h"
#include "scene/animator.h"
#include "scene/camera.h"
#include "scene/make.h"
#include "scene/occlusion.h"

#include <string>
#include <vector>

namespace vosa {
class ResourceAccount;
}

namespace vosa::scene {

using host::screenHeight;
using host::screenWidth;

inline Size screenSize() {
    return {screenWidth(), screenHeight()};
}

// The screen's edges, for a child of a node that fills it.
inline double screenLeft() {
    return -screenWidth() / 2;
}
inline double screenRight() {
    return screenWidth() / 2;
}
inline double screenTop() {
    return -screenHeight() / 2;
}
inline double screenBottom() {
    return screenHeight() / 2;
}

class Node;

// A callback that runs while the scene draws, when anything may change. Setting one marks its node and every node above
// it, so that the draw pass knows which subtrees may change the scene while it draws them (`Occlusion`).
class DrawHook {
public:
    explicit DrawHook(Node& owner) : owner_(owner) {}
    DrawHook(const DrawHook&) = delete;
    DrawHook& operator=(const DrawHook&) = delete;
    DrawHook& operator=(Callback<void()> callback);

    explicit operator bool() const { return static_cast<bool>(callback_); }
    void operator()() const { callback_(); }
    const Callback<void()>& callback() const { return callback_; }

private:
    Node& owner_;
    Callback<void()> callback_;
};

struct Pinch {
    Point centre;
    double distance = 0; // between the two pointers, in pixels
    double angle = 0;    // of the line from the first to the second, in radians
};

// What everything on the screen is made of. Make one with `make<T>(...)`, or with `add<T>(...)` of its parent.
//
// A position is the node's centre, in layout units from its parent's centre, with y pointing down. Children are drawn
// first to last, over their parent, and are asked for input last to first. How events and frames travel through the
// tree is virtual; what a node does about them is a callback that it, or its owner, assigns.
class Node : public Lifetime {
public:
    using Children = std::vector<std::shared_ptr<Node>>;

    explicit Node(std::string identifier = "object_base", Size size = screenSize());
    virtual ~Node();

    // The tree

    Node* parent() const { return parent_.get(); }
    // The node whose children hold this one. It is the parent but for a node seen through a camera of its own, such as
    // a layer's content, whose parent link is cut so that its place does not follow what holds it: the passes over the
    // tree go down through it all the same, so a walk that bounds them goes up by this link.
    Node* holder() const { return holder_.get(); }
    const Children& children() const { return children_; }

    // Whether it was made while the account paid for the work, as the nodes of a package are made in its calls.
    bool madeFor(const ResourceAccount& account) const;
    // Whether a package that still runs paid for its making, so that what it draws counts towards what that package
    // may draw in a frame, and may be left out.
    bool drawsForAPackage() const { return !madeFor_.expired(); }
    int depth() const;
    // The first timer that is due in its own animator or in one below it.
    std::optional<Animator::Moment> nextTimer() const;

    // The index past the last child.
    static constexpr std::size_t kOnTop = static_cast<std::size_t>(-1);

    // Puts a child on top of the others, and gives it back.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> child) {
        offer(child, kOnTop);
        return child;
    }

    template <class T, class... Args>
    std::shared_ptr<T> add(Args&&... args) {
        return add(make<T>(std::forward<Args>(args)...));
    }

    // Index 0 is beneath all the others.
    template <class T>
    std::shared_ptr<T> addAt(std::size_t index, std::shared_ptr<T> child) {
        offer(child, index);
        return child;
    }

    // What `add` does as the class gives it, whether or not the instance replaced it.
    void attach(std::shared_ptr<Node> child, std::size_t index) { insert(std::move(child), index); }

    // The node among whose children `add` puts a child, at an index from 0 to their count: this one, or a container's
    // inner node.
    virtual const Node& childHolder() const { return *this; }

    // Stops the node's animator and hides it now. At the end of the frame its subtree is unloaded and it is detached.
    virtual void removeSelf();

    // Take children out at once. They are not told, and are unloaded only when nothing holds them any more. A child
    // taken out has no parent from then on, unless it is still in the list elsewhere or went to another parent.
    void detach(const Node& child);
    void detachAt(std::size_t index);
    void detachChildren();

    // As the scene ends, each node lets go of its children, and of whatever else it holds that may hold it in turn, as
    // a package's loader holds the package, whose script may hold the loader: then every node goes.
    virtual void takeApart() { detachChildren(); }

    // Puts the child at the index in place of the one there, which is not told, or after the last at the count. This
    // is how a script edits the list as it would a table.
    void setChild(std::size_t index, std::shared_ptr<Node> child);

    // Releases what the node holds. It runs at the node's removal and again before its deletion.
    virtual void unload();
    void unloadtree();

    // Another owning pointer to this node. It works in a constructor too, and is null once the last one has gone.
    std::shared_ptr<Node> shared() const { return self_.lock(); }

    // Geometry, in the parent's coordinates

    double x() const { return position.x; }
    virtual double y() const { return position.y; } // what counts towards absolute positions
    double width() const { return size.width * scale.x; }
    double height() const { return size.height * scale.y; }
    double left() const { return x() - width() / 2; }
    double right() const { return x() + width() / 2; }
    double top() const { return position.y - height() / 2; }
    double bottom() const { return position.y + height() / 2; }

    // Each of these moves the node, by its present size, so that an edge lies there.
    void setLeft(double edge) { position.x = edge + width() / 2; }
    void setRight(double edge) { position.x = edge - width() / 2; }
    void setTop(double edge) { position.y = edge + height() / 2; }
    void setBottom(double edge) { position.y = edge - height() / 2; }

    void moveTo(double newX, double newY);
    void resize(double newWidth, double newHeight);
    void setScale(double factor); // of x and y

    // Plain sums and products up the tree: an ancestor's scale does not move an absolute position.
    double absolutex() const;
    double absolutey() const;
    Point absolutePosition() const; // both, in one walk
    double absolutescalex() const;
    double absolutescaley() const;
    double absolutealpha() const;

    // From a point measured from the layout's top-left corner to one measured from this node's centre.
    Point toRelative(Point point) const;

    virtual bool hit(Point relative) const;
    // What touch asks: the instance's replacement of `hit`, or the class's.
    bool hits(Point relative) const {
        return replacements_ && replacements_->hit ? replacements_->hit(relative) : hit(relative);
    }
    bool absolutehit(Point fromLayoutCentre) const { return hit(fromLayoutCentre - Point{absolutex(), absolutey()}); }

    // Fades. Both stop the animator first, and end by deactivating or activating the whole subtree.
    virtual void hide(Duration time, Callback<void()> completed = {});
    virtual void show(Duration time, Callback<void()> completed = {});

    // Events. Only `back` stops at a consumer; the others reach every active node, visible or not.

    virtual void press(Point point);
    virtual void drag(Point point);
    virtual void release(Point point);
    virtual void pinchpress(const Pinch& pinch);
    virtual void pinchdrag(const Pinch& pinch);
    virtual void pinchrelease(const Pinch& pinch);
    virtual bool swipe(Point direction);
    virtual void resetpress();
    virtual void keydown(const host::KeyEvent& key);
    virtual bool back();
    virtual void pause();
    virtual void resume();
    virtual void activate();
    virtual void deactivate();

    // Operations that one instance may replace, as a package does by assigning a function to the member of that name.
    // The tree's walks and the scene call the replacement in place of the node's own operation, which stays what the
    // class gives, for the replacement to call on if it likes.
    struct Replacements {
        Callback<void(std::shared_ptr<Node> child, std::size_t index)> add;
        Callback<void(Point)> press, drag, release;
        Callback<void(const Pinch&)> pinchpress, pinchdrag, pinchrelease;
        Callback<bool(Point direction)> swipe;
        Callback<void()> resetpress;
        Callback<void(const host::KeyEvent&)> keydown;
        Callback<bool()> back;
        Callback<void()> pause, resume, activate, deactivate;
        Callback<bool(Point relative)> hit;
    };
    Replacements& replacements();

    // An operation as the tree calls it: the replacement's slot, and the node's own.
    template <class R, class... A>
    struct Operation {
        Callback<R(A...)> Replacements::*replacement;
        R (Node::*own)(A...);
    };

    template <class R, class... A, class... P>
    R perform(const Operation<R, A...>& operation, P&&... arguments) {
        if (replacements_ && (*replacements_).*operation.replacement)
            return ((*replacements_).*operation.replacement)(std::forward<P>(arguments)...);
        return (this->*operation.own)(std::forward<P>(arguments)...);
    }

    // The frame. Hidden and inactive nodes are stepped too.

    virtual void stepTree();
    virtual void drawTree();

    // Sets the GL state for this node and brings its matrices up to date.
    void update();

    // Makes the node the root of a subtree that is seen through its own camera. The node that holds it still draws it.
    void setCamera(std::shared_ptr<const Camera> camera);
    std::shared_ptr<const Camera> getCamera() const;

    // Sees the subtree through the camera, unless the node has one of its own.
    void updateCamera(const std::shared_ptr<const Camera>& camera);

    const Camera& camera() const { return *activeCamera_; }
    const Matrix& viewMatrix() const { return viewMatrix_; }
    const Matrix& modelMatrix() const { return modelMatrix_; }

    // The words that a user reads on this node itself.
    virtual std::string shownText() const { return {}; }

    void printObjectTree(const std::string& indent = {}) const;

    // The passes read these fields and those down to `postStep` of every node in every frame, mostly of nodes that
    // neither draw nor change, as the rows of a long list. So they come first, on few of the node's cache lines.
    bool active = true;
    bool visible = true;
    bool blend = true;
    bool drawBackside = false;
    bool reverseDrawOrder = false;
    bool debugdraw = false;
    bool masterSteal = false; // while this node has the pointer, containers leave it alone
    bool fbodraw = false;     // a layer's walk over its content, which runs `fbostep`, includes this node

private:
    bool drawHooks_ = false; // see `mayRunDrawHooks`
    Weak<Node> parent_;
    Weak<Node> holder_;
    Children children_;
    Timestamp laststep_;

public:
    Animator anim;
    AxesProperty position{*this, 0, &modelMatrixChanged_};
    Callback<void(double milliseconds)> step;
    Callback<void()> preStep, postStep;

    std::string identifier;
    // Gives it another identifier, whose bytes the account that paid for the node pays for in place of the old one's.
    // Throws MemoryRefused, with the identifier kept, when the account refuses them.
    void rename(std::string name);
    AxesProperty rotate{*this, 0, &modelMatrixChanged_}; // in radians
    AxesProperty scale{*this, 1, &modelMatrixChanged_};
    SizeProperty size;
    Property alpha{*this, 1};

    Callback<void(Point)> relativePress, relativeDrag, relativeRelease; // from the node's centre
    Callback<void(Point)> absolutePress, absoluteDrag, absoluteRelease; // from the layout's top-left corner
    Callback<void(const Pinch&)> pinchrelativePress, pinchrelativeDrag, pinchrelativeRelease;
    Callback<void()> pointerReset;

    // Named for where the content goes to come from: a finger that moves right is `swipeLeft`, one that moves down is
    // `swipeUp`, and a plain tap is `swipeDown(0)`. Speeds are from 0 to 1. True takes the swipe, in place of a
    // release.
    Callback<bool(double speed)> swipeLeft, swipeRight, swipeUp, swipeDown;
    Callback<void(Point direction)> preSwipe;

    Callback<void(const host::KeyEvent&)> keyPressed; // also while inactive
    Callback<bool()> backPressed;                     // true consumes it
    Callback<void()> postPause, postResume, postActivate, postDeactivate;

    Callback<void(double milliseconds)> fbostep;
    DrawHook preUpdate{*this}, postUpdate{*this}, preDraw{*this}, postDraw{*this};
    Callback<void()> onUnload;

    // Whether a draw hook was ever set on this node or on one beneath it while it was there, or it was given a camera
    // of its own while held: if not, drawing its subtree runs nothing but the classes' own painting, which changes no
    // other node.
    bool mayRunDrawHooks() const { return drawHooks_; }

    // Whether the node shows nothing: it draws nothing of its own, as a worker's node, and holds no children and runs
    // no draw hooks. Such a node comes and goes without a repaint.
    bool showsNothing() const { return drawsNothing_ && children_.empty() && !drawHooks_; }

protected:
    bool drawsNothing_ = false; // the class paints nothing

    // What `add` does. A container sends the child on to an inner node.
    virtual void insert(std::shared_ptr<Node> child, std::size_t index);

    // Draws the node itself, beneath its children.
    virtual void paint() {}
    // Whether `paint` draws anything: a node of this class only holds others.
    virtual bool paints() const { return false; }

    // Whether the node may draw itself in this frame: what a package's nodes draw is bounded in each frame, by the
    // area of those that paint or run a hook while the scene draws.
    bool mayDrawItself() const;

    // The pixels of the window that `paint` will set when the node's turn comes in this frame, without reading what
    // lies beneath them, if it is such a node. Asked while its parent draws its children.
    virtual std::optional<PixelBox> opaqueCover() { return std::nullopt; }

    // What `update` does to the matrices, which may be done before it.
    void bringMatricesUpToDate();

    virtual void updateModelMatrix();

private:
    friend class DrawHook;
    friend class FboObject; // links and unlinks its container
    friend class Ownership;
    friend class Scene;

    // Handlers edit the list, so these go by index, up to the count at the start, and hold the child while it runs.
    // The second stops at the first child for which `visit` gives true.
    template <class Visit>
    void forEachChild(Visit visit) const;
    template <class Visit>
    bool anyChildFromTop(Visit visit) const;
    template <class Visit>
    void forEachChildFromTop(Visit visit) const;

    void offer(std::shared_ptr<Node> child, std::size_t index);
    void unlink(Node& gone);
    void link(std::shared_ptr<Node> child, std::size_t index);
    void drawChildren();
    void markDrawHooks();
    // `setCamera` for a layer's content, which its layer draws into a texture of its own, before the scene draws.
    void seeThrough(std::shared_ptr<const Camera> camera);
    std::size_t pushCovers(std::size_t from, std::size_t count) const;
    double coveredArea() const;
    void passPointer(const Operation<void, Point>& event, Point point);
    void passPinch(const Operation<void, const Pinch&>& event, const Callback<void(const Pinch&)>& hook,
                   const Pinch& pinch);

    std::weak_ptr<Node> self_;
    std::unique_ptr<Replacements> replacements_;
    std::weak_ptr<const ResourceAccount> madeFor_;
    const ResourceAccount* madeForAddress_ = nullptr; // to compare with, where `madeFor_` has not expired
    HeldMemory held_; // what it and its identifier take, from the account that it was made for

    std::shared_ptr<const Camera> ownCamera_;
    std::shared_ptr<const Camera> activeCamera_;
    Matrix viewMatrix_;
    Matrix modelMatrix_ = identity();
    Matrix modelViewMatrix_ = identity();
    bool modelMatrixChanged_ = true;
};

// The operations that an instance may replace, to run as the tree runs them: `child.perform(operation::press, point)`.
namespace operation {
inline constexpr Node::Operation<void, Point> press{&Node::Replacements::press, &Node::press};
inline constexpr Node::Operation<void, Point> drag{&Node::Replacements::drag, &Node::drag};
inline constexpr Node::Operation<void, Point> release{&Node::Replacements::release, &Node::release};
inline constexpr Node::Operation<void, const Pinch&> pinchpress{&Node::Replacements::pinchpress, &Node::pinchpress};
inline constexpr Node::Operation<void, const Pinch&> pinchdrag{&Node::Replacements::pinchdrag, &Node::pinchdrag};
inline constexpr Node::Operation<void, const Pinch&> pinchrelease{&Node::Replacements::pinchrelease,
                                                                  &Node::pinchrelease};
inline constexpr Node::Operation<bool, Point> swipe{&Node::Replacements::swipe, &Node::swipe};
inline constexpr Node::Operation<void> resetpress{&Node::Replacements::resetpress, &Node::resetpress};
inline constexpr Node::Operation<void, const host::KeyEvent&> keydown{&Node::Replacements::keydown, &Node::keydown};
inline constexpr Node::Operation<bool> back{&Node::Replacements::back, &Node::back};
inline constexpr Node::Operation<void> pause{&Node::Replacements::pause, &Node::pause};
inline constexpr Node::Operation<void> resume{&Node::Replacements::resume, &Node::resume};
inline constexpr Node::Operation<void> activate{&Node::Replacements::activate, &Node::activate};
inline constexpr Node::Operation<void> deactivate{&Node::Replacements::deactivate, &Node::deactivate};
} // namespace operation

} // namespace vosa::scene
