/*
 * Registers with Lua the bodies and fixtures of the physics engine, the definitions they are made
 * from, and the edges that lead from a body to its joints and contacts. The edges and shapes given
 * to scripts keep handles, not engine pointers, and ask them for the object on each use. A fixture
 * may have a twin, a second engine fixture that its World has noted, and some setters write to
 * both. Changes to a body's fixtures, type, activity or mass go through World instead of straight
 * to the engine's method.
 */
#include "physics/binding.h"
#include "physics/dump.h"

namespace vosa::physics {
namespace {

// Runs the change on the fixture and then, if its World has noted one, on the twin. The twin's own
// notes are not followed, so `change` runs at most twice, even where two fixtures are noted as
// each other's twin.
void onBothSides(b2Fixture& fixture, const auto& change) {
    change(fixture);
    if (b2Fixture* twin = World::of(fixture).notes(fixture).twin)
        change(*twin);
}

// A setter that reaches the fixture's twin too.
template <class Argument, class Value>
auto bothSides(void (b2Fixture::*setter)(Value)) {
    // The script's value is read as `Argument` and becomes the setter's own `Value` only at the
    // call: SetFriction reads a NonNegative and passes on a float. That is why the binding names
    // the first type and leaves the second to be deduced.
    return [setter](b2Fixture& fixture, const Argument& value) {
        onBothSides(fixture, [&](b2Fixture& side) { (side.*setter)(value); });
    };
}

// The shape inside a fixture, for as long as that lasts.
class FixtureShape final : public Shape {
public:
    // Keeps the fixture's handle and not the address of its shape, which belongs to the engine's
    // fixture and goes with it.
    explicit FixtureShape(b2Fixture& fixture) : fixture_(World::of(fixture).handle(fixture)) {}

    b2Shape& engine() override { return *fixture_->get().GetShape(); }

    // The engine clones the shape into each fixture that it creates, so a twin has a shape of its
    // own, and a radius written to one side alone would leave the two with different outlines.
    void setRadius(float radius) override {
        onBothSides(fixture_->get(), [radius](b2Fixture& side) { side.GetShape()->m_radius = radius; });
    }

private:
    std::shared_ptr<Handle<b2Fixture>> fixture_;
};

// These overloads, with those of isListed, hide the difference between joints and contacts, so
// that ListEdge needs only one walk and one search.
b2Joint* objectOf(const b2JointEdge& edge) {
    return edge.joint;
}

b2Contact* objectOf(const b2ContactEdge& edge) {
    return edge.contact;
}

bool isListed(const b2JointEdge&) {
    return true;
}

// A contact can be one that scripts are not to see, whereas each joint is listed.
bool isListed(const b2ContactEdge& edge) {
    return isShown(*edge.contact);
}

// A place in a body's list of joints or of contacts. It is looked up on each use, since the list may have changed.
template <class EngineEdge, class Object>
class ListEdge {
public:
    using Direction = EngineEdge* EngineEdge::*;

    static std::optional<ListEdge> first(b2Body& body) { return from(body, head(body), &EngineEdge::next); }

    b2Body* other() const { return find().other; }
    // Comes from the handle and not from `find`, which calls this to learn what to look for.
    Object* object() const { return &object_->get(); }
    // Walks back with the same filter as `next`, so both directions pass over the same hidden
    // contacts.
    std::optional<ListEdge> prev() const { return from(body_->get(), find().prev, &EngineEdge::prev); }
    std::optional<ListEdge> next() const { return from(body_->get(), find().next, &EngineEdge::next); }

private:
    // Remembers the body and the joint or contact, never the edge's address. The pair is enough to
    // find the edge again, as a joint or contact has one edge in the list of each of its two
    // bodies.
    ListEdge(b2Body& body, Object& object)
        : body_(World::of(body).handle(body)), object_(World::of(body).handle(object)) {}

    static EngineEdge* head(b2Body& body) {
        if constexpr (std::is_same_v<Object, b2Joint>)
            return body.GetJointList();
        else
            return body.GetContactList();
    }

