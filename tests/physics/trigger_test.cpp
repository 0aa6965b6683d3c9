// Trigger overlaps: enter, stay and exit step by step, who receives them, the exits of colliders
// that leave, and the pairs the rules and the layer matrix leave out.

#include <functional>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Vec3;

// The journal entries of each step, joined with '|'.
class TriggerTest : public PhysicsTest {
protected:
    std::string stepEvents() {
        journal().clear();
        steps(1);
        return joined();
    }
    static std::string joined() {
        std::string s;
        for (const std::string& e : journal()) s += (s.empty() ? "" : "|") + e;
        return s;
    }
};

TEST_F(TriggerTest, AKinematicBoxPassingThroughAGateGetsEnterThenOneStayPerStepThenExit) {
    GameObject* gate = staticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = bodyBox("Mover", {-3.05f, 0, 0}, {1, 1, 1}, true);
    listen(gate, "G");
    listen(mover, "M");
    // The box overlaps the gate while |x| < 1.5: from x = -1.05 (step 4) to 1.45 (step 9).
    std::vector<std::string> got;
    for (int k = 0; k <= 12; ++k) {
        mover->transform().setPosition({-3.05f + 0.5f * k, 0, 0});
        got.push_back(stepEvents());
    }
    const std::vector<std::string> want = {
        "", "", "", "",
        "G:enter:Mover|M:enter:Gate",
        "G:stay:Mover|M:stay:Gate", "G:stay:Mover|M:stay:Gate", "G:stay:Mover|M:stay:Gate",
        "G:stay:Mover|M:stay:Gate", "G:stay:Mover|M:stay:Gate",
        "G:exit:Mover|M:exit:Gate",
        "", ""};
    EXPECT_EQ(got, want);
}

TEST_F(TriggerTest, AFallingBodyEntersOnceStaysEachStepInsideAndExitsOnce) {
    GameObject* zone = staticBox("Zone", {0, 5, 0}, {4, 2, 4}, true);
    GameObject* crate = bodyBox("Crate", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
    Listener* z = listen(zone, "Z");
    std::vector<int> enterStep, exitStep;
    int stays = 0, stepsInside = 0;
    for (int k = 0; k < 150; ++k) {
        const int before = z->stays;
        steps(1);
        if (z->enters > static_cast<int>(enterStep.size())) enterStep.push_back(k);
        if (z->exits > static_cast<int>(exitStep.size())) exitStep.push_back(k);
        EXPECT_LE(z->stays - before, 1) << "step " << k;
        stays = z->stays;
    }
    ASSERT_EQ(enterStep.size(), 1u);
    ASSERT_EQ(exitStep.size(), 1u);
    stepsInside = exitStep[0] - enterStep[0] - 1;
    EXPECT_EQ(stays, stepsInside);
    EXPECT_GT(stays, 3);
    EXPECT_LT(crate->transform().position().y, 4.0f);
}

TEST_F(TriggerTest, StayComesOncePerPhysicsStepWhateverTheFrameLength) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    bodyBox("Probe", {0, 0, 0}, {1, 1, 1}, true);
    Listener* z = listen(zone, "Z");
    steps(1);
    ASSERT_EQ(z->enters, 1);
    world->runFrame(0.1);  // five steps
    EXPECT_EQ(z->stays, 5);
    const uint64_t before = physics->stepCount();
    for (int k = 0; k < 30; ++k) world->runFrame(1.0 / 60.0);
    EXPECT_EQ(z->stays, 5 + static_cast<int>(physics->stepCount() - before));
    EXPECT_EQ(z->enters, 1);
}

// Each case takes one side of an overlapping pair out of the simulation.
struct LeaveCase {
    const char* name;
    std::function<void(platform::World&, GameObject& zone, GameObject& body)> leave;
    bool atOnce;        // the exits arrive before the next frame (else during it)
    int zoneExits;      // exits the zone's listener gets
    int bodyExits;      // exits the body's listener gets
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }


