/*
 * Turns throttle and road speed into wheel force, and steering input into a wheel angle.
 * Drivetrain::step settles the gear first, then derives the engine speed from gear and road speed,
 * and last the force from the torque at that speed. selectForward and selectReverse change
 * direction between steps, and engineBrakeForce uses the engine speed the last step left. Both
 * classes keep a reference to their tuning, which therefore has to outlive them.
 */
#include "platform/packages/drive/drivetrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);

float drivenRadius(const VehicleParams& t) {
    float sum = 0;
    int n = 0;
    for (const WheelTuning& w : t.wheels)
        if (w.drive) sum += w.radius, ++n;
    // The mean of the driven wheels; with none driven, the fallback avoids a division by zero.
    return n ? sum / static_cast<float>(n) : 0.5f;
}
}  // namespace

float engineTorqueAt(const EngineTuning& engine, float rpm) {
    const auto& c = engine.torqueCurve;
    if (c.empty()) return 0;
    if (rpm <= c.front().x) return c.front().y;
    // The limiter cuts torque from maxRpm on, even where the curve runs further.
    if (rpm >= engine.maxRpm || rpm > c.back().x) return 0;
    // The points have to be sorted by rising rpm. Between (1000, 800) and (1400, 1200), 1200 rpm
    // lies halfway and gives 1000.
    for (size_t i = 1; i < c.size(); ++i)
        if (rpm <= c[i].x) return lerp(c[i - 1].y, c[i].y, inverseLerp(c[i - 1].x, c[i].x, rpm));
    return 0;
}

float steerLimitAt(const SteeringTuning& s, float speedKmh) {
    return lerp(s.maxAngle, s.highSpeedAngle, std::fabs(speedKmh) / s.fadeSpeedKmh);
}

float engineRpmAtSpeed(const VehicleParams& t, int gear, float speedMs, float wheelRadius) {
    const float r = gear < 0 ? t.gearbox.reverseRatio
                             : t.gearbox.ratios[static_cast<size_t>(std::clamp(gear, 1, int(t.gearbox.ratios.size())) - 1)];
    // 10 m/s on 0.5 m wheels is 20 rad/s; a ratio of 2 and a final drive of 4 make it 160 rad/s,
    // about 1528 rpm.
    return std::fabs(speedMs) / wheelRadius * r * t.gearbox.finalDrive * kRadPerSecToRpm;
}

float enginePitchAt(const VehicleParams& t, float rpm) {
    if (!t.hasEngine) return t.sound.minPitch;
    return lerp(t.sound.minPitch, t.sound.maxPitch, inverseLerp(t.engine.idleRpm, t.engine.maxRpm, rpm));
}

Drivetrain::Drivetrain(const VehicleParams& tuning)
    : t_(tuning), wheelRadius_(drivenRadius(tuning)), engineRpm_(tuning.engine.idleRpm), shownRpm_(tuning.engine.idleRpm) {}

float Drivetrain::ratio(int gear) const {
    if (gear < 0) return t_.gearbox.reverseRatio;
    return t_.gearbox.ratios[static_cast<size_t>(gear - 1)];
}

void Drivetrain::selectReverse() {
    if (gear_ < 0) return;
    gear_ = -1;
    // A change of direction costs a full shift time, during which step returns no force.
    shiftTimer_ = t_.gearbox.shiftTime;
}

void Drivetrain::selectForward() {
    if (gear_ > 0) return;
    gear_ = 1;
    shiftTimer_ = t_.gearbox.shiftTime;
}

float Drivetrain::step(float dt, const DriveRequest& req) {
    if (!t_.hasEngine || t_.gearbox.ratios.empty()) return 0;
    const EngineTuning& e = t_.engine;
    const float throttle = clamp01(req.throttle);
    const int topGear = static_cast<int>(t_.gearbox.ratios.size());
    float gearRpm = engineRpmAtSpeed(t_, gear_, req.forwardSpeed, wheelRadius_);

    if (shiftTimer_ > 0) {
        shiftTimer_ -= dt;
        if (shiftTimer_ < 1e-4f) shiftTimer_ = 0;  // steps of 0.02 s do not add up exactly
    } else if (gear_ > 0) {
        // At most one gear changes per step. Going from ratio 4 to 2 at 2000 rpm lands at 1000, so
        // downShiftRpm has to lie below that or the box would shift straight back.
        if (gearRpm > t_.gearbox.upShiftRpm && gear_ < topGear) {
            ++gear_;
            shiftTimer_ = t_.gearbox.shiftTime;
        } else if (gearRpm < t_.gearbox.downShiftRpm && gear_ > 1) {
            --gear_;
            // Changing down needs no pause: the driver is slowing, not pulling.
        }
        gearRpm = engineRpmAtSpeed(t_, gear_, req.forwardSpeed, wheelRadius_);
    }

    // Below the launch speed the clutch slips and the engine runs free of the wheels.
    const float freeRpm = lerp(e.idleRpm, e.launchRpm, throttle);
    engineRpm_ = std::max(gearRpm, freeRpm);
    // Only the shown speed is capped and smoothed; torque uses engineRpm_ as it is, so
    // overspeeding meets the limiter.
    shownRpm_ = moveTowards(shownRpm_, std::min(engineRpm_, e.maxRpm), e.rpmRate * dt);
    // Left only after both engine speeds are updated, so they stay current while shifting or
    // coasting.
    if (shiftTimer_ > 0 || throttle <= 0) return 0;

    const float torque = engineTorqueAt(e, engineRpm_) * throttle;
    const float force = torque * ratio(gear_) * t_.gearbox.finalDrive * e.efficiency / wheelRadius_;
    return gear_ < 0 ? -force : force;
}

float Drivetrain::engineBrakeForce() const {
    if (!t_.hasEngine || shiftTimer_ > 0) return 0;
    // Drag grows with engine speed: none at idle, the full figure at the limiter.
    const float share = inverseLerp(t_.engine.idleRpm, t_.engine.maxRpm, engineRpm_);
    return t_.engine.engineBrakeTorque * share * ratio(gear_) * t_.gearbox.finalDrive / wheelRadius_;
}

float SteeringRack::step(float dt, float input, float speedKmh) {
    const float target = clamp(input, -1.0f, 1.0f) * steerLimitAt(s_, speedKmh);
    // At a rate of 60 the angle moves at most 1.2 degrees in a 0.02 s step, also when rising speed
    // narrows the limit.
    angle_ = moveTowards(angle_, target, s_.rate * dt);
    return angle_;
}

}  // namespace platform
