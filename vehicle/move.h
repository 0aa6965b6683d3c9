#pragma once
// Move: the garage's path camera. It eases along `points` / `orients` each physics step; element 0
// is first the temporary aim point and, `startTragetChange` seconds after enable, the selected
// vehicle's focus point, which it keeps aiming at once the last point is reached.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"
#include "platform/render/look_at_constraint.h"

namespace platform {
class GameObject;
}

class Move : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Move>& t);

    std::vector<platform::Ref<platform::GameObject>> points;
    std::vector<platform::Ref<platform::GameObject>> orients;
    float accuracy = 0;
    float speed = 0.01f;
    float startTragetChange = 0.1f;
    platform::Vec3 currentPosiition{0, 0, 0};
    platform::Vec3 targetPos{0, 0, 0};
    platform::Vec3 targetOr{0, 0, 0};
    int indexp = 0;
    int indexo = 0;
    platform::Ref<platform::GameObject> DummyTarget;
    platform::Ref<platform::GameObject> currentObject;
    platform::Ref<platform::GameObject> cameraLook;
    platform::Ref<platform::GameObject> constraintObject;
    platform::ConstraintSource constraintSource;

    void onEnable() override;
    void fixedUpdate() override;
    void SetNewTarget();
    void MakeRotation();

private:
    void aimAtFirst(const platform::Ref<platform::GameObject>& object);
    platform::LookAtConstraint* lookAt() const;
};
