/*
 * Wraps the engine's world so that scripts can create, change and destroy its objects within the
 * engine's rules. Methods that change an object mostly check first, then call the engine, then
 * restore what it upset: ensureMass gives a dynamic body a mass, and forgetEndedContacts ends the
 * handles of contacts that are gone. Notes, found by an object's address, hold the script's data,
 * its handle, a fixture's twin and a joint's own type and spring. The counts and the functions at
 * the end hide the twins from scripts.
 */
#include "physics/world.h"

#include "base/scope_exit.h"
#include "physics/checks.h"

namespace vosa::physics {
namespace {

// The engine subtracts to get a body's inertia about its centre. Below this share, rounding may leave nothing.
constexpr float kLeastCentralInertia = 1e-6F;

// The inertia is about the body's origin, and the part due to the distance of the centre is taken
// off. With a mass of 1, an inertia of 0.5 about the centre and a distance of 1000, the share left
// is 0.5 in 1000000.5, which is refused; at 100 it passes. An inertia of zero has nothing to lose.
void checkInertia(const b2MassData& mass) {
    Sound::check(mass.center);
    require(b2IsValid(mass.mass) && b2IsValid(mass.I), "the mass is not finite");
    const float central = mass.I - mass.mass * mass.center.LengthSquared();
    require(mass.I <= 0 || central > kLeastCentralInertia * mass.I, "the inertia is too small for its centre of mass");
}

void checkInertia(const b2Shape& shape, float density) {
    // The engine passes over fixtures without density when it adds up the mass.
    if (density == 0)
        return;
    b2MassData mass;
    shape.ComputeMass(&mass, density);
    checkInertia(mass);
}

// For all that makes the engine add up a body's mass again.
void checkFixtures(b2Body& body, b2BodyType type, const b2Fixture* leftOut = nullptr) {
    if (type != b2_dynamicBody)
        return;
    // Checking them one by one is enough: the inertia about the common centre is no less than the
    // sum of what each has about its own.
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture != leftOut)
            checkInertia(*fixture->GetShape(), fixture->GetDensity());
    }
}

// Without a mass, a dynamic body would not fall.
void ensureMass(b2Body& body) {
    // Without inertia, this mass does not make the body turn. The engine drops it when it adds up
    // the fixtures again, so callers run this after such a change.
    const b2MassData unit{.mass = 1, .center = b2Vec2_zero, .I = 0};
    if (body.GetType() == b2_dynamicBody && body.GetMass() <= 0)
        body.SetMassData(&unit);
}

// The setters belong to each joint class and not to b2Joint, hence Kind. The linear and angular
// conversions have the same signature, so one parameter type takes both.
template <class Kind>
void tune(b2Joint& joint, const Spring& spring, decltype(b2LinearStiffness) convert) {
    float stiffness = 0;
    float damping = 0;
    convert(stiffness, damping, spring.frequencyHz, spring.dampingRatio, joint.GetBodyA(), joint.GetBodyB());
    static_cast<Kind&>(joint).SetStiffness(stiffness);
    static_cast<Kind&>(joint).SetDamping(damping);
}

// Goes by the engine's type, so a rope joint is tuned as a distance joint. Kinds without a spring
// are left alone.
void tune(b2Joint& joint, const Spring& spring) {
    switch (joint.GetType()) {
    case e_distanceJoint: return tune<b2DistanceJoint>(joint, spring, b2LinearStiffness);
    case e_mouseJoint: return tune<b2MouseJoint>(joint, spring, b2LinearStiffness);
    case e_weldJoint: return tune<b2WeldJoint>(joint, spring, b2AngularStiffness);
    case e_wheelJoint: return tune<b2WheelJoint>(joint, spring, b2LinearStiffness);
    default: return;
    }
}

bool isSensing(const b2Contact& contact) {
    return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
}

// A contact whose fixture was a sensor until now touches without points, which the solver does not survive. The
// engine works the points out first only if one of the bodies is awake.
void wakeFormerSensors(b2World& world) {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        if (contact->IsTouching() && contact->GetManifold()->pointCount == 0 && !isSensing(*contact)) {
            contact->GetFixtureA()->GetBody()->SetAwake(true);
            contact->GetFixtureB()->GetBody()->SetAwake(true);
        }
    }
}

