// Ray casts: nearest hit, distance, point and normal, layer masks, triggers, unlimited length,
// bodies' compound children, terrains and ignored objects.

#include <cmath>
#include <limits>
#include <string>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include "physics_test_support.h"
#include "platform/core/terrain_data.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Vec3;

// As a maximum distance this means no limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

class RaycastTest : public PhysicsTest {
protected:
    // Boxes are centred on their positions, so the faces met from the origin lie half a metre
    // nearer: Near at 4.5, Far at 9.5, Wall at 4999.5.
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +Z from the origin: a trigger, a box on layer 2, a box on layer 0, far away a wall.
        staticBox("Mist", {0, 0, 2}, {3, 3, 1}, true);
        staticBox("Near", {0, 0, 5}, {1, 1, 1})->setLayer(2);
        staticBox("Far", {0, 0, 10}, {1, 1, 1});
        // It reaches from y = -50 to 50, so a ray at y = 20 clears the small boxes and still meets
        // it.
        staticBox("Wall", {0, 0, 5000}, {100, 100, 1});
    }
    // A miss gives an empty string, so one comparison can check for a hit or for none.
    std::string hitName(Vec3 origin, Vec3 dir, float max = kInf, uint32_t mask = platform::kAllLayers) {
        const auto hit = physics->raycast(origin, dir, max, mask);
        return hit ? hit->collider->gameObject().name() : "";
    }
};

// The direction need not have unit length; distance is in metres along it, and is not looked at
// when hit is empty.
struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    const char* hit;  // "" for none
    float distance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RaycastCaseTest : public RaycastTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, FindsTheNearestSolidColliderInTheMask) {
    const RayCase& c = GetParam();
    const auto hit = physics->raycast(c.origin, c.direction, c.maxDistance, c.mask);
    // A case that expects a miss must return here, since the checks below dereference hit. The
    // message does so too, but it is built only when the expectation fails, and then there is a
    // hit.
    if (std::string(c.hit).empty()) {
        EXPECT_FALSE(hit) << c.name << " hit " << hit->collider->gameObject().name();
        return;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.name;
    // The tolerance is 1 mm up to 100 m and then grows with the distance, to about 5 cm at 4999.5
    // m and 0.9 m at 90004.5 m. The point is still held to 1 cm below, however long the ray.
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f * std::max(1.0f, c.distance / 100)) << c.name;
    const Vec3 expected = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR(distance(hit->point, expected), 0, 1e-2f) << c.name;
    // The normal must face back towards where the ray came from, so its dot product with the
    // direction is negative.
    EXPECT_LT(dot(hit->normal, c.direction), 0) << c.name;
    EXPECT_NEAR(hit->normal.magnitude(), 1, 1e-4f) << c.name;
}

