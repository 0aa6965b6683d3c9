/*
 * Gathers keys, on-screen buttons, tilt and gamepad into one set of driving inputs and hands it to
 * a vehicle on each update. Sources are merged, not ranked: a pedal takes its largest reading,
 * steering the strongest deflection, and handbrake and nitro whichever control is held. The scheme
 * decides which extra steering source is read and which control group shows. The scheme's store
 * and source callbacks are static and shared by all instances; the source has to be set before
 * start, which asks it once.
 */
#include "platform/packages/drive/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/drive/drive_bindings.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_controller.h"

namespace platform {

namespace {
// Compares strength, not sign: 0.3 and -1 give -1. On a tie the first value stays.
float larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
}  // namespace

std::function<void(int)>& MobileControls::store() {
    static std::function<void(int)> f;
    return f;
}

std::function<int()>& MobileControls::source() {
    static std::function<int()> f;
    return f;
}

void MobileControls::setSchemeStore(std::function<void(int)> f) { store() = std::move(f); }
void MobileControls::setSchemeSource(std::function<int()> f) { source() = std::move(f); }

void MobileControls::SetControlScheme(int scheme) {
    // An out-of-range number is ignored, so a bad saved value leaves the present scheme in place.
    if (scheme < 0 || scheme >= kSchemeCount) return;
    controlScheme = scheme;
    showSchemeControls();
}

void MobileControls::showSchemeControls() {
    for (size_t i = 0; i < schemeControls.size(); ++i)
        if (GameObject* group = schemeControls[i].get()) group->setActive(static_cast<int>(i) == controlScheme);
}

void MobileControls::SwitchControls() {
    // Cycles 0, 1, 2 and back to 0; a scheme above 2 also goes to 0.
    controlScheme = controlScheme >= 2 ? 0 : controlScheme + 1;
    showSchemeControls();
    // Only switching writes to the store; SetControlScheme does not, so loading the saved scheme
    // in start never writes it back.
    if (store()) store()(controlScheme);
}

VehicleController* MobileControls::target() const {
    // An assigned vehicle wins; otherwise the player's is looked up on each call, so one enabled
    // later is picked up.
    if (VehicleController* v = vehicle.get()) return v;
    return DriveSceneManager::activePlayerVehicle();
}

void MobileControls::start() {
    if (source()) SetControlScheme(source()());
    // Needed even after SetControlScheme, which shows nothing when it rejects the number and is
    // not called without a source.
    showSchemeControls();
    // Each virtual input learns the keys once, however many scenes bring controls along.
    static const VirtualInput* bound = nullptr;
    VirtualInput& js = VirtualInput::current();
    if (bound != &js) {
        for (const DriveKey& k : kDriveKeys) js.bindKey(k.key, k.button);
        bound = &js;
    }
}

void MobileControls::update() {
    VehicleController* v = target();
    if (!v) return;
    const VirtualInput& js = VirtualInput::current();
    const Input& in = Input::current();

    // The keyboard, a gamepad, the wheel (1) and the joystick (3) all arrive on the axes.
    float steer = js.axis("Horizontal");
    const float vertical = js.axis("Vertical");
    if (controlScheme == 0) {
        // Left and Right held together cancel out to 0.
        steer = larger(steer, (js.buttonHeld("Right") ? 1.0f : 0.0f) - (js.buttonHeld("Left") ? 1.0f : 0.0f));
    } else if (controlScheme == 2) {
        const float x = in.acceleration().x;
        // Taking the dead zone off makes steering grow from 0 at its edge instead of jumping. With
        // a dead zone of 0.1 and sensitivity 2, x = 0.3 gives 0.4 and x = -0.3 gives -0.4.
        const float tilt = std::fabs(x) < tiltDeadZone ? 0.0f : (x - std::copysign(tiltDeadZone, x)) * tiltSensitivity;
        steer = larger(steer, std::clamp(tilt, -1.0f, 1.0f));
    }
    // One axis serves both pedals: 0.6 is throttle 0.6 and brake 0, -0.6 the reverse. The 0 keeps
    // the idle pedal from going negative.
    float throttle = std::max({js.buttonHeld("Throttle") ? 1.0f : 0.0f, vertical, 0.0f});
    float brake = std::max({js.buttonHeld("Brake") ? 1.0f : 0.0f, -vertical, 0.0f});
    bool handbrake = js.buttonHeld("Handbrake");
    bool nitro = js.buttonHeld("Nitro");
    if (in.gamepadConnected()) {
        throttle = std::max(throttle, in.gamepadAxis(kThrottleTrigger));
        brake = std::max(brake, in.gamepadAxis(kBrakeTrigger));
        handbrake = handbrake || in.gamepadButton(kHandbrakeButton);
        nitro = nitro || in.gamepadButton(kNitroButton);
    }
    v->SetInput(throttle, brake, steer, handbrake ? 1.0f : 0.0f);
    v->nitroInput = nitro;
}

void MobileControls::onDisable() {
    // Hidden controls must not leave the pedal down.
    if (VehicleController* v = target()) v->ResetInput();
}

void MobileControls::describe(TypeBuilder<MobileControls>& t) {
    t.field("controlScheme", &MobileControls::controlScheme)
        .field("vehicle", &MobileControls::vehicle)
        .field("tiltSensitivity", &MobileControls::tiltSensitivity)
        .field("tiltDeadZone", &MobileControls::tiltDeadZone)
        .field("schemeControls", &MobileControls::schemeControls)
        .op("SetControlScheme", &MobileControls::SetControlScheme)
        .op("SwitchControls", &MobileControls::SwitchControls);
}

}  // namespace platform