template <class T>
void end(const World::Notes<T>& notes) {
    // The notes do not keep the handle alive. If the script has dropped it, there is nobody to
    // tell.
    if (const auto handle = notes.handle.lock())
        handle->end();
}

template <class Map>
void forget(Map& notes, typename Map::key_type object) {
    // An object without notes, such as a twin, is passed over.
    if (const auto entry = notes.extract(object))
        end(entry.mapped());
}

} // namespace

World::World(const b2Vec2& gravity, Log log, Visibility visibility)
    : b2World(gravity), log_(std::move(log)), visibility_(visibility) {}

// The engine may put a new contact where an ended one was, so an address alone does not identify a
// contact. The fixtures and child indices tell the two apart.
World::ContactKey::ContactKey(const b2Contact& contact)
    : fixtureA(contact.GetFixtureA()), fixtureB(contact.GetFixtureB()), childA(contact.GetChildIndexA()),
      childB(contact.GetChildIndexB()) {}

World::Notes<b2Contact>& World::notes(b2Contact& contact) {
    return contacts_.try_emplace(&contact, ContactNotes{{}, ContactKey(contact)}).first->second;
}

b2Body* World::createBody(const BodyDef& def) {
    Sound::checkAll(def.position, def.linearVelocity, NonNegative(def.linearDamping), NonNegative(def.angularDamping));
    b2Body* body = CreateBody(&def);
    bodies_[body].data = def.data;
    // A new body has no fixtures yet, and so no mass.
    ensureMass(*body);
    return body;
}

void World::destroyBody(b2Body& body) {
    checkOwn(of(body));
    // Takes the head of the list anew each time, because destroying one joint can also destroy
    // gears further along. The engine would destroy the joints by itself, but without ending their
    // handles.
    while (const b2JointEdge* edge = body.GetJointList())
        destroyJoint(*edge->joint);
    // The notes must go while the fixtures can still be listed; DestroyBody frees them.
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext())
        forget(fixtures_, fixture);
    forget(bodies_, &body);
    DestroyBody(&body);
    forgetEndedContacts();
}

// The solver reaches a gear's four bodies only while its wheels are dynamic and what they stand on is active.
void World::setType(b2Body& body, b2BodyType type) {
    for (b2GearJoint* gear : gears())
        require(type == b2_dynamicBody || (gear->GetBodyA() != &body && gear->GetBodyB() != &body),
                "a body in a gear must stay dynamic");
    // The new type is passed in because the body still has its old one. The check has to come
    // first, as SetType adds up the mass.
    checkFixtures(body, type);
    body.SetType(type);
    ensureMass(body);
    forgetEndedContacts();
}

void World::setActive(b2Body& body, bool active) {
    for (b2GearJoint* gear : gears())
        require(active || (gear->GetJoint1()->GetBodyA() != &body && gear->GetJoint2()->GetBodyA() != &body),
                "a body that carries a gear must stay active");
    body.SetEnabled(active);
    forgetEndedContacts();
}

void World::setFixedRotation(b2Body& body, bool fixed) {
    // The engine adds up the mass again when the flag changes, which also discards a mass from
    // setMassData.
    checkFixtures(body, body.GetType());
    body.SetFixedRotation(fixed);
    ensureMass(body);
}

void World::setMassData(b2Body& body, const b2MassData& mass) {
    // The engine takes a mass of zero or less as 1, so the check does too. With a mass of 0, a
    // centre at (2, 0) and an inertia of 3, it finds 3 - 4 = -1 and refuses, where a mass of 0
    // would have passed.
    checkInertia({.mass = mass.mass <= 0 ? 1 : mass.mass, .center = mass.center, .I = mass.I});
    body.SetMassData(&mass);
}

void World::resetMassData(b2Body& body) {
    checkFixtures(body, body.GetType());
    body.ResetMassData();
    ensureMass(body);
}

