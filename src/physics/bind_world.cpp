/*
 * Gives scripts the world, its contacts and its spatial queries. A query runs the engine with a
 * collector, which stores handles to what is reported, and the finished results then move into a
 * list that the script made beforehand and reads afterwards. Twin fixtures stay out of sight: the
 * collectors skip them or report their front, and contacts name the front as fixture A. Walks over
 * the contacts go through firstShown, both at the start and at each next step.
 */
#include "physics/binding.h"
#include "physics/dump.h"

namespace vosa::physics {
namespace {

// The lists collect what the engine reports, so that no script runs inside it.
template <class Entry>
struct ResultList {
    int size() const { return static_cast<int>(entries.size()); }

    // Positions start at 0, so the last one is size() - 1 and an empty list refuses every
    // position. The entry is returned as a copy and stays usable after the list is filled again.
    Entry at(int position) const {
        checkIndex(position, size());
        return entries[position];
    }

    std::vector<Entry> entries;
};

// One crossing of the ray. The fraction is the distance along it: from (0, 0) to (10, 0), a hit at
// x = 4 has 0.4. Hits are listed in the order in which the engine reports them, which need not be
// by distance, so a script that wants the nearest has to compare fractions.
struct RayHit {
    std::shared_ptr<Handle<b2Fixture>> fixture;
    b2Vec2 point;
    b2Vec2 normal;
    float fraction;
};

using QueryList = ResultList<std::shared_ptr<Handle<b2Fixture>>>;
using RayCastList = ResultList<RayHit>;

struct QueryCollector final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        // The engine reports once for each child whose box overlaps, so a chain can be in the list
        // several times.
        if (!isTwin(*fixture))
            list.entries.push_back(World::of(*fixture).handle(*fixture));
        // False would end the query at the first fixture.
        return true;
    }

    QueryList list;
};

struct RayCollector final : b2RayCastCallback {
    // The value that ReportFixture returns tells the engine how much of the ray still counts. 1
    // leaves it whole, so all hits are collected; returning the fraction would clip it to the
    // nearest hit, and 0 would stop it.
    static constexpr float kWholeRay = 1;

    // A ray hits a chain from either side, but an edge with neighbours only from its own.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // The twin of an edge is let through to catch rays from the other side, while the twin of
        // a chain would repeat a hit. The handle is that of the front in either case, so the
        // script gets the fixture that it knows.
        if (!isTwin(*fixture) || fixture->GetType() == b2Shape::e_edge)
            list.entries.push_back({World::of(*fixture).handle(*frontOf(*fixture)), point, normal, fraction});
        return kWholeRay;
    }

    RayCastList list;
};

// Holds no contacts of its own, just a share in the world: each property asks the world afresh,
// and the world lives on while a script keeps the manager.
struct ContactManager {
    std::shared_ptr<World> world;
};

void queryBox(World& world, QueryList& list, const b2AABB& box) {
    QueryCollector collector;
    world.QueryAABB(&collector, box);
    // The list is replaced and not extended: a list with three old entries and two new hits ends
    // with two.
    list = std::move(collector.list);
}

void castRay(World& world, RayCastList& list, const b2Vec2& from, const b2Vec2& to) {
    // Checking the two points one by one cannot show that they are equal, so they are checked
    // together as a ray. A ray from a point to itself is refused here, because the engine asserts
    // a length above zero.
    Sound::check(b2RayCastInput{.p1 = from, .p2 = to, .maxFraction = 1});
    RayCollector collector;
    world.RayCast(&collector, from, to);
    list = std::move(collector.list);
}

b2Contact* firstContact(World& world) {
    return firstShown(world.GetContactList());
}

void bindWorldClass(lua::Table& module, const Log& log) {
    // Scripts cannot make a listener or a drawer, and the engine's default filter stays in place.
    const auto setNoListener = [](World&, std::nullptr_t) {};
    // The function keeps the address of the log, so the log must outlive every script that can
    // make a world. The world must be made as a shared pointer, since GetContactManager calls
    // shared_from_this.
    module.function<Sound>("b2World",
                           [log = &log](const b2Vec2& gravity) { return std::make_shared<World>(gravity, *log); });
    // GetBodyList and GetJointList are wrapped in lambdas because the engine overloads them for
    // const, which makes their plain addresses ambiguous. The pointer they return goes out as its
    // handle, or as nil if it is null or hidden. Step reads both pass counts as Iterations, so
    // each is held to 0 to 1000.
    lua::Class<World, Sound>(module.state(), "b2World")
        .method("SetDestructionListener", setNoListener)
        .method("SetContactFilter", setNoListener)
        .method("SetContactListener", setNoListener)
        .method("SetDebugDraw", setNoListener)
        .method("CreateBody", &World::createBody)
        .method("DestroyBody", &World::destroyBody)
        .method("CreateJoint", &World::createJoint)
        .method("DestroyJoint", &World::destroyJoint)
        .method("Step", [](World& world, float seconds, Iterations velocity,
                           Iterations position) { world.step(seconds, velocity, position); })
        .method("ClearForces", &b2World::ClearForces)
        .method("DrawDebugData", &b2World::DebugDraw)
        .method("QueryAABB", queryBox)
        .method("RayCast", castRay)
        .method("GetBodyList", [](World& world) { return world.GetBodyList(); })
        .method("GetJointList", [](World& world) { return world.GetJointList(); })
        .method("GetContactList", firstContact)
        .method("SetAllowSleeping", &b2World::SetAllowSleeping)
        .method("GetAllowSleeping", &b2World::GetAllowSleeping)
        .method("SetWarmStarting", &b2World::SetWarmStarting)
        .method("GetWarmStarting", &b2World::GetWarmStarting)
        .method("SetContinuousPhysics", &b2World::SetContinuousPhysics)
        .method("GetContinuousPhysics", &b2World::GetContinuousPhysics)
        .method("SetSubStepping", &b2World::SetSubStepping)
        .method("GetSubStepping", &b2World::GetSubStepping)
        .method("SetAutoClearForces", &b2World::SetAutoClearForces)
        .method("GetAutoClearForces", &b2World::GetAutoClearForces)
        .method("GetProxyCount", &World::proxyCount)
        .method("GetBodyCount", &b2World::GetBodyCount)
        .method("GetJointCount", &b2World::GetJointCount)
        .method("GetContactCount", &World::contactCount)
        .method("GetTreeHeight", &b2World::GetTreeHeight)
        .method("GetTreeBalance", &b2World::GetTreeBalance)
        .method("GetTreeQuality", &b2World::GetTreeQuality)
        .method("SetGravity", &b2World::SetGravity)
        .method("GetGravity", &b2World::GetGravity)
        .method("IsLocked", &b2World::IsLocked)
        .method("ShiftOrigin", &b2World::ShiftOrigin)
        .method("GetContactManager", [](World& world) { return ContactManager{world.shared_from_this()}; })
        .method("GetProfile", &b2World::GetProfile)
        .method("Dump", dumpWorld);
}

