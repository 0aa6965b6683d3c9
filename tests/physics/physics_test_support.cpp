#include "physics_test_support.h"

#include <mutex>

#include "platform/core/type_registry.h"
#include "platform/physics/physics_types.h"

namespace physicstest {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void ensureTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        testsupport::registerCoreTypesOnce();
        platform::registerPhysicsTypes(r);
        if (!r.find("Listener"))
            r.component<Listener>("Listener")
                .field("label", &Listener::label)
                .field("enters", &Listener::enters)
                .field("stays", &Listener::stays)
                .field("exits", &Listener::exits)
                .field("collisions", &Listener::collisions);
    });
}

}  // namespace physicstest
