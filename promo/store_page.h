#pragma once
// StorePage: the store page of an app by its package identifier, the address every promo
// button opens. The identifier (from a descriptor or the scene's built-in list) becomes part of
// the address, so it is checked first: the characters of a store package id only, as a
// descriptor's are (a '&', '#' or '/' would reach past the query parameter). The whole address
// must then be one the system may open (http, https or a store scheme), which also catches a
// wrong store page prefix in the app settings. Either refusal writes one log line.

#include <string>

class StorePage {
public:
    // The app settings' store page prefix followed by `id`; empty when refused.
    static std::string addressFor(const std::string& id);
    // Opens the address above; false when there is none or the opener did not start.
    static bool open(const std::string& id);
};
