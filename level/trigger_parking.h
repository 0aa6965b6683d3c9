#pragma once
// TriggerParking: a parking bay with a security scan. The vehicle holds still in the bay until
// the bay's own indicator fills (per physics step); then the vehicle is frozen at the bay's
// marker, the driving controls go, and a guard walks a path round it. When the path says the
// scan is done (FinishSecurityScan) the gate opens and vehicle and controls are released. Path
// events stop the guard for a while (Pause). A bay runs once.

#include <string>

#include "platform/core/component.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Animator;
class Image;
class PathFollower;
}  // namespace platform

class TriggerParking : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TriggerParking>& t);

    static constexpr float kFillStep = 0.01f;  // per physics step
    static constexpr float kScanDelay = 0.1f;

    platform::Ref<platform::Image> image;
    bool isPark = false;
    platform::Ref<platform::GameObject> playerPosition;
    platform::Ref<platform::GameObject> securityGuard;
    platform::Ref<platform::GameObject> gate;
    platform::Ref<platform::GameObject> player;

    void onTriggerStay(platform::Collider& other) override;

    platform::Routine SecurityScan();
    void FinishSecurityScan();
    void Pause(float seconds);
    platform::Routine Wait(float secs);

private:
    void park(platform::Collider& other);
    platform::PathFollower* guardPath();
    platform::Animator* guardAnimator();
    void setWalk(bool walk);
    void showControls(bool on);
    void showFirstChild(bool on);
    void reportOnce(const std::string& key, const std::string& what);

    platform::RoutineHandle resume_;  // the Wait of the latest Pause, if it is still pending
    platform::OnceLog reported_;  // what this bay has already logged
};
