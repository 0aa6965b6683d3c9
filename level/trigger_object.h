#pragma once
// TriggerObject: the player vehicle's sense of touch. It reacts to the tagged volumes and solid
// objects the vehicle meets: finish, coins, checkpoints, water and fail volumes, parking
// obstacles, and the hold-to-complete zones ("Park", "FuelPark", "Attach") whose completion it
// announces on three game-wide channels. It also holds the vehicle's interchangeable bodies
// (chassis, trailer, second trailer, flying body, wings) that other components switch.
// Tags it does not know belong to other components and are ignored here.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_channel.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class UIManagerObject;

class TriggerObject : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TriggerObject>& t);

    platform::Ref<platform::GameObject> coinEffect;
    platform::Ref<platform::GameObject> flycarBody;
    platform::Ref<platform::GameObject> chassieBody;
    platform::Ref<platform::GameObject> trailerBody;
    platform::Ref<platform::GameObject> wings;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> lightbody;
    platform::Ref<platform::GameObject> flyCoinEffect;
    platform::Ref<platform::GameObject> ObjectToFly;
    platform::Ref<platform::GameObject> chassieJoint;
    platform::Ref<platform::GameObject> truckKnob;
    platform::Ref<platform::GameObject> secondTrailer;
    platform::Ref<platform::GameObject> water;
    platform::Ref<platform::GameObject> CheckpointEffect;
    platform::Ref<platform::Transform> positionOfTrailer;
    bool isTrailer = true;
    int counter = 0;
    static platform::EventChannel<> OnCarAttach;
    static platform::EventChannel<> OnParkRefinery;
    static platform::EventChannel<> OnOilRefinery;
    platform::Ref<platform::Image> attachFiller;
    platform::Ref<platform::GameObject> lapobject;
    bool IsOnce = true;

    void start() override;
    void onEnable() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onCollisionEnter(const platform::Collision& collision) override;

    void ChangeCamera();
    void ChangeToFly();
    void ChangeToGround();
    void OffWings();
    void OffCamera();
    void OffCoinEffect();
    void OffFlyCoinEffect();
    void OffLapObject();
    void OffAllSoubnds();
    void failcheck();

private:
    void finish(platform::GameObject& finishObject, bool brake);
    void stopDriving();
    void pickCoin(platform::GameObject& coin);
    void passCheckpoint(platform::GameObject& checkpoint);
    void hold(platform::GameObject& zone, float step, const platform::EventChannel<>& done);
    // The panel manager for a request, or null with one log line saying which request is lost.
    UIManagerObject* panels(const char* request) const;
    void complain(const std::string& what) const;

    bool reportedNoFiller_ = false;
};
