/*
 * Passes a stored balance of 0 or more through and turns a negative one into 0.
 */
#include "menu/coin_balance.h"

#include <string>

#include "platform/core/log.h"
#include "progress/prefs_manager.h"

int shownCoinBalance() {
    // Holds just the latest value logged: -5, -5, -7 gives two lines.
    static int lastReported = 0;
    const int stored = PrefsManager::GetCoinsValue();
    if (stored >= 0) return stored;
    if (stored != lastReported) {
        lastReported = stored;
        platform::log::error("coins: the store holds " + std::to_string(stored) + " coins; the menu shows 0");
    }
    return 0;
}
