#pragma once

#include "physics/definitions.h"
#include "physics/module.h"

#include <unordered_map>

namespace vosa::physics {

// The engine's world, with what scripts need beside it: handles that learn of their object's end, user data, springs
// by frequency, and the hidden twins of one-sided shapes. Whatever makes or ends an object, or changes a mass, goes
// through the lower-case methods here.
class World final : public b2World, public std::enable_shared_from_this<World> {
public:
    // A hidden world carries a joint that a script made on its own. It hands out none of its objects.
    enum class Visibility { shown, hidden };

    template <class T>
    struct Notes {
        std::weak_ptr<Handle<T>> handle;
        lua::Value data;
    };
    struct FixtureNotes : Notes<b2Fixture> {
        b2Fixture* twin = nullptr;
    };
    struct JointNotes : Notes<b2Joint> {
        b2JointType type = e_unknownJoint;
        Spring spring;
    };

    World(const b2Vec2& gravity, Log log, Visibility visibility = Visibility::shown);

    static World& of(b2Body& body) { return static_cast<World&>(*body.GetWorld()); }
    static World& of(b2Fixture& fixture) { return of(*fixture.GetBody()); }
    static World& of(b2Joint& joint) { return of(*joint.GetBodyA()); }
    static World& of(b2Contact& contact) { return of(*contact.GetFixtureA()); }

    bool isHidden() const { return visibility_ == Visibility::hidden; }
    const Log& log() const { return log_; }

    Notes<b2Body>& notes(b2Body& body) { return bodies_.at(&body); }
    FixtureNotes& notes(b2Fixture& fixture) { return fixtures_.at(&fixture); }
    JointNotes& notes(b2Joint& joint) { return joints_.at(&joint); }
    Notes<b2Contact>& notes(b2Contact& contact);

    template <class T>
    std::shared_ptr<Handle<T>> handle(T& object) {
        auto& known = notes(object).handle;
        auto handle = known.lock();
        if (!handle)
            known = handle = std::make_shared<Handle<T>>(shared_from_this(), &object);
        return handle;
    }

    b2Body* createBody(const BodyDef& def);
    void destroyBody(b2Body& body);
    void setType(b2Body& body, b2BodyType type);
    void setActive(b2Body& body, bool active);
    static void setFixedRotation(b2Body& body, bool fixed);
    static void setMassData(b2Body& body, const b2MassData& mass);
    static void resetMassData(b2Body& body);

    b2Fixture* createFixture(b2Body& body, const FixtureDef& def);
    void destroyFixture(b2Body& body, b2Fixture& fixture);
    void setSensor(b2Fixture& fixture, bool sensor);

    b2Joint* createJoint(JointDef& def);
    void destroyJoint(b2Joint& joint);
    void setSpring(b2Joint& joint, Spring spring);
    void setLength(b2DistanceJoint& joint, float length);

    void step(float seconds, int velocityIterations, int positionIterations);

    int proxyCount();
    int contactCount();

private:
    // Tells a contact from another that the engine has put at the same address.
    struct ContactKey {
        explicit ContactKey(const b2Contact& contact);
        bool operator==(const ContactKey&) const = default;

        const b2Fixture* fixtureA;
        const b2Fixture* fixtureB;
        int childA;
        int childB;
    };
    struct ContactNotes : Notes<b2Contact> {
        ContactKey key;
    };

    void checkOwn(const World& owner) const;
    b2Body* heldBody(const std::shared_ptr<Handle<b2Body>>& handle) const;
    std::vector<b2GearJoint*> gears();
    void forgetEndedContacts();

    Log log_;
    Visibility visibility_;
    bool subStepped_ = false; // The last step may be unfinished.
    std::unordered_map<b2Body*, Notes<b2Body>> bodies_;
    std::unordered_map<b2Fixture*, FixtureNotes> fixtures_;
    std::unordered_map<b2Joint*, JointNotes> joints_;
    std::unordered_map<b2Contact*, ContactNotes> contacts_;
};

// A twin stands for its front fixture, and its children run the other way.
bool isTwin(b2Fixture& fixture);
b2Fixture* frontOf(b2Fixture& fixture);
int frontChildIndex(b2Fixture& fixture, int childIndex);

// The first of an engine's list, from this one on, that scripts see. A twin's contact is seen only while it touches.
b2Fixture* firstShown(b2Fixture* fixture);
b2Contact* firstShown(b2Contact* contact);
bool isShown(b2Contact& contact);

} // namespace vosa::physics
