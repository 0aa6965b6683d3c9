// Static colliders are not polled every step: their moves arrive through their transforms' pose
// watch, fields written by name (or announced with fieldsChanged()) at the next step, anything
// else through the rotating check within its bound of 16 steps. The tests run among hundreds of
// far-off statics, more than the rotating check looks at in one step, so that it cannot be what
// finds a change at the next step.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/runner.h"
#include "physics_test_support.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Vec3;

// Any change to a static collider is seen within this many steps.
constexpr int kCheckBound = 16;

class StaticColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (int k = 0; k < 400; ++k)
            staticBox("Post" + std::to_string(k), {1000.0f + 3 * (k % 20), 0, 3.0f * (k / 20)}, {1, 1, 1});
        slab = staticBox("Slab", {0, -0.5f, 0}, {2, 1, 2});
        steps(1);
    }
    // The name of what a ray straight down at (x, z) hits first ("" for nothing).
    std::string hitAt(float x, float z, uint32_t mask = platform::kAllLayers) {
        const auto hit = physics->raycast({x, 10, z}, Vec3::down(), 100, mask);
        return hit ? hit->collider->gameObject().name() : "";
    }
    platform::BoxCollider* slabBox() const { return slab->getComponent<platform::BoxCollider>(); }

    GameObject* slab = nullptr;
};

// Runs script lines against the test's world.
std::string runScript(platform::World& world, const std::vector<std::string>& lines, int* code) {
    platform::setStore(platform::Store::inMemory());
    platform::SceneManager scenes(world, CC_TEST_DATA_DIR "/content");
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::ostringstream out;
    scenario::Runner runner(world, scenes, out);
    *code = runner.run(scenario::Script::fromText("resize.scn", text));
    return out.str();
}

struct Resize {
    const char* name;
    std::function<void(platform::World&, platform::BoxCollider&)> write;
};

void PrintTo(const Resize& c, std::ostream* os) { *os << c.name; }

class StaticResizeTest : public StaticColliderTest, public testing::WithParamInterface<Resize> {};

