/*
 * Registers the core, physics and drive types and loads vehicle tunings through one ContentFiles,
 * built on first use and then shared.
 */
#include "drive_test_support.h"

namespace drivetest {

void ensureDriveTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerPhysicsTypes(r);
    platform::registerDriveTypes(r);
}

platform::VehicleTuning* vehicleTuning(const std::string& path) {
    static platform::ContentFiles files(CC_CONTENT_DIR);
    return platform::loadVehicleTuning(files, path);
}

}  // namespace drivetest
