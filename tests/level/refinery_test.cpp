// The refinery and park-and-fill stations: which zone starts which station, the approach that
// holds the truck at the marker, the latched fill and its frame counts, the release or the
// level end, and stations whose scene references are missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "level/oil_park_refainery.h"
#include "level/oil_refainery.h"
#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/vec3.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;
using platform::InputSource;
using testsupport::LogCapture;

// What a station shows, read in one go.
struct Shown {
    // Filled by position in shown(), and all are bool, so a changed order here compiles but mixes
    // up the checks. The canvas is the driving controls, which run opposite to the rest: shown
    // while the station is idle.
    bool camera, canvas, animated, button, panel, effect, arrow;
};

// Gives each test a world with physics, scripted input, a level controller without start-up, and a
// truck. Tests build stations with station(), start them by event, zone or latch, then advance
// frames and read the result through shown() and fill().
class RefineryTest : public testsupport::GameWorldFixture {
protected:
    // The lid's controller needs only the two parameters: the tests read "Open" and "Close" back
    // and never look at the state.
    RefineryTest() {
        physics = &platform::PhysicsWorld::install(*world);
        platform::AnimatorControllerData lidData;
        lidData.parameters = {{.name = "Open"}, {.name = "Close"}};
        lidData.states = {{.name = "Shut"}};
        lidController = std::make_unique<platform::AnimatorController>(lidData);
    }

    void SetUp() override {
        UIManagerObject::instance = nullptr;
        // The level controller's fields only: its object stays inactive, so none of its own
        // start-up runs.
        GameObject* holder = world->createDetached("Level");
        holder->setActive(false);
        world->attachToScene(holder);
        level = holder->addComponent<LevelManger>();
        LevelManger::instance = level;
        filler = world->createObject("Filler")->addComponent<platform::Image>();
        level->attachFiller = filler;
        level->selectPlayer = spawnTruck();
    }
    // The instances are static and would outlive the test, leaving the next one with pointers into
    // this world. The buttons are let go because a test may end with them held, as the held-button
    // test does.
    void TearDown() override {
        LevelManger::instance = nullptr;
        UIManagerObject::instance = nullptr;
        virtualInput.releaseAll(InputSource::Script);
        GameWorldFixture::TearDown();
    }

    // A truck with a trailer body and a tank lid, far from the stations' markers.
    GameObject* spawnTruck() {
        // Put together while detached, so the router already has its trailer and lid when the
        // truck is first activated by the frame below.
        GameObject* t = world->createDetached("Truck");
        t->setTag("Player");
        t->transform().setPosition({-50, 0, 0});
        // Nothing here holds the truck up. With gravity on it would fall, and the check that an
        // unheld truck keeps its place would fail.
        t->addComponent<platform::Rigidbody>()->useGravity = false;
        t->addComponent<platform::BoxCollider>()->size = {2, 2, 4};
        router = t->addComponent<TriggerObject>();
        GameObject* trailer = world->createDetached("Trailer", &t->transform());
        trailer->addComponent<platform::Rigidbody>()->useGravity = false;
        router->trailerBody = trailer;
        GameObject* lidObject = world->createDetached("Lid", &t->transform());
        lid = lidObject->addComponent<platform::Animator>();
        lid->controller = lidController.get();
        // Starts disabled, so an enabled lid later on shows that a station switched it on.
        lid->setEnabled(false);
        router->truckKnob = lidObject;
        world->attachToScene(t);
        frame();  // its first activation
        truck = t;
        return t;
    }

