#pragma once
// RenderItem: one thing a renderer asks to have drawn this frame (a mesh, or a range of its
// triangles, with a world matrix and a material). Renderers hand items to the render system
// from Renderer::collect(); the system culls, sorts and batches them.

#include <cmath>
#include <cstdint>

#include "platform/core/bounds.h"
#include "platform/core/mat4.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/render/render_device.h"

namespace platform {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture;

// What a renderer knows of the camera it is collecting for.
struct RenderView {
    const Camera* camera = nullptr;  // null for the shadow pass
    Vec3 position;
    // Where the pass is seen from: the camera, or for the shadow pass the camera it covers
    // (what detail levels are chosen by).
    Vec3 eye;
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool shadowPass = false;
};

struct TerrainLayers {
    int count = 0;
    const Texture* textures[4] = {nullptr, nullptr, nullptr, nullptr};
    Vec2 tiling[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};  // 1 / tile size in metres
};

struct RenderItem {
    const Mesh* mesh = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;  // 0: the whole mesh
    Mat4 world;
    // Many copies in one item (scattered props): `instanceCount` world matrices at `instances`
    // stand in for `world`, and `bounds` covers them all. The matrices belong to the renderer
    // and stay put until the frame is drawn.
    const Mat4* instances = nullptr;
    uint32_t instanceCount = 0;
    Bounds bounds;  // world space
    const Material* material = nullptr;  // null: plain white, lit
    const Renderer* renderer = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    // Kept regardless of the quality's draw distance (terrain, the ground under everything).
    bool ignoreDrawDistance = false;
    // Not drawn when its box lies farther than this from the eye; 0: where the active fog hides
    // it (RenderSettings::visibleDistance). Effects are left alone.
    float cullDistance = 0;
    // Particles: drawn unlit with their own blending, after the opaque queue.
    bool effect = false;
    BlendMode effectBlend = BlendMode::Alpha;
    const TerrainLayers* terrain = nullptr;
};

// The world box around a local box carried by an affine matrix.
inline Bounds transformBounds(const Mat4& m, const Bounds& local) {
    const Vec3 c = m.transformPoint(local.center);
    const Vec3 e = local.extents;
    Vec3 out;
    for (int row = 0; row < 3; ++row)
        out[row] = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
    return {c, out};
}

}  // namespace platform
