#pragma once
// The tags the game's code keys on (the trigger router, the stations, the route events, the
// menus' and cameras' look-ups), in one list for the content check. A tag that is none of them
// but differs from one only by case or by one letter (added, dropped or changed) is taken for a
// typing slip: the object would silently do nothing.

#include <string>
#include <string_view>

namespace known_tags {

bool isKnown(std::string_view tag);
// The known tag `tag` is a near miss of, or empty when it is known or not close to any.
std::string nearMiss(std::string_view tag);

}  // namespace known_tags
