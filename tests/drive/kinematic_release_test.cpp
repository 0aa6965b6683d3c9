// A vehicle let go from a kinematic hold (a station holds the truck on its marker) answers its
// controls however long it then stands still.

#include <gtest/gtest.h>

#include "drive_test_support.h"
#include "platform/physics/rigidbody.h"

namespace drivetest {
namespace {

using platform::VehicleController;

class KinematicReleaseTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        flatGround();
    }
};

TEST_F(KinematicReleaseTest, ReleasedAndLeftStandingItStillDrivesOff) {
    VehicleController* v = truck();
    seconds(1);
    v->rigidbody()->isKinematic = true;
    seconds(2);
    v->rigidbody()->isKinematic = false;
    // Longer than a body takes to fall asleep at rest.
    seconds(4);
    const float z = v->transform().position().z;
    v->SetInput(1, 0, 0, 0);
    seconds(2);
    EXPECT_GT(v->speedKmh(), 5.0f);
    EXPECT_GT(v->transform().position().z, z + 2);
    EXPECT_FALSE(v->rigidbody()->isSleeping());
}

}  // namespace
}  // namespace drivetest
