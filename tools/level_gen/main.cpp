// level_gen: expands the mission descriptions into the mission content prefab.
//
//     level_gen DESCRIPTIONS.json OUTPUT.json

#include "tools/expander/expander_main.h"
#include "tools/level_gen/level_gen.h"

int main(int argc, char** argv) { return runExpander(argc, argv, "level_gen", expandMissions); }
