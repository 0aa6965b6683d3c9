/*
 * Registers the row's three references under their member names.
 */
#include "promo/item_view.h"

#include "platform/core/type_builder.h"

void ItemView::describe(platform::TypeBuilder<ItemView>& t) {
    t.field("icon", &ItemView::icon).field("appName", &ItemView::appName).field("btn", &ItemView::btn);
}
