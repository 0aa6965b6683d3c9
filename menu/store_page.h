#pragma once
// This app's own page on the app store: the settings' store-page prefix followed by the package
// identifier the platform reports. The menu's rate button and the rating dialog open it.

#include <string>

std::string ownStorePage();
