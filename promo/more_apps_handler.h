#pragma once
// MoreAppsHandler: the more-apps page. It lists every app of its descriptor but the game itself,
// one row each (icon, title, store button); until a descriptor has been shown the page lists the
// built-in apps of an ItemLoader on the same object. The button that opens the page is active
// exactly when the list holds a row.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "promo/more_apps_descriptor.h"
#include "promo/more_apps_scroll_controller.h"
#include "promo/promo_handler.h"

class MoreAppsHandler : public PromoHandler {
public:
    static void describe(platform::TypeBuilder<MoreAppsHandler>& t);
    MoreAppsHandler();

    platform::Ref<platform::Button> _moreAppsBtn;
    // The page's list; looked up below this object when not set.
    platform::Ref<MoreAppsScrollController> _scrollController;
    static bool _updatesChecked;

    void start() override;
    platform::Routine updateMoreAppsPage(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }
    // The descriptor in use, as the page's own type.
    std::optional<MoreAppsDescriptor> currentDescriptor() const;
    // Drops the built-in list once it has been read (a delayed call of start).
    void removeItemLoader();

protected:
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    void beginIcons() override;
    void iconDone(int index, const AppItem& item, bool cached) override;
    bool display() override;

private:
    MoreAppsScrollController* list();
    void setPageButtonActive();

    // Decodes icons off the main thread when the world has a decoder; otherwise at once.
    void setRowIcon(platform::GameObject* row, int index);

    bool clearedThisRun_ = false;
    int listGeneration_ = 0;  // bumped when the rows are cleared; late icons of old rows are dropped
    std::vector<std::unique_ptr<PromoSprite>> rowSprites_;
};
