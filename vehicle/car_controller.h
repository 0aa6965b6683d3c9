#pragma once
// CarController: the arcade controller of the flying vehicle. The stick turns the transform
// directly (yaw, pitch, an automatic bank and nose levelling), the throttle slider pushes the
// body forward each physics step, and the first 2 s force a climb. A crash at speed or water
// ends the level; while landing, a ray down its own axis hands over to the truck near the ground.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/physics/physics_world.h"

namespace platform {
class AudioSource;
class Rigidbody;
class Slider;
}  // namespace platform

class CarController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CarController>& t);

    static constexpr float kStartClimb = -0.7f;   // pitch input of the forced climb
    static constexpr float kStartForceTime = 2;   // seconds of forced climb
    static constexpr float kStartThrottle = 0.35f;
    static constexpr float kCrashThrottle = 0.5f;  // collisions at or below this are ignored
    static constexpr float kHandOverDistance = 10;
    static constexpr float kBankAngle = 25;
    static constexpr float kBankDeadZone = 0.1f;

    platform::Ref<platform::Rigidbody> _rig;
    platform::Ref<platform::AudioSource> engineSound;
    float power = 500;
    float xRotSpeed = 50;
    float yRotSpeed = 50;
    float enginePitch = 1;
    float hAxis = 0;
    float vAxis = 0;
    float gasThrottle = 0;
    float kph = 0;
    float mph = 0;
    platform::Ref<platform::Slider> slider;
    bool isEndFly = false;
    platform::Ref<platform::GameObject> flyWings;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> explesionPartical;
    float time = 0;
    bool StartForce = false;
    std::optional<platform::RaycastHit> hit;
    int layer = -1;  // layer mask of the ground ray (bit n = layer n)
    platform::Vec2 hTilt{0, 0};

    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    void EndFly();
    void OffWings();
    void GasPedal(platform::Slider* throttle);
    void ChangeBool();

    // One frame's steering of `transform()` from the given inputs (update() reads them from the
    // stick); public for the rules' own tests.
    void steer(float horizontal, float vertical, float dt);

private:
    float sliderValue() const;
    void setSlider(float value);
    void playWingTweens(bool play);

    platform::OnceLog faults_;
};
