#pragma once
// Expands the garage description (content/menu/garage.json) into the garage prefab
// (prefabs/menu/garage.json). The description holds the showroom as a prefab template and the
// vehicle list; each vehicle becomes a turntable station in the template's "Stations" group
// (deck, display model with its sound, focus point and camera glide target) and one element of
// each of the garage controller's per-vehicle lists, so adding a vehicle is one list entry.
// Same input, same bytes out.

#include <stdexcept>
#include <string>

class GarageGenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The prefab text for a description's text; `source` names it in messages.
std::string expandGarage(const std::string& descriptionText, const std::string& source);
