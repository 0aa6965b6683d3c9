/*
 * Registers the recorder under names, so that "Bump" can be invoked by name; the beginModule check
 * keeps repeated calls from registering it twice.
 */
#include "core_test_support.h"

namespace coretest {

void Recorder::describe(platform::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("counter", &Recorder::counter)
        .field("buddy", &Recorder::buddy)
        .op("Bump", &Recorder::Bump);
}

void ensureCoreTestTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    if (r.beginModule("coretest")) r.component<Recorder>("Recorder");
}

}  // namespace coretest