class TriggerLeaveTest : public TriggerTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, ExitArrivesWhenEitherSideLeaves) {
    const LeaveCase& c = GetParam();
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* body = bodyBox("Body", {0, 0, 0}, {1, 1, 1}, true);
    listen(zone, "Z");
    listen(body, "B");
    steps(2);
    ASSERT_EQ(journal().size(), 4u);  // enter and one stay on each side
    // The journal outlives destroyed listeners, so exits are counted there.
    auto exits = [](const char* side) {
        int n = 0;
        for (const std::string& e : journal()) n += e.rfind(std::string(side) + ":exit:", 0) == 0;
        return n;
    };
    journal().clear();
    c.leave(*world, *zone, *body);
    EXPECT_EQ(exits("Z"), c.atOnce ? c.zoneExits : 0) << c.name;
    EXPECT_EQ(exits("B"), c.atOnce ? c.bodyExits : 0) << c.name;
    steps(1);
    EXPECT_EQ(exits("Z"), c.zoneExits) << c.name;
    EXPECT_EQ(exits("B"), c.bodyExits) << c.name;
    journal().clear();
    steps(3);
    EXPECT_EQ(exits("Z") + exits("B"), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TriggerLeaveTest,
    testing::Values(
        // The collider alone goes: its object's other components still hear the exit.
        LeaveCase{"zone collider disabled",
                  [](platform::World&, GameObject& z, GameObject&) { z.getComponent<platform::Collider>()->setEnabled(false); },
                  true, 1, 1},
        LeaveCase{"body collider disabled",
                  [](platform::World&, GameObject&, GameObject& b) { b.getComponent<platform::Collider>()->setEnabled(false); },
                  true, 1, 1},
        // A deactivated object's components hear nothing; the other side does.
        LeaveCase{"zone deactivated", [](platform::World&, GameObject& z, GameObject&) { z.setActive(false); }, true, 0, 1},
        LeaveCase{"body deactivated", [](platform::World&, GameObject&, GameObject& b) { b.setActive(false); }, true, 1, 0},
        // Destruction happens at the end of the frame; the exit comes from there.
        LeaveCase{"zone destroyed", [](platform::World& w, GameObject& z, GameObject&) { w.destroy(&z); }, false, 0, 1},
        LeaveCase{"body destroyed", [](platform::World& w, GameObject&, GameObject& b) { w.destroy(&b); }, false, 1, 0},
        // Without its Rigidbody the box is static, and static pairs do not overlap: the next
        // step ends it.
        LeaveCase{"body's Rigidbody disabled",
                  [](platform::World&, GameObject&, GameObject& b) { b.getComponent<platform::Rigidbody>()->setEnabled(false); },
                  false, 1, 1}),
    [](const testing::TestParamInfo<LeaveCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TriggerTest, ReenabledColliderEntersAgainAtTheNextStep) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* body = bodyBox("Body", {0, 0, 0}, {1, 1, 1}, true);
    Listener* z = listen(zone, "Z");
    steps(1);
    body->getComponent<platform::Collider>()->setEnabled(false);
    body->getComponent<platform::Collider>()->setEnabled(true);
    EXPECT_EQ(z->exits, 1);
    EXPECT_EQ(stepEvents(), "Z:enter:Body");
}

TEST_F(TriggerTest, BothSidesAndTheBodyObjectAboveAColliderHearEachEventOnce) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* truck = object("Truck", {0, 0, 0});
    truck->addComponent<platform::Rigidbody>()->isKinematic = true;
    GameObject* cab = object("Cab", {0, 0.5f, 0}, truck);
    platform::BoxCollider* cabBox = addBox(cab, {1, 1, 1});
    world->attachToScene(truck);
    Listener* z = listen(zone, "Z");
    listen(truck, "T");
    listen(cab, "C");
    EXPECT_EQ(stepEvents(), "Z:enter:Cab|C:enter:Zone|T:enter:Zone");
    EXPECT_EQ(stepEvents(), "Z:stay:Cab|C:stay:Zone|T:stay:Zone");
    EXPECT_EQ(cabBox->attachedRigidbody(), truck->getComponent<platform::Rigidbody>());
    // A disabled listener hears nothing; the others go on.
    z->setEnabled(false);
    EXPECT_EQ(stepEvents(), "C:stay:Zone|T:stay:Zone");
}

TEST_F(TriggerTest, TheColliderArgumentIsTheOtherSidesCollider) {
    struct Catch : platform::Component {
        platform::Collider* seen = nullptr;
        void onTriggerEnter(platform::Collider& other) override { seen = &other; }
    };
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* body = bodyBox("Body", {0, 0, 0}, {1, 1, 1}, true);
    Catch* atZone = zone->addComponent<Catch>();
    Catch* atBody = body->addComponent<Catch>();
    steps(1);
    EXPECT_EQ(atZone->seen, body->getComponent<platform::Collider>());
    EXPECT_EQ(atBody->seen, zone->getComponent<platform::Collider>());
}

