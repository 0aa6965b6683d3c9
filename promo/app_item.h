#pragma once
// AppItem: one app of a promo descriptor, as the descriptor lists it.

#include <string>

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;  // the app's store package id

    friend bool operator==(const AppItem&, const AppItem&) = default;
};
