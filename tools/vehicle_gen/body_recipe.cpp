/*
 * Keeps one fixed table from a style's name to its cab, load body and extras, and answers lookups
 * in it. The search and the list of known names read the same table, so a style added there is
 * accepted and listed at once.
 */
#include "tools/vehicle_gen/body_recipe.h"

#include <algorithm>
#include <map>

namespace {

const std::map<std::string, BodyRecipe>& recipes() {
    // Built on the first call and not changed afterwards, so the pointers bodyRecipe hands out
    // stay valid for the rest of the run.
    static const std::map<std::string, BodyRecipe> table = {
        {"tanker", {"conventional", 1.0, 2.0, "tank", 2.05, {"beacon", "stack", "step"}}},
        {"box", {"conventional", 0.8, 1.7, "box", 1.75, {}}},
        {"hauler", {"conventional", 1.5, 2.6, "box", 2.35, {"stacks", "visor", "step"}}},
        {"sixwheel", {"conventional", 1.2, 1.8, "flatbed", 0.9, {"rollbar", "snorkel", "bullbar", "spare"}}},
        {"pickup", {"low", 1.25, 1.8, "bed", 0.55, {}}},
        {"cabover", {"cabover", 0, 1.9, "box", 2.0, {"visor"}}},
        {"bowser", {"conventional", 1.0, 1.8, "tank", 1.55, {"domes", "cabinet", "beacon", "hazard"}}},
        {"monster", {"low", 1.2, 1.7, "bed", 0.5, {"cage", "roofLights"}}},
        {"desert", {"conventional", 1.6, 1.8, "flatbed", 0.8, {"spare", "roofLights", "snorkel"}}},
        {"plough", {"conventional", 1.1, 1.9, "hopper", 1.3, {"plough", "beacon"}}},
        {"military", {"conventional", 1.3, 1.9, "canvas", 1.95, {"bullbar", "spare", "jerrycans"}}},
        {"flagship", {"conventional", 1.7, 2.8, "deck", 0.35, {"stacks", "visor", "spoiler", "roofLights", "step"}}},
    };
    return table;
}

}  // namespace

bool BodyRecipe::has(const std::string& extra) const {
    return std::find(extras.begin(), extras.end(), extra) != extras.end();
}

const BodyRecipe* bodyRecipe(const std::string& style) {
    const auto it = recipes().find(style);
    return it == recipes().end() ? nullptr : &it->second;
}

// The map iterates in key order, so the list is alphabetical whatever the table's order: "bowser,
// box, cabover, ...".
std::string bodyStyles() {
    std::string out;
    for (const auto& [name, recipe] : recipes()) out += (out.empty() ? "" : ", ") + name;
    return out;
}
