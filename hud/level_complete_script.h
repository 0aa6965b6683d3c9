#pragma once
// LevelCompleteScript: the level-complete panel's bookkeeping and buttons. When the panel opens
// it stops the level clock and shows its time, unlocks the next level of the series being
// played, offers restart instead of next in free drive and hides the banner. Its buttons go to
// the next level (or the menu), replay the level or return home, each through the loading
// screen's scene loader, and mark the first game as over.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class LevelSpawningManager;

class LevelCompleteScript : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelCompleteScript>& t);

    platform::Ref<LevelSpawningManager> LEVEL_SPAWN_MANAGER;
    int reward = 0;
    platform::Ref<platform::Text> allcoin;
    platform::Ref<platform::Text> position;
    platform::Ref<platform::Text> rewardtext;
    platform::Ref<platform::Text> timetocompleteLevel;
    // Set by replay so the reloaded level knows it was replayed; cleared by the next complete
    // panel to open.
    static bool oneTimeInstantiate;
    platform::Ref<platform::GameObject> LOADING;
    platform::Ref<platform::GameObject> nextbutton;
    platform::Ref<platform::GameObject> starobj;
    platform::Ref<platform::GameObject> restartButton;

    void onEnable() override;
    void start() override;

    void NextButtonEvent();
    void ReplayButtonEvent();
    void RedirectHome();

private:
    void showLoading() const;
    void load(const std::string& scene) const;
};
