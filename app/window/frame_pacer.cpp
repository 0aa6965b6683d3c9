#include "app/window/frame_pacer.h"

#include <algorithm>

double FramePacer::waitBefore(double now) const {
    if (!started_ || interval_ <= 0) return 0;
    const double due = last_ + interval_ - kSlack;
    // A clock that went backwards, or a long stall: start now.
    if (now < last_) return 0;
    return std::max(0.0, due - now);
}
