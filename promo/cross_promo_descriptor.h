#pragma once
// CrossPromoDescriptor: a descriptor's version and the apps of its Android list, in order.
//
//   {"Version": 3, "AppsList-Android": [{"AppTitle": "...", "Id": "com.x.y", "IconUrl": "https://..."}]}
//
// Reading is strict, since a descriptor comes from the network and names files and addresses:
// anything but one object, a "Version" that is not an integer, a list that is not an array of
// objects, an entry without a store id (or one with characters a package id never has), a title
// that is not a string or an icon address that is not http(s) rejects the whole descriptor. A
// missing "Version" counts as 0, a missing list as empty; the iOS list is not read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/app_item.h"

class CrossPromoDescriptor {
public:
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";
    // More entries than any publisher lists; a longer list is refused rather than fetched.
    static constexpr int kMaxApps = 500;

    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;

    // The descriptor a text holds, or none with the reason in `error`.
    static std::optional<CrossPromoDescriptor> parse(std::string_view json, std::string& error);
    // Whether a downloaded descriptor of `newVersion` replaces a cached one of `cachedVersion`.
    static bool isNewer(int newVersion, int cachedVersion) { return newVersion > cachedVersion; }
    // Store ids become part of store addresses: letters, digits, '.', '_' and '-' only.
    static bool isValidStoreId(std::string_view id);
    static bool isIconAddress(std::string_view address);
};
