#pragma once
// Shared by the physics tests: the world fixture with a physics world, a listener component that
// records every trigger and collision hook it gets, and builders for bodies and colliders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_fixture.h"

namespace physicstest {

// Every hook a Listener gets, as "label:enter:OtherObject" (exit, stay, collide), in order.
std::vector<std::string>& journal();

class Listener : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Listener>& t);

    std::string label = "?";
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    platform::Collision lastCollision;

    void onTriggerEnter(platform::Collider& other) override { ++enters, note("enter", other); }
    void onTriggerStay(platform::Collider& other) override { ++stays, note("stay", other); }
    void onTriggerExit(platform::Collider& other) override { ++exits, note("exit", other); }
    void onCollisionEnter(const platform::Collision& c) override {
        ++collisions;
        lastCollision = c;
        note("collide", *c.collider);
    }

private:
    void note(const char* what, platform::Collider& other) {
        journal().push_back(label + ":" + what + ":" + other.gameObject().name());
    }
};

using testsupport::LogCapture;

// Registers the core, physics and test types once per test program.
void ensureTypes();

class PhysicsTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureTypes();
        journal().clear();
        physics = std::make_unique<platform::PhysicsWorld>(*world);
    }

    // Frames of exactly one physics step each.
    void steps(int n = 1) {
        for (int k = 0; k < n; ++k) world->runFrame(platform::Clock::kPhysicsStep);
    }

    platform::GameObject* object(const std::string& name, platform::Vec3 position,
                                 platform::GameObject* parent = nullptr) {
        platform::GameObject* o =
            parent ? world->createDetached(name, &parent->transform()) : world->createObject(name);
        if (parent) o->transform().setLocalPosition(position);
        else o->transform().setPosition(position);
        return o;
    }
    platform::BoxCollider* addBox(platform::GameObject* o, platform::Vec3 size, bool trigger = false) {
        auto* c = o->addComponent<platform::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // A static box (a floor, a wall) or a static trigger volume.
    platform::GameObject* staticBox(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                                    bool trigger = false) {
        platform::GameObject* o = object(name, position);
        addBox(o, size, trigger);
        return o;
    }
    // A dynamic (or kinematic) box body.
    platform::GameObject* bodyBox(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                                  bool kinematic = false, bool gravity = true) {
        platform::GameObject* o = object(name, position);
        auto* rb = o->addComponent<platform::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        addBox(o, size);
        return o;
    }
    Listener* listen(platform::GameObject* o, const std::string& label) {
        auto* l = o->addComponent<Listener>();
        l->label = label;
        return l;
    }
    static platform::Rigidbody* rb(platform::GameObject* o) { return o->getComponent<platform::Rigidbody>(); }

    std::unique_ptr<platform::PhysicsWorld> physics;
};

}  // namespace physicstest
