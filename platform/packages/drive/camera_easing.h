#pragma once
// What the driving cameras share: how far to ease towards a target value in a frame, and the
// heading they follow.
//
// easeShare(rate, dt) is the share of the gap to close in a frame of dt seconds for a follow
// rate in 1/s (the cameras' damping fields): 1 - exp(-rate * dt), so the camera moves the same
// whatever the frame length (two half frames close what one whole frame does). The share is
// always within 0..1: a large rate or a long frame closes the whole gap, and never more.
//
// A rate of 0 or below means no easing at all: the value stays where it is. That is where a
// falling rate leads (a slower and slower follow), so a camera with damping 0 keeps the
// heading or the height it has, and one that must stay locked to its target takes a large
// rate. Frames of no time (and NaN) close nothing.

namespace platform {

class Transform;

float easeShare(float rate, float dt);

// The heading of a transform about world up, in degrees; level even when it pitches.
float levelHeading(const Transform& t);

}  // namespace platform
