#pragma once
// Drivetrain: the engine, the automatic gearbox and the steering of a vehicle as plain
// arithmetic on its tuning, free of any physics. The vehicle rig asks it, once per physics step,
// how hard the driven wheels push and how far the front wheels turn.

#include "platform/packages/drive/vehicle_tuning.h"

namespace platform {

// Torque at the flywheel (N·m) at `rpm`, linear between the curve's points; the first point's
// torque below the curve, none above its last point (the rev limiter).
float engineTorqueAt(const EngineTuning& engine, float rpm);

// The largest steering angle (degrees) at a road speed: full lock when slow, narrowing to the
// high-speed angle at the fade speed, so a heavy vehicle cannot be thrown into a turn at speed.
float steerLimitAt(const SteeringTuning& steering, float speedKmh);

// Engine speed for a road speed in a gear (1..n forward, -1 reverse), before any clutch slip.
float engineRpmAtSpeed(const VehicleParams& tuning, int gear, float speedMs, float wheelRadius);

// Sound pitch for an engine speed: minPitch at idle, maxPitch at the rev limit.
float enginePitchAt(const VehicleParams& tuning, float rpm);

struct DriveRequest {
    float throttle = 0;       // 0..1 along the selected direction
    float forwardSpeed = 0;   // m/s along the vehicle's forward axis (negative rolling backwards)
};

class Drivetrain {
public:
    explicit Drivetrain(const VehicleParams& tuning);

    // Advances `dt` seconds: picks the gear, and returns the total drive force at the driven
    // wheels' contact patches in newtons (negative pushes backwards, in reverse).
    float step(float dt, const DriveRequest& request);

    // Braking force of the closed throttle through the driveline, N (0 in neutral or shifting).
    float engineBrakeForce() const;

    // -1 reverse, 1..n forward.
    int gear() const { return gear_; }
    bool reverse() const { return gear_ < 0; }
    bool shifting() const { return shiftTimer_ > 0; }
    void selectReverse();
    void selectForward();
    // Engine speed as reported (follows the true speed at the tuning's rpm rate).
    float rpm() const { return shownRpm_; }
    // The engine speed the last step ran at.
    float engineRpm() const { return engineRpm_; }

private:
    float ratio(int gear) const;

    const VehicleParams& t_;
    float wheelRadius_;
    int gear_ = 1;
    float shiftTimer_ = 0;
    float engineRpm_;
    float shownRpm_;
};

// Steering that turns towards its input at the tuning's rate, within the speed's limit.
class SteeringRack {
public:
    explicit SteeringRack(const SteeringTuning& steering) : s_(steering) {}
    // input -1 (full left) .. 1 (full right); returns the wheel angle in degrees, positive right.
    float step(float dt, float input, float speedKmh);
    float angle() const { return angle_; }
    void reset() { angle_ = 0; }

private:
    const SteeringTuning& s_;
    float angle_ = 0;
};

}  // namespace platform
