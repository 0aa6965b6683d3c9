#pragma once
// CheckpointController: the level's route, a chain of checkpoints shown one at a time with the
// vehicle's guidance arrow pointing at the current one. Passing the last one shows the final
// point, or completes the level when there is none. The respawn reads `CheckpointId` and the
// chain; the trailer hookup advances it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class Checkpoint;
class LookAtTargetController;

class CheckpointController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CheckpointController>& t);

    std::vector<platform::Ref<Checkpoint>> CheckpointsList;
    platform::Ref<LookAtTargetController> Arrow;
    platform::Ref<Checkpoint> CurrentCheckpoint;
    int CheckpointId = 0;
    platform::Ref<platform::GameObject> FinalPoint;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void SetArrow();
    void OffObjects(bool value);
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    void CheckpointActivated();

private:
    void bindArrow();
    // Hides the current checkpoint and takes this controller's advance off its list.
    void releaseCurrent();

    int listenerToken_ = 0;  // this controller's listener on the current checkpoint
};
