#pragma once
// FramePacer: keeps frames from starting more often than the display shows them when vsync was
// asked for but the swap does not wait (Xvfb, some drivers, a window on another screen), so the
// game does not spin a core drawing frames nobody sees. Where the swap does wait, the frames
// already come an interval apart and it never waits.

class FramePacer {
public:
    // `interval` in seconds; 0 paces nothing.
    explicit FramePacer(double interval = 0) : interval_(interval) {}

    void setInterval(double interval) { interval_ = interval; }
    double interval() const { return interval_; }

    // How long to wait at `now` before the next frame may start (0: start it now).
    double waitBefore(double now) const;
    void frameStarted(double now) { last_ = now, started_ = true; }

private:
    // A frame may start this much early: a swap that waits ends just after the display's
    // refresh, and waiting on top of it could miss the next one.
    static constexpr double kSlack = 0.001;
    double interval_ = 0;
    double last_ = 0;
    bool started_ = false;
};
