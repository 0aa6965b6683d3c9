#pragma once
// OffObjectInFly: hides `OffObject` from take-off until landing starts (heavy scenery the
// flight need not draw).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class OffObjectInFly : public platform::Component {
public:
    static void describe(platform::TypeBuilder<OffObjectInFly>& t);

    platform::Ref<platform::GameObject> OffObject;

    void onEnable() override;
    void onDisable() override;
    void OffObjects(bool value);
};
