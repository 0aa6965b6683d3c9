#pragma once
// LevelSelecionHandler: the level-selection screen. Shows the button list of the stored series
// with its back button, keeps the coin label current, and takes the mode choices: free drive
// starts the gameplay scene behind the loading panel, a mission series stores the choice and
// refreshes its list so each button checks its lock again.

#include <vector>

#include "menu/menu_scene_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class LevelSelecionHandler : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelSelecionHandler>& t);

    std::vector<platform::Ref<platform::GameObject>> Levels;  // [0] level mode 0, [1] level mode 1
    platform::Ref<platform::GameObject> Modes;
    platform::Ref<platform::GameObject> Desertmode;
    platform::Ref<platform::GameObject> snowmode;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::GameObject> parkingquit;
    platform::Ref<platform::GameObject> careerquit;
    platform::Ref<platform::Text> coin1;

    void onEnable() override;
    void update() override;

    void FreeMode();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void UnlockModes();

private:
    // Hides both lists and back buttons, then shows the ones of `levelMode` (any value but 0
    // means the winged series).
    void showSeries(int levelMode);
    void showList(size_t index, bool on);
    void hideLockOverlay(const platform::Ref<platform::GameObject>& button, const char* field);
    void playClick();

    MenuSceneParts parts_{"LevelSelecionHandler"};
};
