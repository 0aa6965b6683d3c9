#pragma once
// TruckAttachHandler: the trailer hookup's cut-scene. When the hookup zone completes, the real
// truck is hidden and a look-alike cut-scene truck of the same model hooks up the trailer under
// a follow camera, briefly in slow motion; then the real truck comes back at the hookup marker
// with its trailer, the controls return and the checkpoint chain moves on by one.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"

class TruckAttachHandler : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TruckAttachHandler>& t);

    static constexpr float kLeadIn = 1;        // game seconds before the slow motion
    static constexpr float kSlowScale = 0.5f;
    static constexpr float kSlowSeconds = 0.5f;  // game seconds, one real second
    static constexpr float kTail = 3;          // game seconds after it

    std::vector<platform::Ref<platform::GameObject>> DummiesTruck;
    platform::Ref<platform::GameObject> selectedPLayer;
    platform::Ref<platform::GameObject> camera;
    platform::Ref<platform::GameObject> truckPosition;
    bool isSecondTruck = false;
    platform::Ref<platform::GameObject> showArrows;
    platform::Ref<platform::GameObject> hideArrows;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void StartAttached();
    platform::Routine AttacingProcess();
    void AttachForCutScene();
    void UnAttachForCutScene();

private:
    // The cut-scene truck for the stored vehicle index; null (reported once) when there is none.
    platform::GameObject* dummy();
    void followDummy(platform::GameObject* truck);
    void reportOnce(bool& reported, const std::string& what) const;

    bool slowMotion_ = false;  // this handler set the time scale and owes setting it back
    bool reportedDummy_ = false;
    bool reportedCamera_ = false;
};
