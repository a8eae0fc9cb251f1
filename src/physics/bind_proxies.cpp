/*
 * Binds the engine's distance and time-of-impact queries, its broad phase and its dynamic tree.
 * The engine's versions rely on raw pointers and on ids the caller must get right, so wrappers
 * hold copies of vertices and a map of live proxies. A query checks the script's input, builds the
 * engine's input from it for that one call, and writes to the output object the script passed.
 * Tree calls that take a proxy id look it up in the map before the engine sees it.
 */
#include "physics/binding.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

// What works on stand-ins for shapes: distance and time of impact on their vertices, the trees on their boxes.
template <>
inline constexpr auto vosa::lua::kLastOf<b2TOIOutput::State> = b2TOIOutput::e_separated;

namespace vosa::physics {
namespace {

// The engine's proxy points into its shape. This one has a copy of the vertices, and so may outlive the shape.
class DistanceProxy {
public:
    // The engine's proxy is a temporary here. For a chain shape its vertices lie in a buffer
    // inside the proxy itself, so they must be copied before this function ends.
    void set(Shape& shape, int childIndex) {
        b2DistanceProxy proxy;
        proxy.Set(&shape.checkedWithChild(childIndex), childIndex);
        vertices_.assign(proxy.m_vertices, proxy.m_vertices + proxy.m_count);
        radius_ = proxy.m_radius;
    }

    // The result points into `vertices_`, so it must not outlive this object or be used after
    // another `set`. The check comes first because the engine reads the first vertex without
    // looking at the count.
    b2DistanceProxy engine() const {
        require(!vertices_.empty(), "the proxy has no shape");
        b2DistanceProxy proxy;
        proxy.Set(vertices_.data(), count(), radius_);
        return proxy;
    }

    int count() const { return static_cast<int>(vertices_.size()); }
    int support(const b2Vec2& direction) const { return engine().GetSupport(direction); }
    // The index comes from the engine and needs no check of its own; a proxy without a shape is
    // already refused inside `support`. For vertices (0, 0), (2, 0), (0, 1) and direction (1, 0)
    // the products are 0, 2, 0, so the result is (2, 0).
    b2Vec2 supportVertex(const b2Vec2& direction) const { return vertices_[support(direction)]; }

    b2Vec2 vertex(int index) const {
        checkIndex(index, count());
        return vertices_[index];
    }

private:
    // Empty until the first `set`, which is how `engine` recognises a proxy without a shape.
    std::vector<b2Vec2> vertices_;
    float radius_ = 0;
};

// Holds its proxies by value where the engine's struct would hold pointers to vertices, so a
// script may keep it as long as it likes.
struct DistanceInput {
    DistanceProxy proxyA;
    DistanceProxy proxyB;
    b2Transform transformA = zeroed<b2Transform>();
    b2Transform transformB = zeroed<b2Transform>();
    bool useRadii = false;
};

// `tMax` is a fraction of the motion from the start of the sweeps, 0, to their end, 1.
struct ImpactInput {
    DistanceProxy proxyA;
    DistanceProxy proxyB;
    b2Sweep sweepA = zeroed<b2Sweep>();
    b2Sweep sweepB = zeroed<b2Sweep>();
    float tMax = 0;
};

struct TreeNode {
    b2AABB aabb = zeroed<b2AABB>();
    lua::Value userData;
    int parent = 0; // Also `next`, in a free node.
    int child1 = 0;
    int child2 = 0;
    int height = 0;
};

// A broad phase or a dynamic tree that knows which of its proxies exist.
template <class Engine>
class Tree : public Engine {
public:
    int create(const b2AABB& box, const lua::Value& data) {
        // The engine gets no user data. The script's value stays in `data_`, under the id that the
        // engine returns.
        const int id = this->CreateProxy(box, nullptr);
        data_[id] = data;
        return id;
    }

    // The id leaves the map with its proxy, so destroying it twice fails the check on the second
    // call.
    void destroy(int id) {
        this->DestroyProxy(checked(id));
        data_.erase(id);
    }

    // The return type is deduced because the two engines differ: the dynamic tree returns a bool,
    // the broad phase nothing.
    auto move(int id, const b2AABB& box, const b2Vec2& displacement) {
        return this->MoveProxy(checked(id), box, displacement);
    }

