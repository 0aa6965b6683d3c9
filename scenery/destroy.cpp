/*
 * Asks the world to remove the whole object, not just this component.
 */
#include "scenery/destroy.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

void destroy::start() { world().destroy(&gameObject(), 10.0f); }
