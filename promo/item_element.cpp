/*
 * Registers the record's three fields under the same names as its members.
 */
#include "promo/item_element.h"

#include "platform/core/type_builder.h"

void ItemElement::describe(platform::RecordBuilder<ItemElement>& t) {
    t.field("AppIcon", &ItemElement::AppIcon).field("AppName", &ItemElement::AppName).field("AppId", &ItemElement::AppId);
}