TEST_P(StaticResizeTest, AStaticBoxWithANewSizeIsRebuiltByTheNextStep) {
    ASSERT_EQ(hitAt(2.5f, 0), "");
    GetParam().write(*world, *slabBox());
    steps(1);
    EXPECT_EQ(hitAt(2.5f, 0), "Slab") << GetParam().name;
    EXPECT_EQ(hitAt(0, 2.5f), "") << GetParam().name;
    const auto hit = physics->raycast({2.5f, 10, 0}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f) << "the height is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, StaticResizeTest,
    testing::Values(Resize{"a script's set",
                           [](platform::World& w, platform::BoxCollider&) {
                               int code = -1;
                               const std::string out = runScript(w, {"set /Slab:BoxCollider.size = (6, 1, 2)"}, &code);
                               ASSERT_EQ(code, 0) << out;
                           }},
                    Resize{"a write by name",
                           [](platform::World&, platform::BoxCollider& box) {
                               const platform::FieldInfo* f = platform::registry().find("BoxCollider")->findField("size");
                               ASSERT_TRUE(f);
                               std::string error;
                               ASSERT_TRUE(f->set(&box, platform::Value(Vec3{6, 1, 2}), error)) << error;
                           }},
                    Resize{"C++ and fieldsChanged",
                           [](platform::World&, platform::BoxCollider& box) {
                               box.size = {6, 1, 2};
                               box.fieldsChanged();
                           }}),
    [](const testing::TestParamInfo<Resize>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(StaticColliderTest, FieldsWrittenFromCodeAloneAreSeenWithinTheBound) {
    slabBox()->size = {6, 1, 2};
    slabBox()->center = {0, 0, 1};
    steps(kCheckBound);
    EXPECT_EQ(hitAt(2.5f, 0.5f), "Slab");
    EXPECT_EQ(hitAt(0, -0.5f), "");
    // The object's layer, likewise.
    slab->setLayer(5);
    steps(kCheckBound);
    EXPECT_EQ(hitAt(0, 1, ~(1u << 5)), "");
    EXPECT_EQ(hitAt(0, 1, 1u << 5), "Slab");
    // And a solid turned trigger stops rays.
    slabBox()->isTrigger = true;
    steps(kCheckBound);
    EXPECT_EQ(hitAt(0, 1), "");
}

TEST_F(StaticColliderTest, AMovedStaticTriggerReportsEnterAndExitAtItsNewPlace) {
    GameObject* truck = bodyBox("Truck", {20, 0.5f, 0}, {2, 1, 2}, true);
    Listener* driver = listen(truck, "truck");
    GameObject* gate = staticBox("Gate", {0, 0.5f, 30}, {4, 2, 4}, true);
    Listener* heard = listen(gate, "gate");
    steps(2);
    EXPECT_EQ(heard->enters, 0);
    gate->transform().setPosition({20, 0.5f, 1});  // over the truck
    steps(1);
    EXPECT_EQ(heard->enters, 1);
    EXPECT_EQ(driver->enters, 1);
    steps(2);
    EXPECT_EQ(heard->stays, 2);
    // Moved off again through its parent this time.
    GameObject* frame = object("Frame", {0, 0, 0});
    ASSERT_TRUE(gate->transform().setParent(&frame->transform()));
    steps(1);
    EXPECT_EQ(heard->exits, 0) << "re-parented where it was";
    frame->transform().setPosition({0, 0, -40});
    steps(1);
    EXPECT_EQ(heard->exits, 1);
    EXPECT_EQ(driver->exits, 1);
}

TEST_F(StaticColliderTest, AStaticFollowsEveryMoveOfItsOwnOrAbove) {
    GameObject* arm = object("Arm", {0, 0, 0});
    GameObject* post = object("Post", {5, 0, 0}, arm);
    addBox(post, {1, 1, 1});
    world->attachToScene(post);
    steps(1);
    EXPECT_EQ(hitAt(5, 0), "Post");
    arm->transform().setPosition({0, 0, 10});
    steps(1);
    EXPECT_EQ(hitAt(5, 0), "");
    EXPECT_EQ(hitAt(5, 10), "Post");
    arm->transform().setEulerAngles({0, 90, 0});  // swings it to (0, 0, 5) off the arm
    steps(1);
    EXPECT_EQ(hitAt(0, 5), "Post");
    post->transform().setLocalScale({1, 1, 8});  // now 8 m along the arm's z, the world's x
    steps(1);
    EXPECT_EQ(hitAt(3.5f, 5), "Post");
    // Moves within one step are all taken: only where it ends up counts.
    for (float z : {20.0f, 30.0f, 40.0f}) arm->transform().setPosition({0, 0, z});
    steps(1);
    EXPECT_EQ(hitAt(0, 35), "Post");
    EXPECT_EQ(hitAt(0, 25), "");
}

TEST_F(StaticColliderTest, AStaticPutUnderABodyBecomesPartOfItAndBackWhenTakenOff) {
    GameObject* cart = bodyBox("Cart", {10, 0.5f, 0}, {1, 1, 1}, true);
    GameObject* crate = staticBox("Crate", {10, 0.5f, 3}, {1, 1, 1});
    auto* box = crate->getComponent<platform::Collider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ASSERT_TRUE(crate->transform().setParent(&cart->transform()));
    steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb(cart));
    cart->transform().setPosition({10, 0.5f, 20});
    steps(1);
    auto hit = physics->raycast({10, 10, 23}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->rigidbody, rb(cart));
    ASSERT_TRUE(crate->transform().setParent(nullptr));
    steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    cart->transform().setPosition({10, 0.5f, 40});
    steps(1);
    hit = physics->raycast({10, 10, 23}, Vec3::down());
    ASSERT_TRUE(hit) << "left behind, static again";
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(StaticColliderTest, AStaticMovedThenDestroyedBeforeTheStepIsGone) {
    slab->transform().setPosition({0, -0.5f, 5});
    world->destroy(slab);
    world->flushDestroyed();
    slab = nullptr;
    steps(1);
    EXPECT_EQ(hitAt(0, 5), "");
    EXPECT_EQ(hitAt(0, 0), "");
}

TEST_F(StaticColliderTest, BodiesLandOnStaticsAndTheirRaysHitEveryOneOfThem) {
    // A whole field of statics built at once: the broadphase settles and rebalances them.
    for (int k = 0; k < 300; ++k) staticBox("Stone" + std::to_string(k), {-500.0f + 3 * (k % 30), -0.5f, 3.0f * (k / 30)}, {2, 1, 2});
    GameObject* crate = bodyBox("Crate", {-440, 3, 15}, {1, 1, 1});  // above Stone170
    steps(120);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "resting on a stone";
    for (int k = 0; k < 300; k += 7) {
        const std::string name = "Stone" + std::to_string(k);
        const float x = -500.0f + 3 * (k % 30), z = 3.0f * (k / 30);
        EXPECT_EQ(hitAt(x + 0.9f, z - 0.9f), name);
        EXPECT_EQ(hitAt(x + 1.1f, z), "") << "between " << name << " and the next";
    }
    EXPECT_EQ(hitAt(1000, 0), "Post0");
}

}  // namespace
}  // namespace physicstest
