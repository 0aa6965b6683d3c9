#pragma once
// ItemLoader: the more-apps page's built-in list, shown until a descriptor replaces it. The page
// reads it once at start and removes it soon after.

#include <vector>

#include "platform/core/component.h"
#include "promo/item_element.h"

class ItemLoader : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ItemLoader>& t);

    std::vector<ItemElement> AndroidApps;
    std::vector<ItemElement> IosApps;
};
