/*
 * Switches and fills scene parts for a menu component that passes itself in as the owner. Each
 * call either acts on the part or goes to reportOnce, which builds the message prefix from the
 * component name and the owner's path, so callers need no null checks of their own.
 */
#include "menu/menu_scene_parts.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

void MenuSceneParts::show(const platform::Component& owner, const platform::Ref<platform::GameObject>& object,
                          std::string_view field, bool on) {
    if (platform::GameObject* o = object.get())
        o->setActive(on);
    else
        reportOnce(owner, field, std::string(field) + " is not set");
}

void MenuSceneParts::setText(const platform::Component& owner, const platform::Ref<platform::Text>& text,
                             std::string_view field, const std::string& value) {
    if (platform::Text* t = text.get())
        t->text = value;
    else
        reportOnce(owner, field, std::string(field) + " is not set");
}

platform::GameObject* MenuSceneParts::child(const platform::Component& owner, const platform::GameObject& parent,
                                            int index, std::string_view field) {
    if (index < parent.transform().childCount()) return &parent.transform().child(index)->gameObject();
    // The index is part of the key, so each missing child is reported separately: "Levels:2" does
    // not silence "Levels:3". The caller must pass an index of 0 or more.
    reportOnce(owner, std::string(field) + ":" + std::to_string(index),
               std::string(field) + " '" + parent.name() + "' has no child " + std::to_string(index));
    return nullptr;
}

void MenuSceneParts::reportOnce(const platform::Component& owner, std::string_view key, std::string_view what) {
    reported_.error(key, component_ + " on '" + owner.gameObject().path() + "'", what);
}
