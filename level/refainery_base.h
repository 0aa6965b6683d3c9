#pragma once
// RefaineryBase: what the two refinery stations share: the scene parts both switch (the field
// order the scene data sees), holding the truck at the station marker, and the two ways a fill
// ends: the level is complete, or the truck is released and the station goes away.

#include <string>

#include "level/station_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class RefaineryBase : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RefaineryBase>& t);

    platform::Ref<platform::GameObject> position;
    platform::Ref<platform::GameObject> animatedObject;
    platform::Ref<platform::GameObject> camera;
    platform::Ref<platform::GameObject> effect;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> fillingbutton;
    platform::Ref<platform::GameObject> fillingImage;
    platform::Ref<platform::GameObject> canvasControll;

    void EnableEffect();

protected:
    // `station` names the station in its log lines.
    explicit RefaineryBase(std::string station) : parts_(std::move(station)) {}

    // The station camera on, and the truck held at `position` by the level controller.
    void holdTruck();
    // The tank is full: with `completesLevel` the level ends `delay` seconds later; otherwise the
    // station's parts go off, the driving controls come back and the truck is free. Either way
    // the station goes away.
    void endFill(bool completesLevel, float delay);

    platform::Image* fillImage();
    void show(platform::Ref<platform::GameObject>& object, const char* field, bool on);
    void reportOnce(const std::string& key, const std::string& what);

private:
    StationParts parts_;
};
