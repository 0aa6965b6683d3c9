#pragma once
// The world fixture for tests of the game's own components: every game type registered and an
// empty in-memory progress store per test. For test programs that link the game.

#include "app/game/game_types.h"
#include "platform/store/store.h"
#include "tests/support/world_fixture.h"

namespace testsupport {

class GameWorldFixture : public WorldFixture {
protected:
    GameWorldFixture() {
        registerGameTypes();
        platform::setStore(platform::Store::inMemory());
    }
};

}  // namespace testsupport
