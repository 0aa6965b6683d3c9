#pragma once
// ChangeEnviroment: picks one of the scene's environments at random when the level starts —
// a terrain with that environment's ground layers (each tiled 700 x 700 m) and the matching
// sky on the driving camera.

#include <string>
#include <vector>

#include "platform/core/bounded_list.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/mesh.h"
#include "platform/render/sky.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

// The ground layers of one environment, in layer order: no more than the terrain draws.
struct TerrainTexture : platform::Record {
    static void describe(platform::RecordBuilder<TerrainTexture>& t);

    platform::BoundedList<platform::Ref<platform::Texture>, platform::TerrainData::kMaxLayers> Textures;
};

class ChangeEnviroment : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ChangeEnviroment>& t);

    static platform::Ref<ChangeEnviroment> Instance;

    std::vector<TerrainTexture> TerrainTextures;
    platform::Ref<platform::TerrainData> terraindata;
    platform::Ref<platform::Terrain> terrain;
    platform::Ref<platform::Terrain> terrainTransform;
    int selectedtexture = 0;
    std::string selectedTexture;
    std::vector<platform::Ref<platform::SkyMaterial>> skyboxes;
    platform::Ref<platform::GameObject> camera;

    void start() override;
};