// The lengths 4.4 and 4.6 bracket Near's face at 4.5. The direction of length 7 expects the same
// 4.5 as the unit one, so distances are metres and not multiples of the direction. A zero
// direction has to count as a miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCaseTest,
    testing::Values(
        RayCase{"the trigger is passed through", {0, 0, 0}, {0, 0, 1}, kInf, platform::kAllLayers, "Near", 4.5f},
        RayCase{"a direction of any length", {0, 0, 0}, {0, 0, 7}, kInf, platform::kAllLayers, "Near", 4.5f},
        RayCase{"the mask leaves out layer 2", {0, 0, 0}, {0, 0, 1}, kInf, ~(1u << 2), "Far", 9.5f},
        RayCase{"only layer 2", {0, 0, 0}, {0, 0, 1}, kInf, 1u << 2, "Near", 4.5f},
        RayCase{"no layer in the mask", {0, 0, 0}, {0, 0, 1}, kInf, 1u << 7, "", 0},
        RayCase{"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, platform::kAllLayers, "", 0},
        RayCase{"just long enough", {0, 0, 0}, {0, 0, 1}, 4.6f, platform::kAllLayers, "Near", 4.5f},
        RayCase{"unlimited reaches far", {0, 20, 0}, {0, 0, 1}, kInf, platform::kAllLayers, "Wall", 4999.5f},
        RayCase{"from behind", {0, 0, 20}, {0, 0, -1}, kInf, platform::kAllLayers, "Far", 9.5f},
        RayCase{"away from everything", {0, 0, 0}, {0, 0, -1}, kInf, platform::kAllLayers, "", 0},
        RayCase{"from outside the world, towards it", {0, 0, -90000}, {0, 0, 1}, kInf, platform::kAllLayers,
                "Near", 90004.5f},
        RayCase{"a zero direction", {0, 0, 0}, {0, 0, 0}, kInf, platform::kAllLayers, "", 0}),
    [](const testing::TestParamInfo<RayCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "too short" becomes
        // "too_short". The names must stay different from each other after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RaycastTest, HitsABodysChildColliderAndNamesTheBody) {
    GameObject* truck = object("Truck", {20, 0, 0});
    platform::Rigidbody* body = truck->addComponent<platform::Rigidbody>();
    body->isKinematic = true;
    GameObject* cab = object("Cab", {0, 0, 2}, truck);
    GameObject* tank = object("Tank", {0, 0, -2}, truck);
    addBox(cab, {2, 2, 2});
    addBox(tank, {2, 2, 2})->setEnabled(true);
    tank->setLayer(4);
    // The cab and the tank were created detached under the truck; attaching the truck brings both
    // into the scene before the rays are cast.
    world->attachToScene(truck);

    auto hit = physics->raycast({20, 10, 2}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cab->getComponent<platform::Collider>());
    EXPECT_EQ(hit->rigidbody, body);
    // The cab is 2 m high around y = 0, so its top is at 1, and the ray from y = 10 travels 9 m.
    EXPECT_NEAR(hit->distance, 9, 1e-3f);
    hit = physics->raycast({20, 10, -2}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Tank");
    // The tank's layer alone is masked out: the ray passes it.
    EXPECT_FALSE(physics->raycast({20, 10, -2}, {0, -1, 0}, kInf, ~(1u << 4)));
    // Ignoring the truck leaves out everything below it.
    EXPECT_FALSE(physics->raycast({20, 10, 2}, {0, -1, 0}, kInf, platform::kAllLayers, truck));
}

TEST_F(RaycastTest, EachShapeOfABodyIsNamedWhateverItsKind) {
    GameObject* cart = bodyBox("Cart", {-30, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = object("Ball", {0, 1.5f, 0}, cart);
    ball->addComponent<platform::SphereCollider>()->radius = 0.5f;
    GameObject* pole = object("Pole", {3, 0, 0}, cart);
    auto* capsule = pole->addComponent<platform::CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 4;
    // The cart is in the scene already, so each detached child is attached by itself.
    world->attachToScene(ball);
    world->attachToScene(pole);
    struct Probe {
        Vec3 from;
        const char* name;
        float y;
    };
    // The ball's top is at 1.5 + 0.5 = 2 and the pole's at half its height of 4, also 2. The last
    // ray is 0.5 m off the ball's axis in both x and z, about 0.71 m away and so beyond its 0.5 m
    // radius, and lands on the cart's own top at 0.5.
    for (const Probe& p : {Probe{{-30, 10, 0}, "Ball", 2}, Probe{{-27, 10, 0}, "Pole", 2}, Probe{{-29.5f, 10, 0.5f}, "Cart", 0.5f}}) {
        const auto hit = physics->raycast(p.from, Vec3::down());
        ASSERT_TRUE(hit) << p.name;
        EXPECT_EQ(hit->collider->gameObject().name(), p.name);
        EXPECT_EQ(hit->rigidbody, rb(cart)) << p.name;
        EXPECT_NEAR(hit->point.y, p.y, 2e-3f) << p.name;
    }
}

TEST_F(RaycastTest, ASphereGivesTheNormalAtThePointHit) {
    GameObject* ball = object("Ball", {0, 0, -20});
    ball->addComponent<platform::SphereCollider>()->radius = 2;
    const auto hit = physics->raycast({0, 1, -30}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // With radius 2 and height 1, the half chord is sqrt(4 - 1), about 1.73, so the ray enters at
    // z = -21.73. The normal is the offset from the centre divided by the radius: (0, 1, -1.73) /
    // 2.
    const float z = -20 - std::sqrt(3.0f);  // the sphere's surface at height 1
    EXPECT_NEAR(hit->point.z, z, 1e-2f);
    EXPECT_NEAR(hit->normal.x, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 0.5f, 1e-2f);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(3.0f) / 2, 1e-2f);
}

TEST_F(RaycastTest, RaysDownOntoATerrainMeetItsSurfaceHeight) {
    platform::TerrainData data(33, 17, {64, 32}, 10);
    data.generateNoise({7, 3, 0.05f, 0.5f});
    // The object's position is the terrain's corner, not its centre, so a terrain point (x, z)
    // lies at (x - 100, z + 200) in the world and its heights are lowered by 50.
    GameObject* ground = object("Ground", {-100, -50, 200});
    ground->addComponent<platform::TerrainCollider>()->terrainData = &data;
    // The grid has 2 m between samples, so (2, 2) falls exactly on one, while (63.5, 31.5) lies in
    // the last cell.
    for (Vec3 at : {Vec3{0.3f, 0, 0.2f}, Vec3{10.7f, 0, 5.1f}, Vec3{33.3f, 0, 17.9f}, Vec3{63.5f, 0, 31.5f},
                    Vec3{2.0f, 0, 2.0f}, Vec3{40.25f, 0, 9.75f}}) {
        const auto hit = physics->raycast({at.x - 100, 100, at.z + 200}, {0, -1, 0});
        ASSERT_TRUE(hit) << at.x << ", " << at.z;
        EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit->point.y, -50 + data.heightAt(at.x, at.z), 2e-3f) << at.x << ", " << at.z;
        const Vec3 n = data.normalAt(at.x, at.z);
        EXPECT_NEAR(dot(hit->normal, n), 1, 1e-3f) << at.x << ", " << at.z;
    }
    EXPECT_FALSE(physics->raycast({-101, 100, 200}, {0, -1, 0})) << "outside the grid";
}

TEST_F(RaycastTest, LongSlantingRaysMeetATerrainWhereTheyFirstDipBelowIt) {
    platform::TerrainData data(257, 257, {512, 512}, 30);
    data.generateNoise({11, 5, 0.004f, 0.5f});
    object("Ground", {-256, 0, -256})->addComponent<platform::TerrainCollider>()->terrainData = &data;
    // Takes a world position; the shift by 256 undoes the object's offset, which centres the
    // terrain on the origin.
    auto ground = [&](Vec3 p) { return data.heightAt(p.x + 256, p.z + 256); };
    int hits = 0;
    for (int k = 0; k < 24; ++k) {
        // The heading turns by 15 degrees a ray, making a full circle in 24, while the start moves
        // across the terrain and the slope cycles from 0.01 to 0.03. Each ray starts 2 m above the
        // ground.
        const float a = k * 0.2618f, x = -60.0f + 5 * k, z = 50.0f - 4 * k;
        const Vec3 from{x, ground({x, 0, z}) + 2, z};
        const Vec3 dir = Vec3{std::cos(a), -0.01f - 0.005f * (k % 5), std::sin(a)}.normalized();
        // Where the ray first passes below the surface, marched in 5 cm steps over the grid and
        // halved down.
        float found = -1;
        // Leaving the grid ends the march with found still at -1, which stands for an expected
        // miss.
        for (float t = 0; t < 400 && found < 0; t += 0.05f) {
            const Vec3 p = from + dir * t;
            if (std::fabs(p.x) > 256 || std::fabs(p.z) > 256) break;  // off the grid
            if (p.y < ground(p)) found = t;
        }
        if (found >= 0) {
            // The step before found was still above the surface, so lo is above and hi below, and
            // each halving keeps it that way. Twenty of them shrink the 5 cm bracket to far less
            // than the 2 cm allowed below.
            float lo = found - 0.05f, hi = found;
            for (int i = 0; i < 20; ++i) {
                const float mid = 0.5f * (lo + hi);
                ((from + dir * mid).y < ground(from + dir * mid) ? hi : lo) = mid;
            }
            found = hi;
        }
        const auto hit = physics->raycast(from, dir, 400);
        if (found < 0) {
            EXPECT_FALSE(hit) << "ray " << k;
            continue;
        }
        ASSERT_TRUE(hit) << "ray " << k << " should meet the ground " << found << " m out";
        EXPECT_NEAR(hit->distance, found, 0.02f) << "ray " << k;
        ++hits;
    }
    // Keeps the test from passing when hardly any ray has had its distance compared.
    EXPECT_GE(hits, 10) << "half the rays come down on the ground within the grid";
}

TEST_F(RaycastTest, StaysPreciseOnLargeShapesAndLongRays) {
    staticBox("Apron", {0, -100.5f, 0}, {1000, 1, 1000});  // its top at y = -100
    for (float x : {0.0f, 123.4f, -377.0f, 490.0f}) {
        const auto hit = physics->raycast({x, -98, 17}, Vec3::down());
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->distance, 2, 1e-3f) << x;
        EXPECT_NEAR(hit->normal.y, 1, 1e-4f) << x;
    }
    // A thin post far down a long ray.
    staticBox("Post", {900, -99, 300}, {0.2f, 2, 0.2f});
    // The ray runs level 1 m above the apron without touching it, then meets the post's face at x
    // = 899.9, which is 1299.9 m from x = -400.
    const auto hit = physics->raycast({-400, -99, 300}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Post");
    EXPECT_NEAR(hit->distance, 1299.9f, 1e-2f);
}

TEST_F(RaycastTest, AFourKilometreGroundBoxIsHitExactlyFarFromItsCentre) {
    // Bullet's own ray test against a box this size lands centimetres off; rays here must not.
    staticBox("Ground", {0, -1, 0}, {4000, 2, 4000});  // its top at y = 0
    GameObject* truck = bodyBox("Truck", {0, 50, 0}, {2, 1, 4}, true);
    const auto caster = physics->makeVehicleRaycaster(*rb(truck));
    // Each point lies within the 2000 m half size, two of them close to an edge, and well away
    // from the truck at the middle.
    for (Vec3 at : {Vec3{2000 - 1, 0, 0}, Vec3{0, 0, -1999.5f}, Vec3{1414, 0, 1414}, Vec3{-1700.25f, 0, 1050.75f}}) {
        const auto hit = physics->raycast(at + Vec3{0, 1.5f, 0}, Vec3::down());
        ASSERT_TRUE(hit) << at.x << ", " << at.z;
        EXPECT_NEAR(hit->distance, 1.5f, 1e-3f) << at.x << ", " << at.z;
        EXPECT_NEAR(hit->point.y, 0, 1e-3f) << at.x << ", " << at.z;
        EXPECT_NEAR(hit->normal.y, 1, 1e-4f) << at.x << ", " << at.z;
        // A wheel's ray: short, slightly slanted, from above the ground.
        btVehicleRaycaster::btVehicleRaycasterResult result;
        const btVector3 from(at.x, 1.2f, at.z), to(at.x + 0.1f, -0.8f, at.z - 0.05f);
        ASSERT_TRUE(caster->castRay(from, to, result)) << at.x << ", " << at.z;
        // The ray falls 2 m, from 1.2 to -0.8, and reaches y = 0 after 1.2 of them, a fraction of
        // 0.6.
        EXPECT_NEAR(result.m_distFraction, 0.6f, 5e-4f) << at.x << ", " << at.z;
        EXPECT_NEAR(result.m_hitPointInWorld.y(), 0, 1e-3f) << at.x << ", " << at.z;
        EXPECT_NEAR(result.m_hitNormalInWorld.y(), 1, 1e-4f) << at.x << ", " << at.z;
    }
}

TEST_F(RaycastTest, TheVehicleRaycasterSkipsItsChassisAndTriggers) {
    staticBox("Road", {40, -0.5f, 0}, {10, 1, 10});
    staticBox("Gate", {40, 1, 0}, {4, 1, 4}, true);
    GameObject* truck = bodyBox("Truck", {40, 2.5f, 0}, {2, 1, 4}, true);
    const auto caster = physics->makeVehicleRaycaster(*rb(truck));
    btVehicleRaycaster::btVehicleRaycasterResult result;
    // From inside the chassis, down through the gate, onto the road.
    void* hit = caster->castRay(btVector3(40, 2.5f, 1), btVector3(40, -2.5f, 1), result);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0, 1e-3f);  // the road's top, not the gate's (1.5)
    // The ray drops from 2.5 to -2.5 and meets the road halfway.
    EXPECT_NEAR(result.m_distFraction, 0.5f, 1e-3f);
    EXPECT_NEAR(result.m_hitNormalInWorld.y(), 1, 1e-4f);
    // This ray ends at y = 0.5, the gate's underside and still half a metre above the road, so
    // castRay has to return null.
    EXPECT_FALSE(caster->castRay(btVector3(40, 2.5f, 1), btVector3(40, 0.5f, 1), result)) << "only chassis and gate";
}

TEST_F(RaycastTest, SeesStaticCollidersWhereTheirTransformsWereAtTheLastStep) {
    GameObject* post = staticBox("Post", {30, 0, 0}, {1, 1, 1});
    // No step has run yet: a collider just added can already be hit.
    EXPECT_EQ(hitName({30, 10, 0}, {0, -1, 0}), "Post");
    post->transform().setPosition({40, 0, 0});
    steps(1);
    EXPECT_EQ(hitName({30, 10, 0}, {0, -1, 0}), "");
    EXPECT_EQ(hitName({40, 10, 0}, {0, -1, 0}), "Post");
    // No step follows, because deactivating has to take the collider out of ray casts at once,
    // whereas the move above was given a step to take effect.
    post->setActive(false);
    EXPECT_EQ(hitName({40, 10, 0}, {0, -1, 0}), "");
}

}  // namespace
}  // namespace physicstest
