/*
 * Turns a press of the back key or pad button into one action on the panels. update() polls the
 * input and calls Back(), which on-screen buttons reach through the bound op. Back() asks
 * actionFor() for a decision and then carries it out; actionFor() only reads state, so the order
 * of its tests is the whole priority rule.
 */
#include "hud/back_key.h"

#include <string>

#include "hud/controls_screen.h"
#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace {

// An unset or destroyed reference counts as not showing, and so does a panel that is on itself but
// sits under an inactive parent.
bool showing(const platform::Ref<platform::GameObject>& panel) {
    const platform::GameObject* o = panel.get();
    return o && o->activeInHierarchy();
}

}  // namespace

std::string_view backActionName(BackAction action) {
    // The null pointer serves only to name the enum type for the lookup; the entries are those
    // listed in CC_ENUM.
    for (const platform::EnumEntry& e : ccEnumEntries(static_cast<BackAction*>(nullptr)))
        if (e.value == static_cast<int>(action)) return e.name;
    return "?";
}

BackAction BackKey::actionFor(const UIManagerObject& panels) {
    // The pause menu first: the objective panel does not block a pause, so the pause menu can
    // sit over it, and back must close the one on top.
    if (ControlsScreen::showing()) return BackAction::CloseControls;
    if (showing(panels.pauseMenu)) return BackAction::HidePauseMenu;
    if (showing(panels.ObjectivePanel)) return BackAction::DisableObjectivePanel;
    if (!panels.isAnyPanel) return BackAction::ShowPauseMenu;
    return BackAction::Nothing;  // an end-of-level or revive panel: its own buttons decide
}

void BackKey::update() {
    const platform::Input& in = platform::Input::current();
    if (in.keyDown(kBackKey) || in.gamepadButtonDown(kBackPadButton)) Back();
}

void BackKey::Back() {
    UIManagerObject* panels = UIManagerObject::instance.get();
    if (!panels) {
        if (!saidNoPanels_)
            platform::log::error("BackKey on '" + gameObject().path() +
                                 "': the scene has no panel manager (UIManagerObject.instance); back does nothing");
        // Keeps a missing manager to one error per component instead of one per press.
        saidNoPanels_ = true;
        return;
    }
    const BackAction action = actionFor(*panels);
    platform::log::debug("BackKey: back " + std::string(backActionName(action)));
    switch (action) {
        // CloseControls was chosen because showing() was not null, and nothing in between closes a
        // screen, so the result is used without another check.
        case BackAction::CloseControls: ControlsScreen::showing()->Close(); break;
        case BackAction::HidePauseMenu: panels->HidePauseMenu(); break;
        case BackAction::DisableObjectivePanel: panels->DisableObjectivePanel(); break;
        case BackAction::ShowPauseMenu: panels->ShowPauseMenu(); break;
        case BackAction::Nothing: break;
    }
}

void BackKey::describe(platform::TypeBuilder<BackKey>& t) { t.op("Back", &BackKey::Back); }
