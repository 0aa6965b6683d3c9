// The world fixture: a world from the start, frames of its frame time, and a tear-down that
// destroys the test's objects while the test's subsystems still exist.

#include "tests/support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

class Watcher : public platform::Component {
public:
    int updates = 0;
    void update() override { ++updates; }
    void onDestroy() override { events().push_back(gameObject().name() + " destroyed"); }
};

// Stands in for a subsystem a fixture builds from its world (input, physics, audio).
struct Subsystem {
    explicit Subsystem(platform::World& w) : world(w) {}
    ~Subsystem() { events().push_back("subsystem gone"); }
    platform::World& world;
};

// A fixture driven by hand, so the test can watch its set-up and tear-down.
class Sample : public testsupport::WorldFixture {
public:
    void TestBody() override {}
    using WorldFixture::frames;
    using WorldFixture::frameTime;
    using WorldFixture::seconds;
    using WorldFixture::TearDown;
    using WorldFixture::world;
    Subsystem subsystem{*world};
};

TEST(WorldFixtureTest, TheWorldComesFirstAndGoesLastWithTheCoreTypesKnown) {
    events().clear();
    {
        Sample f;
        EXPECT_EQ(&f.subsystem.world, f.world.get()) << "members can be built from the world";
        EXPECT_NE(platform::registry().find("GameObject"), nullptr);
        EXPECT_NE(platform::registry().find("Transform"), nullptr);
        f.world->createObject("Truck")->addComponent<Watcher>();
        platform::GameObject* kept = f.world->createObject("Music");
        kept->addComponent<Watcher>();
        f.world->dontDestroyOnLoad(kept);
        f.TearDown();
        EXPECT_EQ(events(), (std::vector<std::string>{"Truck destroyed", "Music destroyed"}))
            << "the scene and the kept-alive objects go while the subsystem still exists";
        EXPECT_EQ(f.world->objectCount(), 0u);
    }
    EXPECT_EQ(events().back(), "subsystem gone");
}

TEST(WorldFixtureTest, FramesAndSecondsRunFramesOfTheFrameTime) {
    Sample f;
    auto* w = f.world->createObject("Ticker")->addComponent<Watcher>();
    f.frames(3);
    EXPECT_EQ(w->updates, 3);
    EXPECT_NEAR(f.world->clock().time, 3 / 60.0, 1e-9);
    f.seconds(0.5);
    EXPECT_EQ(w->updates, 33);
    f.frameTime = 0.125;
    f.seconds(1);
    EXPECT_EQ(w->updates, 41) << "eight frames of an eighth";
    f.frames(2, 0.25);
    EXPECT_NEAR(f.world->clock().time, 3 / 60.0 + 0.5 + 1 + 0.5, 1e-6);
    f.TearDown();
}

}  // namespace
