// vehicle_gen: expands the fleet description into every vehicle's model, tuning and template,
// and the level generator's look-alike table, below the repository's root.
//
//     vehicle_gen FLEET.json ROOT

#include "tools/expander/expander_main.h"
#include "tools/vehicle_gen/vehicle_gen.h"

int main(int argc, char** argv) {
    return runFileSetExpander(argc, argv, "vehicle_gen", [](const std::string& text, const std::string& source) {
        FileSet out;
        for (GeneratedFile& f : expandFleet(text, source)) out.push_back({std::move(f.path), std::move(f.text)});
        return out;
    });
}
