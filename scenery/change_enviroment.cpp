/*
 * Builds the level's ground once, in start(): it draws one index, fills the shared terrain data
 * with that environment's layers, creates a terrain object from the data and gives it a collider
 * if it has none. The same index then selects the sky, so TerrainTextures and skyboxes must be
 * kept in the same order.
 */
#include "scenery/change_enviroment.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/render/render_settings.h"

platform::Ref<ChangeEnviroment> ChangeEnviroment::Instance;

void ChangeEnviroment::start() {
    // Set before the checks, so Instance is valid even when the setup below stops early.
    Instance = this;
    // An empty list would leave no valid index to draw.
    if (TerrainTextures.empty() || !terraindata) {
        platform::log::error("ChangeEnviroment on '" + gameObject().path() + "': no environments or no terrain data");
        return;
    }
    // The upper bound is exclusive: three environments give 0, 1 or 2.
    selectedtexture = platform::randomRange(0, static_cast<int>(TerrainTextures.size()));

    std::vector<platform::TerrainLayer> layers;
    for (const platform::Ref<platform::Texture>& texture : TerrainTextures[selectedtexture].Textures) {
        platform::TerrainLayer layer;
        layer.texture = texture;
        layer.tileSize = {700, 700};
        layers.push_back(layer);
    }
    std::string error;
    // A refusal is only logged; the terrain is still created from the same data.
    if (!terraindata->setLayers(std::move(layers), &error))
        platform::log::error("ChangeEnviroment on '" + gameObject().path() + "': " + error);
    const platform::Vec3 position =
        terrainTransform ? terrainTransform->transform().position() : transform().position();
    // Created after the layers are set, at terrainTransform's position or, without one, at this
    // object's.
    platform::GameObject* made = platform::createTerrain(world(), terraindata.get(), position);
    terrain = made->getComponent<platform::Terrain>();
    // The ground the vehicles drive on comes with it.
    if (!made->getComponent<platform::TerrainCollider>())
        made->addComponent<platform::TerrainCollider>()->terrainData = terraindata.get();

    // A short skybox list is allowed: with three environments and two skyboxes, index 2 leaves the
    // camera's sky as it was.
    if (selectedtexture < static_cast<int>(skyboxes.size()) && camera)
        if (auto* sky = camera->getComponent<platform::Skybox>()) sky->material = skyboxes[selectedtexture];
}

void TerrainTexture::describe(platform::RecordBuilder<TerrainTexture>& t) {
    t.field("Textures", &TerrainTexture::Textures);
}

void ChangeEnviroment::describe(platform::TypeBuilder<ChangeEnviroment>& t) {
    t.staticField("Instance", &ChangeEnviroment::Instance)
        .field("TerrainTextures", &ChangeEnviroment::TerrainTextures)
        .field("terraindata", &ChangeEnviroment::terraindata)
        .field("terrain", &ChangeEnviroment::terrain)
        .field("terrainTransform", &ChangeEnviroment::terrainTransform)
        .field("selectedtexture", &ChangeEnviroment::selectedtexture)
        .field("selectedTexture", &ChangeEnviroment::selectedTexture)
        .field("skyboxes", &ChangeEnviroment::skyboxes)
        .field("camera", &ChangeEnviroment::camera);
}

