#pragma once
// PromoPanelHandler: a promo panel that shows one app of the descriptor, picked at random: its
// icon on `PromoImage`, and a store button (`PlayBtn`, and a second one on some panels) that
// opens its store page. Two ways to treat a pick of the game itself:
//   Hide     the close button goes inactive and the image component is disabled;
//   RePick   the close button and the image object go inactive and another app is picked; with
//            no other app in the list both stay inactive and nothing is shown.

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "promo/promo_handler.h"

class PromoPanelHandler : public PromoHandler {
public:
    static void describe(platform::TypeBuilder<PromoPanelHandler>& t);

    platform::Ref<platform::Image> PromoImage;
    platform::Ref<platform::Button> PlayBtn;
    int randomNumberofApps = 0;
    std::string id;

    // The sprite on show (owned here; the image refers to it).
    const PromoSprite* shownSprite() const { return shown_.get(); }

protected:
    enum class OwnApp { Hide, RePick };
    PromoPanelHandler(PromoFiles files, std::string logPrefix, Logs logs, OwnApp ownApp);

    bool display() override;
    // The panel's close button object and its second store button (none by default).
    virtual platform::Ref<platform::GameObject> closeObject() const = 0;
    virtual platform::Ref<platform::Button> secondButton() const { return {}; }

private:
    void showIcon(int index);

    OwnApp ownApp_;
    std::unique_ptr<PromoSprite> shown_;
    int playToken_ = 0;
    int secondToken_ = 0;
};
