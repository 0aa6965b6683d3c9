/*
 * Gives the flight tests a ready scene and a short way to take off in it. SetUp installs physics
 * and input, builds the level, the truck and the flying template, links the cameras, canvases and
 * buttons to the GameController, and ends with one frame. From then on a test calls the controller
 * and reaches the vehicle in the air through flyer() and flyCar(), which ask the controller afresh
 * each time. Time scale, shake and the two instance pointers are static, so SetUp and TearDown
 * between them keep one test's state out of the next.
 */
#pragma once
// A gameplay scene cut down to what flight touches: the level controller's fields, the truck
// with its trigger router, arrow and flying-vehicle template, the GameController with both
// camera-and-canvas pairs and buttons, the throttle slider, a flight camera with CarCamera and
// a PanWM child, and flat ground on layer 0.

#include <memory>

#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/slider.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/car_camera.h"
#include "vehicle/car_controller.h"
#include "vehicle/game_controller.h"
#include "vehicle/pan_wm.h"
#include "vehicle/particil_controller.h"

namespace vehicletest {

class FlightRig : public testsupport::GameWorldFixture {
protected:
    using GameObject = platform::GameObject;

    void SetUp() override {
        physics = &platform::PhysicsWorld::install(*world);
        input = std::make_unique<platform::Input>(*world);
        stick = std::make_unique<platform::VirtualInput>(*world, *input);
        // Start_flying leaves the scale at 0, and both this and the shake are static, so neither
        // may be taken over from an earlier test.
        platform::Time::setTimeScale(1);
        PanWM::shake_value = 0;

        GameObject* holder = world->createDetached("Level");
        holder->setActive(false);  // the controller's fields only, none of its start-up
        world->attachToScene(holder);
        level = holder->addComponent<LevelManger>();
        // Set by hand, because the controller's own start-up does not run on the inactive holder.
        LevelManger::instance = level;
        slider = world->createObject("Throttle")->addComponent<platform::Slider>();
        level->slider = slider;

        ground = world->createObject("Ground");
        // The box is 2 thick and centred at y -1, so its top face lies at y 0 and a height in the
        // tests is a height above the ground. A flyer spawned at y 5 is 2 tall and has its
        // underside at 4.
        ground->transform().setPosition({0, -1, 0});
        ground->addComponent<platform::BoxCollider>()->size = {2000, 2, 2000};

        truck = world->createObject("Truck");
        truck->setTag("Player");
        truck->transform().setPosition({10, 5, 20});  // the flyer spawns clear of the ground
        // Turned away from identity, so a take-off that lost the rotation would be noticed.
        truck->transform().setRotation(platform::Quat::euler(0, 90, 0));
        router = truck->addComponent<TriggerObject>();
        truckArrow = world->createDetached("Arrow", &truck->transform());
        router->arrow = truckArrow;
        // Take-off gets its vehicle from this field on the truck, so a test can take flight away
        // by clearing it.
        router->ObjectToFly = flyerTemplate = buildFlyer();
        level->selectPlayer = truck;
        level->ArrowSelectedPlayer = truckArrow;

        GameObject* gc = world->createObject("GameController");
        controller = gc->addComponent<GameController>();
        controller->driveCamera = driveCamera = world->createObject("DriveCamera");
        controller->driveCanvas = driveCanvas = world->createObject("DriveCanvas");
        flyCanvas = world->createDetached("FlyCanvas");
        // Switched off before it is attached, so the canvas is never active in the scene until
        // take-off. Components that a test adds to it stay dormant until then as well.
        flyCanvas->setActive(false);
        world->attachToScene(flyCanvas);
        controller->fly_canvas = flyCanvas;
        flyCamera = world->createDetached("FlyCamera");
        flyCamera->setActive(false);
        follow = flyCamera->addComponent<CarCamera>();
        GameObject* pan = world->createDetached("Pan", &flyCamera->transform());
        shake = pan->addComponent<PanWM>();
        // Nothing in the rig enables it, so a test that finds it on knows that the flight code did
        // it.
        shake->setEnabled(false);
        world->attachToScene(flyCamera);
        controller->fly_camera = flyCamera;
        controller->land_button = landButton = world->createObject("Land");
        controller->flybutton = flyButton = world->createObject("Fly");
        // Lets the objects above go through a frame before the test makes its first call.
        frame();
    }
    void TearDown() override {
        // Both statics point into this world, so they are cleared before the base class tears it
        // down.
        LevelManger::instance = nullptr;
        GameController::instance = nullptr;
        platform::Time::setTimeScale(1);
        GameWorldFixture::TearDown();
    }

