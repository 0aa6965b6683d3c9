#include "core_test_support.h"

#include <mutex>

namespace coretest {

void ensureCoreTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        testsupport::registerCoreTypesOnce();
        if (!r.find("Recorder"))
            r.component<Recorder>("Recorder")
                .field("label", &Recorder::label)
                .field("counter", &Recorder::counter)
                .field("buddy", &Recorder::buddy)
                .op("Bump", &Recorder::Bump);
    });
}

}  // namespace coretest
