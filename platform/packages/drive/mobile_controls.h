#pragma once
// MobileControls: the logic of the on-screen driving controls (the window draws them). Each
// frame it turns the active control scheme's input, the keyboard and a gamepad into pedals,
// steering, handbrake and nitrous for its vehicle (the active player vehicle unless one is
// set). Schemes:
//   0 arrow buttons: virtual buttons "Left", "Right", "Throttle", "Brake";
//   1 steering wheel: the on-screen wheel feeds the "Horizontal" axis, pedals as buttons;
//   2 tilt: the accelerometer's x steers, pedals as buttons;
//   3 joystick: the on-screen joystick's "Horizontal" and "Vertical" axes.
// In every scheme the keyboard (arrows/WASD on the axes, Space "Handbrake", N or Left Shift
// "Nitro") and a gamepad (stick, triggers, A handbrake, X nitrous) work as well; on a desktop
// the keys stand in for the tilt.
//
// The chosen scheme is the game's to keep: it sets the store hook and the source, the controls
// read the source when they start and write through the hook when SwitchControls changes it.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class VehicleController;

class MobileControls : public Component {
public:
    static void describe(TypeBuilder<MobileControls>& t);

    static constexpr int kSchemeCount = 4;

    int controlScheme = 0;
    Ref<VehicleController> vehicle;  // null: the active player vehicle
    float tiltSensitivity = 2.5f;   // steer per g of sideways tilt
    float tiltDeadZone = 0.05f;     // g
    // The on-screen controls of each scheme, by scheme index (an entry may be empty: tilt has
    // none); only the chosen scheme's are shown. Controls every scheme uses sit outside them.
    std::vector<Ref<GameObject>> schemeControls;

    // The game's settings: values outside 0–3 leave the scheme as it is.
    void SetControlScheme(int scheme);
    // The in-level switch: 0 → 1 → 2 → 0 (the joystick scheme is chosen from the settings
    // only); writes the new scheme through the store hook.
    void SwitchControls();

    static void setSchemeStore(std::function<void(int)> store);
    static void setSchemeSource(std::function<int()> source);

    // The vehicle fed this frame.
    VehicleController* target() const;

    void start() override;
    void update() override;
    void onDisable() override;

private:
    void showSchemeControls();
    static std::function<void(int)>& store();
    static std::function<int()>& source();
};

}  // namespace platform
