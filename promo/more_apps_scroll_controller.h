#pragma once
// MoreAppsScrollController: the rows of the more-apps page, made from a row template (which
// carries an ItemView) under the list container.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/ui/sprite.h"

class MoreAppsScrollController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MoreAppsScrollController>& t);

    platform::Ref<platform::GameObject> _itemTemplate;
    platform::Ref<platform::GameObject> _fitter;
    int _itemCount = 0;

    // The new row; null (with one line naming the field) when the template or the container is
    // missing.
    platform::GameObject* AddItem(std::function<void(const platform::Value&)> action, const std::string& name,
                 platform::Sprite* icon);
    void ClearList();
};