b2Fixture* World::createFixture(b2Body& body, const FixtureDef& def) {
    require(def.heldShape != nullptr, "the definition has no shape");
    Sound::checkAll(NonNegative(def.density), NonNegative(def.friction));
    const Shape::Sides sides = def.heldShape->sides();
    // A fixture with density makes the engine add up the whole body again, so the fixtures already
    // there are checked as well. The back is an edge or a chain, which has no mass.
    if (body.GetType() == b2_dynamicBody && def.density > 0) {
        checkInertia(*sides.front, def.density);
        checkFixtures(body, b2_dynamicBody);
    }

    b2FixtureDef side = static_cast<const b2FixtureDef&>(def); // the engine's part alone
    side.shape = sides.front.get();
    b2Fixture* fixture = body.CreateFixture(&side);
    fixtures_[fixture].data = def.data;
    if (sides.back) {
        side.shape = sides.back.get();
        // A pointer that is not zero marks a twin and leads to its front. It is set only after the
        // front has been created, or the front would count as a twin itself.
        side.userData.pointer = reinterpret_cast<uintptr_t>(fixture);
        notes(*fixture).twin = body.CreateFixture(&side);
    }
    ensureMass(body);
    return fixture;
}

void World::destroyFixture(b2Body& body, b2Fixture& fixture) {
    require(fixture.GetBody() == &body, "the fixture belongs to another body");
    // The fixture that goes is left out, since the engine adds up only the rest.
    checkFixtures(body, body.GetType(), &fixture);
    // The twin goes first: the notes that name it are dropped next, and its user data points to
    // the front.
    if (b2Fixture* twin = notes(fixture).twin)
        body.DestroyFixture(twin);
    forget(fixtures_, &fixture);
    body.DestroyFixture(&fixture);
    ensureMass(body);
    forgetEndedContacts();
}

// A sub-step leaves impacts pending, which the engine would solve even for a sensor. They go with the body's contacts.
void World::setSensor(b2Fixture& fixture, bool sensor) {
    b2Body& body = *fixture.GetBody();
    if (subStepped_ && sensor && !fixture.IsSensor() && body.IsEnabled()) {
        // Switching the body off destroys its contacts, and switching it on lets the engine find
        // them afresh. It is active again at once, so the rule about gears in setActive does not
        // come into it.
        body.SetEnabled(false);
        body.SetEnabled(true);
        forgetEndedContacts();
    }
    fixture.SetSensor(sensor);
    if (b2Fixture* twin = notes(fixture).twin)
        twin->SetSensor(sensor);
}

b2Joint* World::createJoint(JointDef& def) {
    b2JointDef& engine = def.engine();
    // The bodies must be set before prepare, which relies on them.
    engine.bodyA = heldBody(def.heldA);
    engine.bodyB = heldBody(def.heldB);
    require(engine.bodyA != engine.bodyB, "a joint needs two different bodies");
    Sound::checkAll(NonNegative(def.frequencyHz), NonNegative(def.dampingRatio));
    def.prepare();

    const b2JointType type = engine.type;
    // The engine sees a distance joint only while the joint is made. The definition then gets its
    // rope type back, so it can be used again, and the notes keep the type as well.
    const ScopedValue engineType(engine.type, type == e_ropeJoint ? e_distanceJoint : type);
    b2Joint* joint = CreateJoint(&engine);
    joints_[joint] = {{.data = def.data}, type};
    setSpring(*joint, static_cast<const Spring&>(def));
    return joint;
}

// A gear cannot outlast the joints that it couples.
void World::destroyJoint(b2Joint& joint) {
    checkOwn(of(joint));
    // gears returns a list of its own, so destroying a gear does not disturb this loop. The gears
    // go before the joint they point to.
    for (b2GearJoint* gear : gears()) {
        if (gear->GetJoint1() == &joint || gear->GetJoint2() == &joint)
            destroyJoint(*gear);
    }
    forget(joints_, &joint);
    DestroyJoint(&joint);
}

void World::setSpring(b2Joint& joint, Spring spring) {
    notes(joint).spring = spring;
    if (notes(joint).type == e_distanceJoint) {
        auto& distance = static_cast<b2DistanceJoint&>(joint);
        // Sets the same length again, because whether there is a spring decides the limits around
        // it.
        setLength(distance, distance.GetLength());
    }
}

// A distance joint is slack between its least and greatest length, unless a spring pulls it.
void World::setLength(b2DistanceJoint& joint, float length) {
    const JointNotes& known = notes(joint);
    const bool sprung = known.spring.frequencyHz > 0;
    length = joint.SetLength(length);
    // The engine keeps the least length from passing the greatest, so the order matters. Going
    // from a rigid 5 to 2, a least length still at 5 would hold the greatest at 5. Lowering it
    // first lets the greatest become 2, and the least then follows unless the joint is sprung or a
    // rope.
    joint.SetMinLength(0);
    joint.SetMaxLength(sprung ? b2_maxFloat : length);
    if (!sprung && known.type != e_ropeJoint)
        joint.SetMinLength(length);
}