    // The flying-vehicle template, outside the scene as the truck templates hold it.
    GameObject* buildFlyer() {
        GameObject* f = world->createDetached("Flyer");
        f->setTag("Player");
        auto* body = f->addComponent<platform::Rigidbody>();
        // The vehicle flies without gravity until EndFly switches it on for the descent.
        body->useGravity = false;
        body->drag = 0.5f;
        f->addComponent<platform::BoxCollider>()->size = {4, 2, 8};
        auto* car = f->addComponent<CarController>();
        // A bit mask, not a layer number: 1 has bit 0 set, which selects layer 0, where the ground
        // is.
        car->layer = 1;
        // Being a child of the template, the arrow is copied along with it, and the copy's
        // reference leads to its own arrow.
        car->arrow = world->createDetached("FlyArrow", &f->transform());
        GameObject* wings = world->createDetached("Wings", &f->transform());
        auto* flames = wings->addComponent<ParticilController>();
        flames->fireparticleLeft = world->createDetached("FlameL", &wings->transform());
        flames->fireparticlRight = world->createDetached("FlameR", &wings->transform());
        // Flames, tween and blast all start off, so finding one on in a test means that something
        // in flight switched it on.
        flames->fireparticleLeft->setActive(false);
        flames->fireparticlRight->setActive(false);
        GameObject* flap = world->createDetached("Flap", &wings->transform());
        auto* tween = flap->addComponent<platform::RotationTween>();
        tween->setEnabled(false);
        car->flyWings = wings;
        car->explesionPartical = world->createDetached("Blast", &f->transform());
        car->explesionPartical->setActive(false);
        return f;
    }

    // Null before take-off and again after touch-down or a respawn. Don't keep the pointer across
    // those, or across a second take-off, which replaces the vehicle.
    GameObject* flyer() const { return controller->flyingObject.get(); }
    CarController* flyCar() const { return flyer() ? flyer()->getComponent<CarController>() : nullptr; }

    // Take-off with time resumed, as the flight canvas's info panel does once closed.
    void takeOff() {
        controller->Start_flying();
        // Must follow Start_flying, which sets the scale to 0. The frame after it then runs with
        // time moving.
        platform::Time::setTimeScale(1);
        frame();
    }

    platform::PhysicsWorld* physics = nullptr;
    std::unique_ptr<platform::Input> input;
    // Built on *input, so it is declared after it: members are destroyed in reverse order, and the
    // stick goes before the input it refers to.
    std::unique_ptr<platform::VirtualInput> stick;
    LevelManger* level = nullptr;
    platform::Slider* slider = nullptr;
    GameObject* ground = nullptr;
    GameObject* truck = nullptr;
    TriggerObject* router = nullptr;
    GameObject* truckArrow = nullptr;
    GameObject* flyerTemplate = nullptr;
    GameController* controller = nullptr;
    GameObject* driveCamera = nullptr;
    GameObject* driveCanvas = nullptr;
    GameObject* flyCanvas = nullptr;
    GameObject* flyCamera = nullptr;
    CarCamera* follow = nullptr;
    PanWM* shake = nullptr;
    GameObject* landButton = nullptr;
    GameObject* flyButton = nullptr;
};

// Signed degrees in (-180, 180] from an Euler reading in [0, 360).
inline float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace vehicletest
