#pragma once
// ItemView: the parts of one row of the more-apps list.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class ItemView : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ItemView>& t);

    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> appName;
    platform::Ref<platform::Button> btn;
};
