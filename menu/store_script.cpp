/*
 * Defines the static instance reference and registers it, with the WatchStatus operation, by name.
 */
#include "menu/store_script.h"

#include "platform/core/type_builder.h"

platform::Ref<StoreScript> StoreScript::instance;

void StoreScript::WatchStatus() {}

void StoreScript::describe(platform::TypeBuilder<StoreScript>& t) {
    t.staticField("instance", &StoreScript::instance).op("WatchStatus", &StoreScript::WatchStatus);
}
