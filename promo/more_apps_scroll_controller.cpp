/*
 * Turns a template object into list rows and removes them again. AddItem clones the template under
 * the container and fills the clone through its ItemView, so the caller supplies the press action,
 * the name and the sprite and gets the row back. ClearList empties the container and restarts the
 * count that AddItem keeps.
 */
#include "promo/more_apps_scroll_controller.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "promo/item_view.h"

platform::GameObject* MoreAppsScrollController::AddItem(std::function<void(const platform::Value&)> action, const std::string& name,
                                       platform::Sprite* icon) {
    platform::GameObject* templ = _itemTemplate.get();
    platform::GameObject* container = _fitter.get();
    if (!templ || !container) {
        platform::log::error(gameObject().name() + ": MoreAppsScrollController." +
                             (templ ? "_fitter" : "_itemTemplate") + " is not set; no row added");
        return nullptr;
    }
    platform::GameObject* row = world().instantiate(*templ, &container->transform());
    // Gives the row unit scale, whatever scale the template carries.
    row->transform().setLocalScale({1, 1, 1});
    // The template may be kept inactive in the scene; its copy still shows.
    row->setActive(true);
    if (ItemView* view = row->getComponent<ItemView>()) {
        if (platform::Button* b = view->btn.get()) b->onClick.addListener(std::move(action));
        if (platform::Text* t = view->appName.get()) t->text = name;
        if (platform::Image* i = view->icon.get()) i->sprite = icon;
    }
    // A row without an ItemView stays unfilled but is counted and returned.
    ++_itemCount;
    return row;
}

// The count is reset even without a container; with one, its children are taken as the rows,
// whoever put them there.
void MoreAppsScrollController::ClearList() {
    _itemCount = 0;
    platform::GameObject* container = _fitter.get();
    if (!container) return;
    platform::Transform& t = container->transform();
    for (int k = 0; k < t.childCount(); ++k) world().destroy(&t.child(k)->gameObject());
}

void MoreAppsScrollController::describe(platform::TypeBuilder<MoreAppsScrollController>& t) {
    t.field("_itemTemplate", &MoreAppsScrollController::_itemTemplate)
        .field("_fitter", &MoreAppsScrollController::_fitter)
        .field("_itemCount", &MoreAppsScrollController::_itemCount)
        .op("ClearList", &MoreAppsScrollController::ClearList);
}
