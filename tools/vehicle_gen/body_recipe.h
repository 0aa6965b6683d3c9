#pragma once
// What a body style is made of: the cab's kind and size, the load body behind it and the extras.
// The model and the layout both read it, so the template's arrow, effects and camera points sit
// on the body the model draws.

#include <string>
#include <vector>

struct BodyRecipe {
    std::string cab;   // "conventional" (a bonnet ahead of the cab), "cabover", "low" (a pickup's)
    double hood = 1;   // bonnet length
    double cabDepth = 1.8;
    std::string body;  // "tank", "box", "flatbed", "bed", "canvas", "hopper", "deck"
    double bodyHeight = 1.5;  // above the deck
    std::vector<std::string> extras;

    bool has(const std::string& extra) const;
};

// Null for a style the generator does not know.
const BodyRecipe* bodyRecipe(const std::string& style);
// The known styles, for messages.
std::string bodyStyles();
