#pragma once
// ItemElement: one app of the more-apps page's built-in list (scene data).

#include <string>

#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/sprite.h"

struct ItemElement : platform::Record {
    static void describe(platform::RecordBuilder<ItemElement>& t);

    platform::Ref<platform::Sprite> AppIcon;
    std::string AppName;
    std::string AppId;
};
