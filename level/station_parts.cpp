/*
 * Switches the scene parts of a station on and off and finds the Image that shows its fill,
 * logging an error where a reference is missing instead of failing. Both paths end in one
 * reporter, which puts the station's name and the owner's object name in front of the message.
 */
#include "level/station_parts.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"

void StationParts::show(const platform::Component& owner, const platform::Ref<platform::GameObject>& object,
                        const char* field, bool on) {
    if (platform::GameObject* o = object.get())
        o->setActive(on);
    else
        reportOnce(owner, field, std::string(field) + " is not set");
}

platform::Image* StationParts::fillImage(const platform::Component& owner, const platform::Ref<platform::GameObject>& panel) {
    platform::GameObject* p = panel.get();
    if (!p) {
        reportOnce(owner, "fillingImage", "fillingImage is not set");
        return nullptr;
    }
    platform::Transform* child = p->transform().child(0);
    platform::Image* image = child ? child->gameObject().getComponent<platform::Image>() : nullptr;
    if (!image) reportOnce(owner, "fillingImage:Image", "fillingImage has no child 0 with an Image; the tank cannot fill");
    return image;
}

// The key separates faults: "fillingImage" for a missing panel, "fillingImage:Image" for a panel
// without the Image, so one does not hide the other.
void StationParts::reportOnce(const platform::Component& owner, const std::string& key, const std::string& what) {
    reported_.error(key, station_ + " '" + owner.gameObject().name() + "'", what);
}
