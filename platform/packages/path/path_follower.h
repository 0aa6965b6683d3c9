#pragma once
// PathFollower: moves its object along a SplinePath at `speed` metres per second of scaled
// time, in update(). It starts at `startDistance` along the path; with `loop` it goes round
// again (an open path starts over at its first point), otherwise it stops at the end and
// invokes onEnd. With `orientToPath` its forward follows the direction of travel.
//
// Path events: each {point, onReached} is invoked once every time the follower reaches that
// point (on a looping path, again on every lap; the point it starts on counts when it first
// moves). The follower stands exactly on the point while the bindings run, and when one of them
// pauses or disables it, it stays there; all the events of that point still run.
//
// Pause() holds it where it is until Resume(); PauseFor(seconds) resumes by itself after that
// much scaled time. A disabled follower (or one on an inactive object) stays put.

#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/path/spline_path.h"

namespace platform {

struct PathEvent : Record {
    static void describe(RecordBuilder<PathEvent>& t);

    int point = 0;  // index into the path's points
    CallbackList onReached;
};

class PathFollower : public Component {
public:
    static void describe(TypeBuilder<PathFollower>& t);

    Ref<SplinePath> path;
    float speed = 5;  // metres per second; below 0 counts as 0
    bool loop = true;
    bool orientToPath = true;
    float startDistance = 0;
    std::vector<PathEvent> events;
    CallbackList onEnd;

    void Pause();
    void PauseFor(float seconds);
    void Resume();
    // Back to startDistance, as if it had not moved yet.
    void Restart();

    bool isPaused() const { return paused_; }
    bool isAtEnd() const { return atEnd_; }
    // Along the path within the current lap, and in total since the start.
    float distance() const;
    double travelled() const { return travelled_; }

    void update() override;
    // Moves by `seconds` of travel (update() does this with the frame time).
    void advance(float seconds);

private:
    void place();

    double travelled_ = 0;
    bool started_ = false;
    bool firstStep_ = true;  // the start point's events have not fired yet
    bool paused_ = false;
    float pausedFor_ = 0;  // > 0: seconds until PauseFor resumes
    bool atEnd_ = false;
};

}  // namespace platform
