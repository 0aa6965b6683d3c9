/*
 * Picks one app at random from the descriptor, shows its icon and points the store buttons at it.
 * display makes the pick, applies the chosen treatment when it is the game itself, and records the
 * result in randomNumberofApps and id, while showIcon swaps the owned sprite. The return value of
 * display tells updateUI whether to go on to the update check.
 */
#include "promo/promo_panel_handler.h"

#include <vector>

#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/system/application.h"

PromoPanelHandler::PromoPanelHandler(PromoFiles files, std::string logPrefix, Logs logs, OwnApp ownApp)
    : PromoHandler(std::move(files), std::move(logPrefix), logs), ownApp_(ownApp) {}

void PromoPanelHandler::showIcon(int index) {
    // This destroys the previous sprite, so the image must get its new pointer, or null after a
    // failed load, in the same call.
    shown_ = spriteOf(index);
    if (platform::Image* image = PromoImage.get()) image->sprite = shown_ ? shown_->sprite.get() : nullptr;
}

bool PromoPanelHandler::display() {
    const std::vector<AppItem>& items = _currentDesc->Items;
    if (items.empty()) return false;
    const std::string own = platform::Application::identifier();
    int b = platform::randomRange(0, static_cast<int>(items.size()));
    if (ownApp_ == OwnApp::Hide) {
        randomNumberofApps = b;
        id = items[static_cast<size_t>(b)].Id;
        platform::Image* image = PromoImage.get();
        if (id == own) {
            platform::setActive(closeObject(), false);
            if (image) image->setEnabled(false);
        } else {
            platform::setActive(closeObject(), true);
            if (image) image->setEnabled(true);
            showIcon(b);
        }
    } else {
        // With the game at position 0 of three apps, others is {1, 2}; a pick of 0 is then
        // replaced by one of these.
        std::vector<int> others;
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].Id != own) others.push_back(static_cast<int>(k));
        auto hide = [&] {
            platform::setActive(closeObject(), false);
            if (platform::Image* image = PromoImage.get()) image->gameObject().setActive(false);
        };
        if (items[static_cast<size_t>(b)].Id == own) {
            hide();
            // hide has already run, so the panel stays hidden, and id and the buttons keep what
            // they had.
            if (others.empty()) return false;
            // Picking again until another app comes up is a uniform pick among the others.
            b = others[static_cast<size_t>(platform::randomRange(0, static_cast<int>(others.size())))];
        }
        randomNumberofApps = b;
        id = items[static_cast<size_t>(b)].Id;
        platform::setActive(closeObject(), true);
        if (platform::Image* image = PromoImage.get()) image->gameObject().setActive(true);
        showIcon(b);
    }
    // Each button has its own token, so a rerun replaces only the action set here before.
    setStoreAction(PlayBtn, playToken_, id);
    setStoreAction(secondButton(), secondToken_, id);
    return true;
}

void PromoPanelHandler::describe(platform::TypeBuilder<PromoPanelHandler>& t) {
    t.field("PromoImage", &PromoPanelHandler::PromoImage)
        .field("PlayBtn", &PromoPanelHandler::PlayBtn)
        .field("randomNumberofApps", &PromoPanelHandler::randomNumberofApps)
        .field("id", &PromoPanelHandler::id);
}
