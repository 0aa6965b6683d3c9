// Copies of templates and of live objects: fields, hierarchy and remapped references.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/callback_list.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Ref;

class Linker : public platform::Component {
public:
    // The fields named here are the ones a copy carries over. A new member left out of this list
    // would start from its default in copies, as hidden does.
    static void describe(platform::TypeBuilder<Linker>& t) {
        t.field("inside", &Linker::inside)
            .field("outside", &Linker::outside)
            .field("parts", &Linker::parts)
            .field("onUse", &Linker::onUse);
    }

    Ref<Recorder> inside;       // points into the template
    Ref<GameObject> outside;    // points elsewhere in the scene
    std::vector<Ref<GameObject>> parts;
    platform::CallbackList onUse;
    int hidden = 0;             // not registered: copies start from the default
};

// SetUp calls this for each test, so the component is registered only when beginModule returns
// true.
void registerLinker() {
    if (platform::registry().beginModule("instantiate test")) platform::registry().component<Linker>("Linker");
}

class InstantiateTest : public WorldTest {
protected:
    // Builds a detached template whose references point both into itself and out to the scene,
    // with values that differ from the defaults, so a lost or wrongly remapped field shows up in
    // the copy.
    void SetUp() override {
        WorldTest::SetUp();
        registerLinker();
        scenery = world->createObject("Scenery");
        // Template: Truck (Linker) with child Body (Recorder) and grandchild Wheel.
        tpl = world->createDetached("Truck");
        tpl->setTag("Player");
        body = recorderObject("Body", tpl);
        wheel = world->createDetached("Wheel", &body->transform());
        wheel->setActive(false);
        body->transform().setLocalPosition({0, 1, 0});
        auto* link = tpl->addComponent<Linker>();
        link->inside = body->getComponent<Recorder>();
        link->outside = scenery;
        // Mixes two objects of the template with one outside it, to check that remapping is
        // decided for each element of a list.
        link->parts = {body, wheel, scenery};
        // This binding names its target and method as data, so a copy can redirect it to its own
        // body. The lambda added next has no such target to remap.
        link->onUse.bindings.push_back({body->getComponent<Recorder>(), "Bump", {}, false});
        link->onUse.addListener([](const platform::Value&) { journal().push_back("listener"); });
        // Not the default 0, so a copy that reads 0 proves the value was not carried over.
        link->hidden = 42;
        body->getComponent<Recorder>()->counter = 9;
    }
    GameObject* scenery = nullptr;
    GameObject* tpl = nullptr;
    GameObject* body = nullptr;
    GameObject* wheel = nullptr;
};

TEST_F(InstantiateTest, CopyRemapsReferencesIntoItselfAndKeepsOutsideOnes) {
    GameObject* copy = world->instantiate(*tpl, {10, 0, 0}, platform::Quat::euler(0, 90, 0));
    auto* link = copy->getComponent<Linker>();
    ASSERT_TRUE(link);
    // The copy's parts are reached through its own hierarchy and not through the Linker, so the
    // references below are checked against an independent path.
    GameObject* copyBody = &copy->transform().child(0)->gameObject();
    GameObject* copyWheel = &copyBody->transform().child(0)->gameObject();
    EXPECT_NE(copyBody, body);
    EXPECT_EQ(link->inside.get(), copyBody->getComponent<Recorder>());
    EXPECT_EQ(link->outside.get(), scenery);
    ASSERT_EQ(link->parts.size(), 3u);
    EXPECT_EQ(link->parts[0].get(), copyBody);
    EXPECT_EQ(link->parts[1].get(), copyWheel);
    EXPECT_EQ(link->parts[2].get(), scenery);
    EXPECT_EQ(link->hidden, 0) << "only registered fields are copied";
    EXPECT_EQ(copyBody->getComponent<Recorder>()->counter, 9);
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_FALSE(copyWheel->activeSelf());
    EXPECT_TRUE(copyBody->activeInHierarchy());

    // The copy's binding calls the copy's body; run-time listeners stay with the original.
    journal().clear();
    // Takes the copy's counter from the copied 9 to 10. The original staying at 9 shows that the
    // binding no longer points at the template.
    link->onUse.invoke();
    EXPECT_EQ(copyBody->getComponent<Recorder>()->counter, 10);
    EXPECT_EQ(body->getComponent<Recorder>()->counter, 9);
    EXPECT_EQ(journal(), std::vector<std::string>{"Body.Bump"});
}

TEST_F(InstantiateTest, CopyTakesThePoseAndLeavesTheTemplateUntouched) {
    GameObject* copy = world->instantiate(*tpl, {10, 0, 0}, platform::Quat::euler(0, 90, 0));
    // The body sits at local (0, 1, 0). A turn about the y axis leaves that offset alone, so
    // adding the root's (10, 0, 0) gives (10, 1, 0).
    const platform::Vec3 bodyWorld = copy->transform().child(0)->position();
    EXPECT_NEAR(bodyWorld.x, 10, 1e-5);
    EXPECT_NEAR(bodyWorld.y, 1, 1e-5);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_FALSE(body->activeInHierarchy());
    // The tree holds a single Recorder, so one awake means the copy's body woke and the template's
    // did not.
    EXPECT_EQ(only("awake").size(), 1u) << "only the copy's body woke";
    EXPECT_EQ(tpl->transform().position(), (platform::Vec3{0, 0, 0}));
}

TEST_F(InstantiateTest, CopyUnderAParentKeepsItsLocalPose) {
    GameObject* holder = world->createObject("Holder");
    holder->transform().setPosition({0, 5, 0});
    GameObject* copy = world->instantiate(*body, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The holder's height of 5 plus the body's own local 1 gives 6; the local offset is kept
    // rather than replaced by the parent's position.
    EXPECT_NEAR(copy->transform().position().y, 6, 1e-5);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(InstantiateTest, LiveObjectsCanBeCopiedToo) {
    GameObject* live = world->instantiate(*tpl);
    // Lets the first copy live through a frame, so the second is made from a running object and
    // not from a fresh one.
    frame();
    GameObject* second = world->instantiate(*live);
    auto* link = second->getComponent<Linker>();
    // The reference must move on to the second copy's own child and not stay with the first
    // copy's.
    EXPECT_EQ(link->inside.get(), second->transform().child(0)->gameObject().getComponent<Recorder>());
    // Scenery and the two copies. The detached template is not a root of the scene.
    EXPECT_EQ(world->sceneRoots().size(), 3u);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
    // Declared inside the test and never given to the registry. It can still be added to an
    // object, but a copy leaves it out and goes on with the rest.
    struct Secret : platform::Component {};
    LogCapture errors;
    tpl->addComponent<Secret>();
    GameObject* copy = world->instantiate(*tpl);
    EXPECT_EQ(copy->getComponent<Secret>(), nullptr);
    EXPECT_TRUE(errors.contains("not registered"));
}

}  // namespace
}  // namespace coretest
