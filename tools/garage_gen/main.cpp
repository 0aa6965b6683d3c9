// garage_gen: expands the garage description into the garage prefab.
//
//     garage_gen DESCRIPTION.json OUTPUT.json

#include "tools/expander/expander_main.h"
#include "tools/garage_gen/garage_gen.h"

int main(int argc, char** argv) { return runExpander(argc, argv, "garage_gen", expandGarage); }
