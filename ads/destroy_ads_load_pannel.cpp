/*
 * Gives its whole game object, not just this component, to the world for delayed destruction.
 */
#include "ads/destroy_ads_load_pannel.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

void DestroyAdsLoadPannel::onEnable() { world().destroy(&gameObject(), 0.3f); }
