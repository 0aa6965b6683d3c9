/*
 * Holds the single journal that all listeners append to, and registers the types that the fixtures
 * need before they create components.
 */
#include "physics_test_support.h"

#include "platform/core/type_registry.h"
#include "platform/physics/physics_types.h"

namespace physicstest {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void Listener::describe(platform::TypeBuilder<Listener>& t) {
    t.field("label", &Listener::label)
        .field("enters", &Listener::enters)
        .field("stays", &Listener::stays)
        .field("exits", &Listener::exits)
        .field("collisions", &Listener::collisions);
}

void ensureTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerPhysicsTypes(r);
    // Each fixture's SetUp comes through here, so Listener is registered only when beginModule
    // returns true.
    if (r.beginModule("physicstest")) r.component<Listener>("Listener");
}

}  // namespace physicstest
