#pragma once
// The coin balance as the menus show and spend it. A stored balance below 0 cannot come from
// play; it is shown and spent as 0, and logged once per stored value.

int shownCoinBalance();
