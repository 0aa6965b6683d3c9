#pragma once
// The renderer benchmarks' driving scene: about 100,000 triangles in about 300 draw calls
// (16 terrain chunks, 190 props with materials of their own, 400 fence posts and cones drawn
// instanced, the truck, trailer, refinery and other models, a smoke plume), a sun with shadows,
// fog and the clear-day sky, seen from behind the truck. Both the offscreen and the window
// benchmarks draw exactly this scene, so their figures can be set side by side.

#include <memory>

#include "platform/core/terrain_data.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/scene/content_files.h"

struct DrivingTestScene {
    std::unique_ptr<platform::TerrainData> terrain;
    std::unique_ptr<platform::Material> fence;

    // Adds the scene to the world; models come from the content folder.
    void build(platform::World& world, platform::ContentFiles& files);
};