void World::step(float seconds, int velocityIterations, int positionIterations) {
    require(seconds >= 0 && velocityIterations >= 0 && positionIterations >= 0, "a number must not be negative");
    // A spring keeps its frequency when the masses on it change.
    for (auto& [joint, known] : joints_)
        tune(*joint, known.spring);
    // Must come before Step, which would otherwise hand such contacts to the solver.
    wakeFormerSensors(*this);
    Step(seconds, velocityIterations, positionIterations);
    // Impacts stay pending until a step of some length runs with continuous physics on and
    // sub-stepping off. A step of zero seconds changes nothing about that.
    if (seconds > 0)
        subStepped_ = GetSubStepping() || (subStepped_ && !GetContinuousPhysics());
    forgetEndedContacts();
}

int World::proxyCount() {
    int count = GetProxyCount();
    for (auto& [fixture, known] : fixtures_) {
        // A disabled body has no proxies to take off. A chain of 4 vertices has 3 children on each
        // side, so 6 proxies count as 3.
        if (known.twin && fixture->GetBody()->IsEnabled())
            count -= known.twin->GetShape()->GetChildCount();
    }
    return count;
}

int World::contactCount() {
    int count = 0;
    for (b2Contact* contact = GetContactList(); contact; contact = contact->GetNext())
        count += isShown(*contact);
    return count;
}

void World::checkOwn(const World& owner) const {
    require(&owner == this, "the object belongs to another world");
}

b2Body* World::heldBody(const std::shared_ptr<Handle<b2Body>>& handle) const {
    require(handle != nullptr, "a joint needs two different bodies");
    // get refuses a handle whose body has been destroyed, so the world is asked only of a living
    // one.
    checkOwn(of(handle->get()));
    return &handle->get();
}

std::vector<b2GearJoint*> World::gears() {
    std::vector<b2GearJoint*> gears;
    for (b2Joint* joint = GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() == e_gearJoint)
            gears.push_back(static_cast<b2GearJoint*>(joint));
    }
    return gears;
}

// The engine tells nobody when it drops a contact that was not touching.
void World::forgetEndedContacts() {
    // Starts from an empty map and moves back the notes of contacts that the engine still lists.
    // Whatever remains has ended. The walk stops as soon as nothing is left to place, so it costs
    // nothing when no contact has notes.
    auto ended = std::exchange(contacts_, {});
    for (b2Contact* contact = GetContactList(); contact && !ended.empty(); contact = contact->GetNext()) {
        const auto known = ended.find(contact);
        // The same address with another key is a new contact, so the old notes count as ended.
        if (known != ended.end() && known->second.key == ContactKey(*contact))
            contacts_.insert(ended.extract(known));
    }
    for (const auto& [contact, known] : ended)
        end(known);
}

bool isTwin(b2Fixture& fixture) {
    return fixture.GetUserData().pointer != 0;
}

b2Fixture* frontOf(b2Fixture& fixture) {
    // The engine keeps a fixture's user data as a whole number.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return isTwin(fixture) ? reinterpret_cast<b2Fixture*>(fixture.GetUserData().pointer) : &fixture;
}

int frontChildIndex(b2Fixture& fixture, int childIndex) {
    // The twin of a chain runs backwards: with 3 children, its child 0 is the front's child 2. An
    // edge has one child, which stays 0.
    return isTwin(fixture) ? fixture.GetShape()->GetChildCount() - 1 - childIndex : childIndex;
}

b2Fixture* firstShown(b2Fixture* fixture) {
    while (fixture && isTwin(*fixture))
        fixture = fixture->GetNext();
    return fixture;
}

b2Contact* firstShown(b2Contact* contact) {
    while (contact && !isShown(*contact))
        contact = contact->GetNext();
    return contact;
}

// Only the first fixture of a contact can be an edge or a chain. With a sensor, the front touches from both sides.
bool isShown(b2Contact& contact) {
    // A front's contact is shown even before it touches. If a twin's were too, one pair of
    // fixtures could appear twice.
    return !isTwin(*contact.GetFixtureA()) || (contact.IsTouching() && !isSensing(contact));
}

} // namespace vosa::physics