    // A station with every reference set; the approach's objects start hidden, the driving
    // controls shown.
    template <class S>
    S* station(const char* name, bool active = true) {
        // The object is inactive before the component is added, so no start-up code runs until
        // every reference is set. Pass active = false to set more flags first and activate the
        // object in the test.
        GameObject* o = world->createDetached(name);
        o->setActive(false);
        world->attachToScene(o);
        auto* s = o->addComponent<S>();
        GameObject* marker = world->createObject(std::string(name) + "Marker");
        // Each station made in a test gets its own marker: x is 20 for the first, 35 for the
        // second, then 50 and 65. A truck still standing at an earlier marker therefore cannot
        // pass for one held at the current marker.
        marker->transform().setPosition({20.0f + 15.0f * static_cast<float>(stations++), 0, 30});
        s->position = marker;
        s->animatedObject = hidden("Arm");
        s->camera = hidden("StationCamera");
        s->effect = hidden("Effect");
        s->arrow = hidden("Arrow");
        s->fillingbutton = hidden("FillButton");
        // The bar created below becomes child 0 of this panel, which is the place fill() reads it
        // from.
        s->fillingImage = hidden("FillPanel");
        // Scenes keep the bar empty until the first fill.
        world->createDetached("Bar", &s->fillingImage->transform())->template addComponent<platform::Image>()->fillAmount =
            0;
        s->canvasControll = world->createObject("DriveControls");
        if (active) o->setActive(true);
        return s;
    }
    GameObject* hidden(const char* name) {
        GameObject* o = world->createObject(name);
        o->setActive(false);
        return o;
    }
    template <class S>
    static Shown shown(const S& s) {
        return {s.camera->activeSelf(),        s.canvasControll->activeSelf(), s.animatedObject->activeSelf(),
                s.fillingbutton->activeSelf(), s.fillingImage->activeSelf(),   s.effect->activeSelf(),
                s.arrow->activeSelf()};
    }
    template <class S>
    static float fill(const S& s) {
        return s.fillingImage->transform().child(0)->gameObject().template getComponent<platform::Image>()->fillAmount;
    }

    // Holds the truck in a tagged zone until the router completes it.
    void completeZone(const char* tag) {
        // The Ref turns false once the object is destroyed, which is how the last check sees that
        // the router finished with the zone.
        platform::Ref<GameObject> zone = world->createObject(std::string(tag) + "Zone");
        zone->setTag(tag);
        zone->transform().setPosition({100, 0, 0});
        auto* box = zone->addComponent<platform::BoxCollider>();
        box->isTrigger = true;
        // Zone and truck stand 150 units apart, so the overlap is forced and not reached by
        // driving.
        ASSERT_TRUE(physics->forceOverlap(*box, *truck->getComponent<platform::Collider>()));
        for (int k = 0; k < 7; ++k) world->runFrame(platform::Clock::kPhysicsStep);  // enter, 5 fills, done
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_FALSE(zone) << "the zone completed";
    }

    platform::Rigidbody* truckBody() const { return truck->getComponent<platform::Rigidbody>(); }
    platform::Rigidbody* trailerBody() const { return router->trailerBody->getComponent<platform::Rigidbody>(); }

    // Frames until the station hides itself, at most `limit`.
    int framesUntilGone(const platform::Component& s, int limit) {
        // The count includes the frame in which the station hides, so 1 means it went in the very
        // next frame. -1 means it was still shown after the limit.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (!s.gameObject().activeSelf()) return n;
        }
        return -1;
    }

    // Must stay declared before virtualInput, which is constructed with a reference to it.
    platform::Input input{*world};
    platform::VirtualInput virtualInput{*world, input};
    platform::PhysicsWorld* physics = nullptr;
    // The lid's animator is handed only the raw pointer, so the fixture keeps the controller alive
    // for it.
    std::unique_ptr<platform::AnimatorController> lidController;
    LevelManger* level = nullptr;
    platform::Image* filler = nullptr;
    GameObject* truck = nullptr;
    TriggerObject* router = nullptr;
    platform::Animator* lid = nullptr;
    // Counts the stations made in this test to space their markers; it is not reset between the
    // passes of a loop.
    int stations = 0;
};

