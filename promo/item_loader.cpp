/*
 * Registers both app lists as fields under their member names.
 */
#include "promo/item_loader.h"

#include "platform/core/type_builder.h"

void ItemLoader::describe(platform::TypeBuilder<ItemLoader>& t) {
    t.field("AndroidApps", &ItemLoader::AndroidApps).field("IosApps", &ItemLoader::IosApps);
}