// Neither class gets a constructor in the module. Scripts meet their objects through
// GetContactManager and GetProfile, which is why the state is enough here.
void bindInspection(lua_State* state) {
    lua::Class<ContactManager>(state, "b2ContactManager")
        .property("m_contactList", [](ContactManager& manager) { return firstContact(*manager.world); })
        .property("m_contactCount", [](ContactManager& manager) { return manager.world->contactCount(); });
    // The engine measures these times in milliseconds, for its latest step.
    lua::Class<b2Profile>(state, "b2Profile")
        .field("step", &b2Profile::step)
        .field("collide", &b2Profile::collide)
        .field("solve", &b2Profile::solve)
        .field("solveInit", &b2Profile::solveInit)
        .field("solveVelocity", &b2Profile::solveVelocity)
        .field("solvePosition", &b2Profile::solvePosition)
        .field("broadphase", &b2Profile::broadphase)
        .field("solveTOI", &b2Profile::solveTOI);
}

// The engine leaves all but the count unset in a manifold without points.
b2Manifold manifoldOf(b2Contact& contact) {
    // Both branches return a copy, so a script that edits the manifold does not touch the contact.
    return contact.GetManifold()->pointCount > 0 ? *contact.GetManifold() : zeroed<b2Manifold>();
}

void bindContact(lua::Table& module) {
    // The engine puts an edge or a chain first when it meets a circle or a polygon, so it is
    // fixture A that is mapped to its front. Its child index is mapped along with it, because an
    // index of the twin would not fit the fixture that the script sees.
    unconstructible<Handle<b2Contact>>(module, "b2Contact")
        .method("GetManifold", manifoldOf)
        .method("GetWorldManifold", &b2Contact::GetWorldManifold)
        .method("IsTouching", &b2Contact::IsTouching)
        .method("SetEnabled", &b2Contact::SetEnabled)
        .method("IsEnabled", &b2Contact::IsEnabled)
        .method("GetNext", [](b2Contact& contact) { return firstShown(contact.GetNext()); })
        .method("GetFixtureA", [](b2Contact& contact) { return frontOf(*contact.GetFixtureA()); })
        .method("GetChildIndexA",
                [](b2Contact& contact) { return frontChildIndex(*contact.GetFixtureA(), contact.GetChildIndexA()); })
        .method("GetFixtureB", [](b2Contact& contact) { return contact.GetFixtureB(); })
        .method("GetChildIndexB", &b2Contact::GetChildIndexB)
        .method("SetFriction", nonNegative(&b2Contact::SetFriction))
        .method("GetFriction", &b2Contact::GetFriction)
        .method("ResetFriction", &b2Contact::ResetFriction)
        .method("SetRestitution", &b2Contact::SetRestitution)
        .method("GetRestitution", &b2Contact::GetRestitution)
        .method("ResetRestitution", &b2Contact::ResetRestitution)
        .method("SetTangentSpeed", &b2Contact::SetTangentSpeed)
        .method("GetTangentSpeed", &b2Contact::GetTangentSpeed)
        .method("Evaluate", &b2Contact::Evaluate);
}

void bindLists(lua::Table& module) {
    // A script makes an empty list, passes it to QueryAABB or RayCast, and then reads positions 0
    // to getSize() - 1.
    owned<QueryList>(module, "QueryCallbackList")
        .method("getFixture", &QueryList::at)
        .method("getSize", &QueryList::size);
    owned<RayCastList>(module, "RayCastCallbackList")
        .method("getData", &RayCastList::at)
        .method("getSize", &RayCastList::size);
    lua::Class<RayHit>(module.state(), "RayCastData")
        .field("fixture", &RayHit::fixture)
        .field("point", &RayHit::point)
        .field("normal", &RayHit::normal)
        .field("fraction", &RayHit::fraction);
}

} // namespace

void bindWorld(lua::Table& module, const Log& log) {
    bindWorldClass(module, log);
    bindInspection(module.state());
    bindContact(module);
    bindLists(module);
}

} // namespace vosa::physics