// Both stations listen at the same time, so each tag must start one and leave the other untouched.
// "Park" belongs to OilRefainery and "FuelPark" to OilParkRefainery.
TEST_F(RefineryTest, EachZoneTagStartsOnlyItsOwnStation) {
    struct Case {
        const char* tag;
        bool refineryStarts;
    };
    for (const Case& c : {Case{"Park", true}, Case{"FuelPark", false}}) {
        SCOPED_TRACE(c.tag);
        auto* refinery = station<OilRefainery>("Refinery");
        auto* park = station<OilParkRefainery>("ParkFill");
        completeZone(c.tag);
        EXPECT_EQ(refinery->canvasControll->activeSelf(), !c.refineryStarts) << "the started one hides the controls";
        EXPECT_EQ(park->canvasControll->activeSelf(), c.refineryStarts);

        // Long enough for the half second that the camera and the hold on the truck wait after the
        // start.
        seconds(0.6);
        EXPECT_EQ(refinery->camera->activeSelf(), c.refineryStarts);
        EXPECT_EQ(park->camera->activeSelf(), !c.refineryStarts);
        const platform::Vec3 marker =
            (c.refineryStarts ? refinery->position : park->position)->transform().position();
        EXPECT_NEAR(platform::Vec3::distance(truck->transform().position(), marker), 0, 1e-3)
            << "the truck is held at the started station's marker";
        // Removes this pass's pair, so the next zone can start only the stations made for it.
        world->destroy(&refinery->gameObject());
        world->destroy(&park->gameObject());
        frame();
    }
}

// The flag is set while the object is still inactive because activation itself acts on it: the
// controls are already hidden before any frame has run.
TEST_F(RefineryTest, AnEnabledRefineryMarkedToStartAtOnceNeedsNoZone) {
    for (bool startAtOnce : {true, false}) {
        SCOPED_TRACE(startAtOnce);
        auto* refinery = station<OilRefainery>("Refinery", false);
        refinery->isOilRefinery = startAtOnce;
        refinery->gameObject().setActive(true);
        EXPECT_EQ(refinery->canvasControll->activeSelf(), !startAtOnce);
        // Just past the 3.6 s after which the approach offers the button; without the flag the
        // same wait must bring nothing.
        seconds(3.7);
        EXPECT_EQ(refinery->fillingbutton->activeSelf(), startAtOnce);
        world->destroy(&refinery->gameObject());
        frame();
    }
}