TEST_F(TriggerTest, ATriggerRidingOnABodyFollowsItPastStaticSolids) {
    GameObject* pillar = staticBox("Pillar", {0, 0, 0}, {1, 1, 1});
    // The truck passes beside the pillar; only its wide sensor sweeps over it.
    GameObject* truck = bodyBox("Truck", {-6, 0, 1.2f}, {0.5f, 0.5f, 0.5f}, false, false);
    GameObject* sensor = object("Sensor", {0, 0, 0}, truck);
    addBox(sensor, {2, 2, 2}, true);
    world->attachToScene(truck);
    Listener* p = listen(pillar, "P");
    rb(truck)->setVelocity({10, 0, 0});  // 0.2 m a step
    int enterStep = -1, exitStep = -1;
    for (int k = 0; k < 60; ++k) {
        steps(1);
        if (p->enters && enterStep < 0) enterStep = k;
        if (p->exits && exitStep < 0) exitStep = k;
    }
    // The sensor's 2 m box overlaps the pillar's 1 m box over 3 m of travel: 15 steps.
    ASSERT_EQ(p->enters, 1);
    ASSERT_EQ(p->exits, 1);
    EXPECT_NEAR(exitStep - enterStep, 15, 1);
    EXPECT_EQ(p->stays, exitStep - enterStep - 1);
}

TEST_F(TriggerTest, PairsWithoutATriggerOrWithoutABodyOrBetweenExcludedLayersGiveNothing) {
    // Static trigger against a static solid; a kinematic solid against a static solid.
    staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    staticBox("Rock", {0, 0, 0}, {1, 1, 1});
    GameObject* lift = bodyBox("Lift", {0, 0, 0}, {2, 2, 2}, true);
    for (GameObject* o : {world->find("Zone"), world->find("Rock")}) listen(o, o->name());
    listen(lift, "Lift");
    steps(3);
    // Only the lift (a kinematic body) against the zone trigger counts.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Zone:enter:Lift", "Lift:enter:Zone", "Zone:stay:Lift",
                                                   "Lift:stay:Zone", "Zone:stay:Lift", "Lift:stay:Zone"}));
    journal().clear();

    world->find("Zone")->setLayer(5);
    lift->setLayer(3);
    physics->setLayerCollision(3, 5, false);
    EXPECT_FALSE(physics->layersCollide(5, 3));
    EXPECT_EQ(stepEvents(), "Zone:exit:Lift|Lift:exit:Zone");
    EXPECT_EQ(stepEvents(), "");
    physics->setLayerCollision(5, 3, true);
    EXPECT_EQ(stepEvents(), "Zone:enter:Lift|Lift:enter:Zone");
}

TEST_F(TriggerTest, ForcedOverlapsGoThroughTheSameDispatch) {
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* far = bodyBox("Far", {50, 0, 0}, {1, 1, 1}, true);
    listen(zone, "Z");
    auto* zc = zone->getComponent<platform::Collider>();
    auto* fc = far->getComponent<platform::Collider>();
    ASSERT_TRUE(physics->forceOverlap(*zc, *fc));
    EXPECT_TRUE(physics->isOverlapForced(*fc, *zc));
    EXPECT_FALSE(physics->isOverlapping(*zc, *fc));
    EXPECT_EQ(stepEvents(), "Z:enter:Far");
    EXPECT_TRUE(physics->isOverlapping(*zc, *fc));
    EXPECT_EQ(stepEvents(), "Z:stay:Far");
    EXPECT_TRUE(physics->releaseOverlap(*fc, *zc));
    EXPECT_FALSE(physics->releaseOverlap(*fc, *zc));
    EXPECT_EQ(stepEvents(), "Z:exit:Far");

    // What can never touch is refused with the reason.
    GameObject* rock = staticBox("Rock", {0, 0, 0}, {1, 1, 1});
    std::string why;
    EXPECT_FALSE(physics->forceOverlap(*zc, *rock->getComponent<platform::Collider>(), &why));
    EXPECT_NE(why.find("Rigidbody"), std::string::npos) << why;
    EXPECT_FALSE(physics->forceOverlap(*fc, *rock->getComponent<platform::Collider>(), &why));
    EXPECT_NE(why.find("trigger"), std::string::npos) << why;
}

}  // namespace
}  // namespace physicstest
