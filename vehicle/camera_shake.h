#pragma once
// CameraShake: the boost view on the driving camera. On enable it shows the boost and wind
// effects and pulls the chase camera back for `shakeDuration`; afterwards it eases the distance
// in, hides the effects, and disables itself 1.5 s later so the next enable is a fresh boost.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {
class ChaseCamera;
class GameObject;
class Transform;
}  // namespace platform

class CameraShake : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CameraShake>& t);

    platform::Ref<platform::Transform> camTransform;
    float shakeDuration = 4;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    platform::Ref<platform::ChaseCamera> driveCamera;
    platform::Vec3 originalPos{0, 0, 0};
    platform::Ref<platform::GameObject> nosEffect;
    platform::Ref<platform::GameObject> airEffect;
    bool isOnce = false;

    void awake() override;
    void onEnable() override;
    void update() override;
    void DisableScript();
};