    lua::Value userData(int id) const { return data_.at(checked(id)); }
    b2AABB fatBox(int id) const { return this->GetFatAABB(checked(id)); }
    bool empty() const { return data_.empty(); }

    // Returns the id so that the check can wrap an argument in place.
    int checked(int id) const {
        require(data_.contains(id), "there is no such proxy");
        return id;
    }

private:
    // The keys are the proxies made by `create` and not yet destroyed. `checked` and `empty`
    // depend on this, so proxies must not be added or removed behind its back.
    std::unordered_map<int, lua::Value> data_;
};

using BroadPhase = Tree<b2BroadPhase>;
using DynamicTree = Tree<b2DynamicTree>;

void shapeDistance(b2DistanceOutput* output, b2SimplexCache* cache, const DistanceInput& input) {
    Sound::checkAll(input.transformA, input.transformB);
    const b2DistanceInput engine{input.proxyA.engine(), input.proxyB.engine(), input.transformA, input.transformB,
                                 input.useRadii};
    // Scripts can write to the cache, and the engine starts from as many vertex pairs as `count`
    // claims. The arrays have three places, so 3 passes and 4 is refused.
    require(cache->count <= std::size(cache->indexA), "the count of the cache is out of range");
    // A cache may have been filled for other shapes: index 2 from a triangle would lie beyond the
    // single vertex of a circle. With a count of 0 there is nothing to check and the engine starts
    // afresh.
    for (int i = 0; i < cache->count; ++i) {
        checkIndex(cache->indexA[i], input.proxyA.count());
        checkIndex(cache->indexB[i], input.proxyB.count());
    }
    // Also updates the cache, so passing it again gives the next query a head start.
    b2Distance(output, cache, &engine);
}

// Two arguments are points, so (0, 0) and (3, 4) give 5. Three are an output, a cache and an
// input, and the result goes into the output.
int distance(lua_State* state) {
    switch (lua_gettop(state)) {
    case 2: return lua::call(state, [](const b2Vec2& a, const b2Vec2& b) { return b2Distance(a, b); });
    case 3: return lua::call(state, shapeDistance);
    default: throw wrongCount(state, "Invalid number of parameters to function b2Distance: ");
    }
}

void timeOfImpact(b2TOIOutput* output, const ImpactInput& input) {
    Sound::checkAll(input.sweepA, input.sweepB);
    // Written so that NaN fails as well, since each comparison with it is false.
    require(0 <= input.tMax && input.tMax <= 1, "tMax is out of range");
    const b2TOIInput engine{input.proxyA.engine(), input.proxyB.engine(), input.sweepA, input.sweepB, input.tMax};
    b2TimeOfImpact(output, &engine);
}

void bindDistance(lua::Table& module) {
    owned<DistanceProxy>(module, "b2DistanceProxy")
        .method("Set", &DistanceProxy::set)
        .method("GetSupport", &DistanceProxy::support)
        .method("GetSupportVertex", &DistanceProxy::supportVertex)
        .method("GetVertexCount", &DistanceProxy::count)
        .method("GetVertex", &DistanceProxy::vertex);
    record<b2SimplexCache>(module, "b2SimplexCache")
        .field("metric", &b2SimplexCache::metric)
        .field("count", &b2SimplexCache::count)
        .field("indexA", &b2SimplexCache::indexA)
        .field("indexB", &b2SimplexCache::indexB);
    record<DistanceInput>(module, "b2DistanceInput")
        .field("proxyA", &DistanceInput::proxyA)
        .field("proxyB", &DistanceInput::proxyB)
        .field("transformA", &DistanceInput::transformA)
        .field("transformB", &DistanceInput::transformB)
        .field("useRadii", &DistanceInput::useRadii);
    record<b2DistanceOutput>(module, "b2DistanceOutput")
        .field("pointA", &b2DistanceOutput::pointA)
        .field("pointB", &b2DistanceOutput::pointB)
        .field("distance", &b2DistanceOutput::distance)
        .field("iterations", &b2DistanceOutput::iterations);
    module.function("b2Distance", distance);
}

void bindTimeOfImpact(lua::Table& module) {
    record<ImpactInput>(module, "b2TOIInput")
        .field("proxyA", &ImpactInput::proxyA)
        .field("proxyB", &ImpactInput::proxyB)
        .field("sweepA", &ImpactInput::sweepA)
        .field("sweepB", &ImpactInput::sweepB)
        .field("tMax", &ImpactInput::tMax);
    record<b2TOIOutput>(module, "b2TOIOutput").field("state", &b2TOIOutput::state).field("t", &b2TOIOutput::t);
    module.function("b2TimeOfImpact", timeOfImpact)
        .constant("e_unknown", b2TOIOutput::e_unknown)
        .constant("e_failed", b2TOIOutput::e_failed)
        .constant("e_overlapped", b2TOIOutput::e_overlapped)
        .constant("e_touching", b2TOIOutput::e_touching)
        .constant("e_separated", b2TOIOutput::e_separated);
}

// Binds the wrapper's methods under the engine's names, so that scripts create and destroy proxies
// through the map.
template <class T>
lua::Class<T, Sound> tree(lua::Table& module, const char* name) {
    return owned<T>(module, name)
        .method("CreateProxy", &T::create)
        .method("DestroyProxy", &T::destroy)
        .method("MoveProxy", &T::move)
        .method("GetUserData", &T::userData)
        .method("GetFatAABB", &T::fatBox);
}

// For the engine's walks that take a root for granted.
auto unlessEmpty(auto walk) {
    // Does nothing on an empty tree. The cast to the engine's base class is there because `walk`
    // points to a member of that class.
    return [walk](DynamicTree& tree) {
        if (!tree.empty())
            (static_cast<b2DynamicTree&>(tree).*walk)();
    };
}

void bindTrees(lua::Table& module) {
    // The methods that take ids pass each one through `checked`. The getters take none and are
    // bound straight from the engine.
    tree<BroadPhase>(module, "b2BroadPhase")
        .method("TestOverlap",
                [](BroadPhase& phase, int a, int b) { return phase.TestOverlap(phase.checked(a), phase.checked(b)); })
        .method("TouchProxy", [](BroadPhase& phase, int id) { phase.TouchProxy(phase.checked(id)); })
        .method("GetProxyCount", &b2BroadPhase::GetProxyCount)
        .method("GetTreeQuality", &b2BroadPhase::GetTreeQuality)
        .method("GetTreeBalance", &b2BroadPhase::GetTreeBalance)
        .method("GetTreeHeight", &b2BroadPhase::GetTreeHeight);
    record<b2Pair>(module, "b2Pair").field("proxyIdA", &b2Pair::proxyIdA).field("proxyIdB", &b2Pair::proxyIdB);
    // The braces turn the engine's enumerator into a plain int, the type that proxy ids have.
    module.constant("e_nullProxy", int{b2BroadPhase::e_nullProxy});

    // The height, balance and area methods cope with an empty tree themselves, so just two methods
    // need `unlessEmpty`.
    tree<DynamicTree>(module, "b2DynamicTree")
        .method("Validate", unlessEmpty(&b2DynamicTree::Validate))
        .method("GetHeight", &b2DynamicTree::GetHeight)
        .method("GetMaxBalance", &b2DynamicTree::GetMaxBalance)
        .method("GetAreaRatio", &b2DynamicTree::GetAreaRatio)
        .method("RebuildBottomUp", unlessEmpty(&b2DynamicTree::RebuildBottomUp))
        .method("ShiftOrigin", &b2DynamicTree::ShiftOrigin);
    // `parent` and `next` are two names for one field, so writing either changes both.
    record<TreeNode>(module, "b2TreeNode")
        .field("aabb", &TreeNode::aabb)
        .field("userData", &TreeNode::userData)
        .field("parent", &TreeNode::parent)
        .field("child1", &TreeNode::child1)
        .field("child2", &TreeNode::child2)
        .field("height", &TreeNode::height)
        .field("next", &TreeNode::parent);
}

} // namespace

void bindProxies(lua::Table& module) {
    bindDistance(module);
    bindTimeOfImpact(module);
    bindTrees(module);
}

} // namespace vosa::physics