    // Starts at `edge` itself and steps in the given direction until an edge may be listed; past
    // the end it gives an empty optional. With contacts A, B and C of which B is hidden, `next` on
    // A starts at B, skips it and gives C, and `prev` on C gives A.
    static std::optional<ListEdge> from(b2Body& body, EngineEdge* edge, Direction direction) {
        while (edge && !isListed(*edge))
            edge = edge->*direction;
        return edge ? std::optional(ListEdge(body, *objectOf(*edge))) : std::nullopt;
    }

    // Searches from the head on each call, so a step costs time in proportion to the length of the
    // list. The loop has no test for the list's end: it relies on the object still being listed on
    // this body. The handle is therefore asked for the object before the walk begins.
    const EngineEdge& find() const {
        const Object* wanted = object();
        const EngineEdge* edge = head(body_->get());
        while (objectOf(*edge) != wanted)
            edge = edge->next;
        return *edge;
    }

    std::shared_ptr<Handle<b2Body>> body_;
    std::shared_ptr<Handle<Object>> object_;
};

using JointEdge = ListEdge<b2JointEdge, b2Joint>;
using ContactEdge = ListEdge<b2ContactEdge, b2Contact>;

// The two edge classes differ for scripts only in the name of one property, "joint" or "contact",
// which `objectName` gives.
template <class T>
void bindListEdge(lua_State* state, const char* name, const char* objectName) {
    lua::Class<T>(state, name)
        .property("other", &T::other)
        .property(objectName, &T::object)
        .property("prev", &T::prev)
        .property("next", &T::next);
}

// Chooses the overload by the number of values on the stack, where the body itself is the first.
// So 2 means a body and a definition, and 3 means a body, a shape and a density; any other count
// throws.
int createFixture(lua_State* state) {
    const auto fromDef = [](b2Body& body, const FixtureDef& def) { return World::of(body).createFixture(body, def); };
    const auto fromShape = [](b2Body& body, const std::shared_ptr<Shape>& shape, float density) {
        // The short form goes through the same World::createFixture as the full one. Friction,
        // filter and the rest keep the defaults of FixtureDef.
        FixtureDef def;
        def.heldShape = shape;
        def.density = density;
        return World::of(body).createFixture(body, def);
    };
    switch (lua_gettop(state)) {
    case 2: return lua::call(state, fromDef);
    case 3: return lua::call(state, fromShape);
    default: throw wrongCount(state, "b2Body_CreateFixture: Invalid number of parameters: ");
    }
}

// Some script names differ from the members behind them: "active" is `enabled`, "userData" is
// `data` and a fixture's "shape" is `heldShape`. Scripts see the first of each pair, so a member
// can be renamed here but its string cannot.
void bindDefinitions(lua::Table& module) {
    owned<BodyDef>(module, "b2BodyDef")
        .field("type", &BodyDef::type)
        .field("position", &BodyDef::position)
        .field("angle", &BodyDef::angle)
        .field("linearVelocity", &BodyDef::linearVelocity)
        .field("angularVelocity", &BodyDef::angularVelocity)
        .field("linearDamping", &BodyDef::linearDamping)
        .field("angularDamping", &BodyDef::angularDamping)
        .field("allowSleep", &BodyDef::allowSleep)
        .field("awake", &BodyDef::awake)
        .field("fixedRotation", &BodyDef::fixedRotation)
        .field("bullet", &BodyDef::bullet)
        .field("active", &BodyDef::enabled)
        .field("userData", &BodyDef::data)
        .field("gravityScale", &BodyDef::gravityScale);
    owned<b2Filter>(module, "b2Filter")
        .field("categoryBits", &b2Filter::categoryBits)
        .field("maskBits", &b2Filter::maskBits)
        .field("groupIndex", &b2Filter::groupIndex);
    owned<FixtureDef>(module, "b2FixtureDef")
        .field("shape", &FixtureDef::heldShape)
        .field("userData", &FixtureDef::data)
        .field("friction", &FixtureDef::friction)
        .field("restitution", &FixtureDef::restitution)
        .field("density", &FixtureDef::density)
        .field("isSensor", &FixtureDef::isSensor)
        .field("filter", &FixtureDef::filter);
    module.constant("b2_staticBody", b2_staticBody)
        .constant("b2_kinematicBody", b2_kinematicBody)
        .constant("b2_dynamicBody", b2_dynamicBody);
}

void bindBody(lua::Table& module) {
    // Gives back its first argument unchanged and drops the others. Called with three values it
    // cuts the stack to 1 and returns that one; called with none it returns nothing.
    module.function("b2Body", [](lua_State* state) {
        lua_settop(state, b2Min(lua_gettop(state), 1));
        return lua_gettop(state);
    });
    // Before binding an engine method directly, see whether World has one for the same change, as
    // it has for SetType, SetActive, SetMassData, ResetMassData and SetFixedRotation.
    // GetFixtureList goes through firstShown and GetContactList through ListEdge, so a script does
    // not get the engine's raw list heads.
    lua::Class<Handle<b2Body>, Sound>(module.state(), "b2Body")
        .method("CreateFixture", createFixture)
        .method("DestroyFixture",
                [](b2Body& body, b2Fixture& fixture) { World::of(body).destroyFixture(body, fixture); })
        .method("SetTransform", &b2Body::SetTransform)
        .method("GetTransform", &b2Body::GetTransform)
        .method("GetPosition", &b2Body::GetPosition)
        .method("GetAngle", &b2Body::GetAngle)
        .method("GetWorldCenter", &b2Body::GetWorldCenter)
        .method("GetLocalCenter", &b2Body::GetLocalCenter)
        .method("SetLinearVelocity", &b2Body::SetLinearVelocity)
        .method("GetLinearVelocity", &b2Body::GetLinearVelocity)
        .method("SetAngularVelocity", &b2Body::SetAngularVelocity)
        .method("GetAngularVelocity", &b2Body::GetAngularVelocity)
        .method("ApplyForce", &b2Body::ApplyForce)
        .method("ApplyForceToCenter", &b2Body::ApplyForceToCenter)
        .method("ApplyTorque", &b2Body::ApplyTorque)
        .method("ApplyLinearImpulse", &b2Body::ApplyLinearImpulse)
        .method("ApplyAngularImpulse", &b2Body::ApplyAngularImpulse)
        .method("GetMass", &b2Body::GetMass)
        .method("GetInertia", &b2Body::GetInertia)
        .method("SetMassData", World::setMassData)
        .method("ResetMassData", World::resetMassData)
        .method("GetWorldPoint", &b2Body::GetWorldPoint)
        .method("GetWorldVector", &b2Body::GetWorldVector)
        .method("GetLocalPoint", &b2Body::GetLocalPoint)
        .method("GetLocalVector", &b2Body::GetLocalVector)
        .method("GetLinearVelocityFromWorldPoint", &b2Body::GetLinearVelocityFromWorldPoint)
        .method("GetLinearVelocityFromLocalPoint", &b2Body::GetLinearVelocityFromLocalPoint)
        .method("GetLinearDamping", &b2Body::GetLinearDamping)
        .method("SetLinearDamping", nonNegative(&b2Body::SetLinearDamping))
        .method("GetAngularDamping", &b2Body::GetAngularDamping)
        .method("SetAngularDamping", nonNegative(&b2Body::SetAngularDamping))
        .method("GetGravityScale", &b2Body::GetGravityScale)
        .method("SetGravityScale", &b2Body::SetGravityScale)
        .method("SetType", [](b2Body& body, b2BodyType type) { World::of(body).setType(body, type); })
        .method("GetType", &b2Body::GetType)
        .method("SetBullet", &b2Body::SetBullet)
        .method("IsBullet", &b2Body::IsBullet)
        .method("SetSleepingAllowed", &b2Body::SetSleepingAllowed)
        .method("IsSleepingAllowed", &b2Body::IsSleepingAllowed)
        .method("SetAwake", &b2Body::SetAwake)
        .method("IsAwake", &b2Body::IsAwake)
        .method("SetActive", [](b2Body& body, bool active) { World::of(body).setActive(body, active); })
        .method("IsActive", &b2Body::IsEnabled)
        .method("SetFixedRotation", World::setFixedRotation)
        .method("IsFixedRotation", &b2Body::IsFixedRotation)
        .method("GetFixtureList", [](b2Body& body) { return firstShown(body.GetFixtureList()); })
        .method("GetJointList", JointEdge::first)
        .method("GetContactList", ContactEdge::first)
        .method("GetNext", [](b2Body& body) { return body.GetNext(); })
        .method("GetWorld", [](b2Body& body) { return World::of(body).shared_from_this(); })
        .method("SetUserData", setUserData<b2Body>)
        .method("Dump", dumpBody);
    bindListEdge<JointEdge>(module.state(), "b2JointEdge", "joint");
    bindListEdge<ContactEdge>(module.state(), "b2ContactEdge", "contact");
}

// The ray is in world coordinates, so the transform of the fixture's body is passed along to place
// the shape. The child index is checked against the shape's count first, since the shape may have
// several children, as a chain has one for each of its segments.
bool rayCastFixture(b2Fixture& fixture, b2RayCastOutput& output, const b2RayCastInput& ray, int child) {
    checkIndex(child, fixture.GetShape()->GetChildCount());
    return rayCast(*fixture.GetShape(), output, ray, fixture.GetBody()->GetTransform(), child);
}

b2AABB fixtureBox(b2Fixture& fixture, int child) {
    // The engine keeps a fixture's boxes in its broad phase and removes them when the body is
    // disabled. This test must come before GetAABB, because the child index can be right for the
    // shape while there is no box to read.
    require(fixture.GetBody()->IsEnabled(), "the fixture of an inactive body has no box");
    checkIndex(child, fixture.GetShape()->GetChildCount());
    return fixture.GetAABB(child);
}

void bindFixture(lua::Table& module) {
    // Each call makes a new FixtureShape, so two calls give two objects for one engine shape. The
    // return type is written out so that the script receives a plain Shape.
    const auto shape = [](b2Fixture& fixture) -> std::shared_ptr<Shape> {
        return std::make_shared<FixtureShape>(fixture);
    };
    // Filter, friction and restitution are written to both sides, and Refilter runs on both.
    // SetDensity reaches only the fixture itself, and SetSensor is left to World. The getters read
    // the fixture alone, so a setting that the twin must share has to be written through
    // `bothSides` or `onBothSides`.
    unconstructible<Handle<b2Fixture>>(module, "b2Fixture")
        .method("GetType", &b2Fixture::GetType)
        .method("GetShape", shape)
        .method("SetSensor", [](b2Fixture& fixture, bool sensor) { World::of(fixture).setSensor(fixture, sensor); })
        .method("IsSensor", &b2Fixture::IsSensor)
        .method("SetFilterData", bothSides<b2Filter>(&b2Fixture::SetFilterData))
        .method("GetFilterData", &b2Fixture::GetFilterData)
        .method("Refilter", [](b2Fixture& fixture) { onBothSides(fixture, std::mem_fn(&b2Fixture::Refilter)); })
        .method("GetBody", [](b2Fixture& fixture) { return fixture.GetBody(); })
        .method("GetNext", [](b2Fixture& fixture) { return firstShown(fixture.GetNext()); })
        .method("GetUserData", getUserData<b2Fixture>)
        .method("SetUserData", setUserData<b2Fixture>)
        .method("TestPoint", &b2Fixture::TestPoint)
        .method("RayCast", rayCastFixture)
        .method("GetMassData", &b2Fixture::GetMassData)
        .method("SetDensity", nonNegative(&b2Fixture::SetDensity))
        .method("GetDensity", &b2Fixture::GetDensity)
        .method("GetFriction", &b2Fixture::GetFriction)
        .method("SetFriction", bothSides<NonNegative>(&b2Fixture::SetFriction))
        .method("GetRestitution", &b2Fixture::GetRestitution)
        .method("SetRestitution", bothSides<float>(&b2Fixture::SetRestitution))
        .method("GetAABB", fixtureBox)
        .method("Dump", dumpFixture);
}

} // namespace

void bindBodies(lua::Table& module) {
    bindDefinitions(module);
    bindBody(module);
    bindFixture(module);
}

} // namespace vosa::physics
