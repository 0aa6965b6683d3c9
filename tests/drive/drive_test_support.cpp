#include "drive_test_support.h"

#include <mutex>

namespace drivetest {

void ensureDriveTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        testsupport::registerCoreTypesOnce();
        platform::registerPhysicsTypes(r);
        platform::registerDriveTypes(r);
    });
}

platform::VehicleTuning* vehicleTuning(const std::string& path) {
    static platform::ContentFiles files(CC_CONTENT_DIR);
    return platform::loadVehicleTuning(files, path);
}

}  // namespace drivetest