// Each step is caught between two readings. Camera and hold come between 0.45 and 0.55 s, the arm
// between 0.55 and 0.65 s, the button between 3.55 and 3.65 s.
TEST_F(RefineryTest, TheRefineryApproachHoldsTheTruckOpensTheLidAndOffersTheButtonAfter3_6s) {
    auto* refinery = station<OilRefainery>("Refinery");
    // The event names cross the class names: OnParkRefinery starts OilRefainery, and OnOilRefinery
    // starts OilParkRefainery. The controls are hidden inside raise(), before the next frame.
    TriggerObject::OnParkRefinery.raise();
    EXPECT_FALSE(refinery->canvasControll->activeSelf());
    seconds(0.45);
    EXPECT_FALSE(refinery->camera->activeSelf()) << "the camera waits half a second";
    EXPECT_FALSE(truckBody()->isKinematic);
    seconds(0.1);
    EXPECT_TRUE(refinery->camera->activeSelf());
    EXPECT_TRUE(truckBody()->isKinematic);
    EXPECT_TRUE(trailerBody()->isKinematic);
    EXPECT_TRUE(lid->enabled());
    EXPECT_TRUE(lid->GetBool("Open"));
    EXPECT_FALSE(refinery->animatedObject->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(refinery->animatedObject->activeSelf());
    seconds(2.9);
    EXPECT_FALSE(refinery->fillingbutton->activeSelf()) << "3.55 s in";
    seconds(0.1);
    EXPECT_TRUE(refinery->fillingbutton->activeSelf());
    EXPECT_FALSE(refinery->effect->activeSelf()) << "nothing fills before the button";
    EXPECT_FLOAT_EQ(fill(*refinery), 0);
}

// The readings fall at 0.65, 1.05, 1.15, 3.55 and 3.65 s after the start. The second pass, with
// all three flags off, shows that the meshes, the arm and the image stay hidden while camera and
// button still come.
TEST_F(RefineryTest, TheParkApproachShowsItsOptionalPartsOnlyWhenAskedAndResetsTheBar) {
    for (bool optional : {true, false}) {
        SCOPED_TRACE(optional);
        auto* park = station<OilParkRefainery>("ParkFill");
        park->oldmesh = hidden("OldMesh");
        park->Image = hidden("PatrolImage");
        park->isChangeMesh = park->isAnimateObject = park->isPatrollevel = optional;
        // A leftover from an earlier fill. It must survive until the button appears and be cleared
        // to 0 with it, so an empty bar at the start would prove nothing.
        park->fillingImage->transform().child(0)->gameObject().getComponent<platform::Image>()->fillAmount = 0.7f;

        TriggerObject::OnOilRefinery.raise();
        EXPECT_EQ(park->Image->activeSelf(), optional) << "the extra image comes with the start";
        seconds(0.65);
        EXPECT_TRUE(park->camera->activeSelf());
        EXPECT_EQ(park->oldmesh->activeSelf(), optional);
        EXPECT_EQ(park->animatedObject->activeSelf(), optional);
        seconds(0.4);
        EXPECT_EQ(park->Image->activeSelf(), optional) << "1.05 s in";
        seconds(0.1);
        EXPECT_FALSE(park->Image->activeSelf()) << "1.15 s in";
        seconds(2.4);
        EXPECT_FALSE(park->fillingbutton->activeSelf()) << "3.55 s in";
        EXPECT_FLOAT_EQ(fill(*park), 0.7f);
        seconds(0.1);
        EXPECT_TRUE(park->fillingbutton->activeSelf());
        EXPECT_FLOAT_EQ(fill(*park), 0);
        world->destroy(&park->gameObject());
        frame();
    }
}

// The expected lengths are 200 frames for the refinery and 250 for the park station, each with one
// frame of slack. Only the first of those frames has the button, so the rest must run on the
// latch.
TEST_F(RefineryTest, OneFrameOfTheButtonFillsTheTankToTheEndThenTheTruckIsReleased) {
    struct Case {
        const char* name;
        int fullAfterAtLeast, fullAfterAtMost;
    };
    for (const Case& c : {Case{"refinery", 200, 201}, Case{"park", 250, 251}}) {
        SCOPED_TRACE(c.name);
        const bool isRefinery = std::string(c.name) == "refinery";
        OilRefainery* refinery = isRefinery ? station<OilRefainery>("Refinery") : nullptr;
        OilParkRefainery* park = isRefinery ? nullptr : station<OilParkRefainery>("ParkFill");
        // The two stations are separate types, so the frame counting and clean-up go through their
        // common base. Only one of the two pointers is set in each pass, and the lambdas below
        // pick that one.
        platform::Component& s = isRefinery ? static_cast<platform::Component&>(*refinery) : *park;
        if (park) {
            park->isChangeMesh = true;
            park->oldmesh = hidden("OldMesh");
            park->newmesh = hidden("NewMesh");
        }
        auto read = [&] { return isRefinery ? shown(*refinery) : shown(*park); };
        auto amount = [&] { return isRefinery ? fill(*refinery) : fill(*park); };
        (isRefinery ? TriggerObject::OnParkRefinery : TriggerObject::OnOilRefinery).raise();
        seconds(3.7);
        ASSERT_TRUE(read().button);

        // Each station polls its own button name; the tap lasts for the single frame that follows.
        virtualInput.tapButton(InputSource::Script, isRefinery ? "Filling" : "FillingPark");
        frame();  // the poll sees the tap: the first filling frame
        EXPECT_TRUE(read().effect);
        EXPECT_TRUE(read().arrow);
        EXPECT_TRUE(read().panel);
        if (park) {
            EXPECT_FALSE(park->oldmesh->activeSelf());
            EXPECT_TRUE(park->newmesh->activeSelf());
        }
        // With the tap's frame this makes 199 filling frames for the refinery and 249 for the park
        // station, one short of full: the bar is above 0.98 and the station must still be there.
        frames(c.fullAfterAtLeast - 2);
        EXPECT_TRUE(s.gameObject().activeSelf()) << "still filling without the button held";
        EXPECT_GT(amount(), 0.98f);
        EXPECT_TRUE(read().effect);
        // For the refinery, 1 here means full on frame 200 (199 + 1) and 2 means frame 201; a
        // larger count fails the upper bound.
        const int more = framesUntilGone(s, 5);
        ASSERT_NE(more, -1) << "the tank never filled";
        EXPECT_GE(c.fullAfterAtLeast - 1 + more, c.fullAfterAtLeast);
        EXPECT_LE(c.fullAfterAtLeast - 1 + more, c.fullAfterAtMost);

        const Shown after = read();
        EXPECT_FALSE(after.camera);
        EXPECT_TRUE(after.canvas) << "the driving controls are back";
        EXPECT_FALSE(after.button);
        EXPECT_FALSE(after.panel);
        EXPECT_FALSE(after.animated);
        // Effect and arrow are checked only for the park station; nothing is claimed here about
        // the refinery's.
        if (park) {
            EXPECT_FALSE(after.effect);
            EXPECT_FALSE(after.arrow);
        }
        EXPECT_FALSE(truckBody()->isKinematic) << "the truck can drive on";
        EXPECT_FALSE(trailerBody()->isKinematic);
        EXPECT_FALSE(lid->GetBool("Open"));
        EXPECT_TRUE(lid->GetBool("Close"));
        // The lid is switched off between 2.9 and 3.1 s after the release. The station is already
        // inactive by then, so this delay has to keep running without it.
        seconds(2.9);
        EXPECT_TRUE(lid->enabled()) << "the lid plays its closing";
        seconds(0.2);
        EXPECT_FALSE(lid->enabled());
        world->destroy(&s.gameObject());
        frame();
    }
}

// The refinery asks whether the button is down, the park station whether it went down in this
// frame. No approach has run for either, so the poll does not depend on the start event.
TEST_F(RefineryTest, TheRefineryStartsOnAHeldButtonTheParkStationOnlyOnAPress) {
    auto* refinery = station<OilRefainery>("Refinery", false);
    auto* park = station<OilParkRefainery>("ParkFill", false);
    virtualInput.pressButton(InputSource::Script, "Filling");
    virtualInput.pressButton(InputSource::Script, "FillingPark");
    // The stations are still inactive here, so neither can see the press frame itself.
    frames(2);  // both buttons held, their press frame already gone
    refinery->gameObject().setActive(true);
    park->gameObject().setActive(true);
    frame();
    EXPECT_TRUE(refinery->isStartFilling);
    EXPECT_FALSE(park->isStartFillingPark);
    EXPECT_FALSE(park->effect->activeSelf());
    EXPECT_FLOAT_EQ(fill(*park), 0);

    // The release gets a frame of its own, so that the next press counts as a new one.
    virtualInput.releaseButton(InputSource::Script, "FillingPark");
    frame();
    virtualInput.pressButton(InputSource::Script, "FillingPark");
    frame();
    EXPECT_TRUE(park->isStartFillingPark);
    EXPECT_TRUE(park->effect->activeSelf());
}

// The latch is set by hand to skip the approach and the button. What remains is the fill and its
// ending, which with isCompleteLevel asks for the panel and leaves out the release.
TEST_F(RefineryTest, AFullTankThatCompletesTheLevelAsksForTheCompletePanelAfterItsDelay) {
    struct Case {
        const char* name;
        float delay;
    };
    for (const Case& c : {Case{"refinery", 1.0f}, Case{"park", 4.0f}}) {
        SCOPED_TRACE(c.name);
        GameObject* panels = world->createDetached("Panels");
        // Kept inactive like the level's holder. The delayed call is still expected to run on it.
        panels->setActive(false);
        world->attachToScene(panels);
        auto* ui = panels->addComponent<UIManagerObject>();
        UIManagerObject::instance = ui;

        const bool isRefinery = std::string(c.name) == "refinery";
        platform::Component* s = nullptr;
        if (isRefinery) {
            auto* r = station<OilRefainery>("Refinery");
            r->isCompleteLevel = true;
            r->isStartFilling = true;
            s = r;
        } else {
            auto* p = station<OilParkRefainery>("ParkFill");
            p->isCompleteLevel = true;
            frame();  // its first activation clears the latch
            p->isStartFillingPark = true;
            s = p;
        }
        // The limit of 260 leaves room for the slower park fill of 250 or 251 frames.
        ASSERT_NE(framesUntilGone(*s, 260), -1);
        EXPECT_TRUE(ui->isAnyPanel) << "the complete panel is on its way";
        EXPECT_TRUE(ui->isInvoking("ShowLevelComplete"));
        EXPECT_FALSE(truckBody()->isKinematic);
        // The delay is bracketed by a tenth of a second on each side: 0.9 and 1.1 s for the
        // refinery, 3.9 and 4.1 s for the park station.
        seconds(c.delay - 0.1);
        EXPECT_TRUE(ui->isInvoking("ShowLevelComplete")) << "not before its delay";
        seconds(0.2);
        EXPECT_FALSE(ui->isInvoking("ShowLevelComplete"));
        EXPECT_FALSE(lid->GetBool("Close")) << "a completing station does not release the truck";
        // Cleared before the panels are destroyed, so the static pointer never outlasts its
        // object.
        UIManagerObject::instance = nullptr;
        world->destroy(panels);
        world->destroy(&s->gameObject());
        frame();
    }
}

// A missing reference must cost one error line and skip its own step, without stopping the others.
// The three flags are on so that the park station also reaches for its optional parts.
TEST_F(RefineryTest, StationsWithoutTheirReferencesSayWhichAndDoNothing) {
    LogCapture errors;
    // The fixture's controller is taken away, so the stations have no way to the truck; it is put
    // back for the second half.
    LevelManger::instance = nullptr;
    GameObject* a = world->createObject("BareRefinery");
    auto* refinery = a->addComponent<OilRefainery>();
    GameObject* b = world->createObject("BarePark");
    auto* park = b->addComponent<OilParkRefainery>();
    park->isChangeMesh = park->isAnimateObject = park->isPatrollevel = true;
    TriggerObject::OnParkRefinery.raise();
    TriggerObject::OnOilRefinery.raise();
    // Outlasts the 3.6 s approach, so every step of it has met its missing reference.
    seconds(4);
    virtualInput.tapButton(InputSource::Script, "Filling");
    virtualInput.tapButton(InputSource::Script, "FillingPark");
    // More than the 251 frames a park fill may take, so a station that could fill would have
    // hidden itself. It also gives a repeated error many frames to show up, and each line is
    // counted once.
    frames(300);

    EXPECT_TRUE(a->activeSelf()) << "no bar to fill, so no end";
    EXPECT_TRUE(b->activeSelf());
    // The latch needs no references: the tap sets it even though there is no bar to fill.
    EXPECT_TRUE(refinery->isStartFilling);
    EXPECT_FALSE(truckBody()->isKinematic) << "nothing held the truck";
    for (const char* line :
         {"OilRefainery 'BareRefinery': camera is not set", "OilRefainery 'BareRefinery': fillingImage is not set",
          "OilRefainery 'BareRefinery': no level controller", "OilParkRefainery 'BarePark': oldmesh is not set",
          "OilParkRefainery 'BarePark': Image is not set", "OilParkRefainery 'BarePark': fillingImage is not set",
          "OilParkRefainery 'BarePark': no level controller"})
        EXPECT_EQ(errors.count(line), 1) << line << "\n" << errors.text();

    // A level controller but no marker: the truck stays where it is; a bar panel without its
    // image child cannot fill either.
    LevelManger::instance = level;
    auto* noMarker = station<OilRefainery>("NoMarker");
    noMarker->position = nullptr;
    // The panel itself stays, so this is a different case from the unset fillingImage above and
    // has its own error line.
    world->destroy(&noMarker->fillingImage->transform().child(0)->gameObject());
    const platform::Vec3 before = truck->transform().position();
    TriggerObject::OnParkRefinery.raise();
    // Well past the half second at which a station with a marker would have moved the truck there.
    seconds(1);
    EXPECT_NEAR(platform::Vec3::distance(truck->transform().position(), before), 0, 1e-4);
    EXPECT_EQ(errors.count("OilRefainery 'NoMarker': position is not set"), 1);
    // Latched directly, since this part is about the missing bar and not the button. The 300
    // frames exceed the refinery's 201, so a working bar would have ended the station.
    noMarker->isStartFilling = true;
    frames(300);
    EXPECT_TRUE(noMarker->gameObject().activeSelf());
    EXPECT_EQ(errors.count("OilRefainery 'NoMarker': fillingImage has no child 0 with an Image"), 1);
}

}  // namespace
