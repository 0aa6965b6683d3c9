#pragma once
// SkyMaterial: a procedural sky: a gradient from the horizon colour up to the zenith colour
// (`exponent` below 1 keeps the horizon colour low, above 1 lets it climb), a ground colour
// below the horizon, and a sun disc of `sunSize` degrees in the main light's direction.
//
// Built-in presets: "clearDay", "evening", "overcast", "desertHaze", "snow". The "sky" asset
// kind takes a preset name ("sky:evening") or a file ("sky:skies/dusk.json"):
//     {"preset": "evening", "zenithColor": "#203060", "horizonColor": [1, 0.6, 0.3],
//      "groundColor": ..., "sunColor": ..., "sunSize": 4, "exponent": 0.4}
// every key optional (the preset defaults to "clearDay"). Each preset also suggests a fog and
// ambient colour that suit it (RenderSettings::applySkyPreset).

#include <span>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class ContentFiles;

class SkyMaterial final : public Object {
public:
    static void describe(TypeBuilder<SkyMaterial>& t);

    std::string name;
    Color zenithColor{0.22f, 0.46f, 0.86f, 1};
    Color horizonColor{0.7f, 0.83f, 0.96f, 1};
    Color groundColor{0.38f, 0.36f, 0.33f, 1};
    Color sunColor{1, 0.95f, 0.82f, 1};
    float sunSize = 2.5f;
    float exponent = 0.55f;
    // What the preset suggests for the scene around it.
    Color fogColor{0.72f, 0.8f, 0.9f, 1};
    Color ambientColor{0.36f, 0.4f, 0.48f, 1};
};

std::span<const std::string_view> skyPresetNames();
// The shared material of a built-in preset; null for an unknown name.
SkyMaterial* skyPreset(std::string_view name);
// Throws SceneError naming the file and the JSON path.
void checkSkyReference(ContentFiles& files, const std::string& reference);
// A preset, or the material of a sky file (made once, kept for the program's life). Null, with
// the error logged, when it names nothing.
SkyMaterial* loadSky(ContentFiles& files, const std::string& reference);
void registerSkyAssetKind();

}  // namespace platform
