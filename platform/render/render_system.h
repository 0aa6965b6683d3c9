#pragma once
// RenderSystem: draws the world. The window's entry point.
//
//   auto device = GlesDevice::create(&why);        // with the window's ES 3.0 context current
//   RenderSystem render(world, std::move(device), drawableWidth, drawableHeight);
//   // each frame: world.runFrame(dt) calls render() in the frame's render phase; then
//   render.present(drawableWidth, drawableHeight);  // before SDL_GL_SwapWindow
//   // on a size change: render.resize(w, h); for a screenshot: render.readPixels();
//
// render() draws every enabled camera of the world, in order of depth, into an offscreen
// picture of width x height times the quality's render scale (cameras with a target texture
// draw into that texture instead).
// When no enabled camera draws into the picture in a frame it keeps the previous one, so
// disabling the driving camera freezes the view. present() copies the picture to the window's
// default framebuffer (scaled to the size given, filtered linearly) with the sprite batch drawn
// over it at full resolution, then empties the batch. readPixels() answers the same picture at
// width x height, sprites included, as RGBA bytes, top row first. Sprites and pointers stay in
// width x height pixels whatever the render scale.
//
// Per camera: renderers on layers outside its culling mask, outside its view or farther than
// the quality's draw distance are left out; opaque draws are grouped by shader, material and
// mesh, and repeated props (same mesh and material) are drawn instanced, the groups of each
// shader nearest first; the sky comes after the opaque objects, then transparent ones back to
// front. One directional shadow map covers RenderSettings::shadowDistance metres (at most the
// quality level's) in front of the first screen camera; what lies wholly outside its box is
// drawn without it.
//
// One render system per world; it must be destroyed before the device's GL context.
//
// Files:
//   render_system.cpp   lifetime, targets, GPU copies, the frame, the picture and its sprites,
//                       renderer bounds
//   render_passes.cpp   the shadow map, and each camera's pass in its steps: collect the items
//                       of its layers, cull them, batch the opaque ones by BatchKey, sort the
//                       draws (opaque nearest first, the sky, transparent farthest first), draw

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/render/render_item.h"
#include "platform/render/sprite_batch.h"

namespace platform {

class Camera;
class ContentFiles;
class GameObject;
class Light;
class Material;
class Mesh;
class RenderSettings;
class RenderTexture;
class Texture;

struct QualitySettings {
    int level = 3;
    int shadowMapSize = 1024;  // 0: no shadows
    float drawDistance = 800;  // metres
    int msaaSamples = 2;       // 1: none
    float renderScale = 1;     // the 3D picture's side over the window's (1: full size)
    int shadowTaps = 4;        // shadow map reads per shaded pixel: 4 (softer) or 1
    float shadowDistance = 0;  // metres the shadow map covers at most (0: the scene's own)
};
// Levels 0 (fastest: no shadows, no multisampling, a half-size 3D picture) to 5 (best); others
// are clamped.
QualitySettings qualitySettings(int level);

// The side of the 3D picture for a picture side at a render scale: the nearest whole pixel, at
// least 1 and never more than the side itself.
int renderScaleSide(int side, float scale);

struct RenderStats {
    int camerasDrawn = 0;     // cameras that drew this frame (into the picture or a texture)
    bool pictureDrawn = false;  // a camera drew into the screen picture
    int passes = 0;
    int drawCalls = 0;        // mesh and sky draws, shadow pass included
    int instancedDraws = 0;   // draws of more than one instance
    int shadowDrawCalls = 0;
    int itemsCollected = 0;
    int itemsCulled = 0;
    int unshadowedItems = 0;  // drawn while a shadow map was on, wholly outside its box
    uint64_t triangles = 0;
    int spriteDrawCalls = 0;
};

class RenderSystem final : public FrameSubsystem {
public:
    // Joins the world's frame.
    RenderSystem(World& world, std::unique_ptr<RenderDevice> device, int width = 1280, int height = 720);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The newest render system alive, or null.
    static RenderSystem* currentOrNull();

    World& world() const { return world_; }
    RenderDevice& device() const { return *device_; }

    // The picture's size in pixels (clamped to 1..8192).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // What cameras draw into: the picture's size at the quality's render scale.
    int sceneWidth() const { return renderScaleSide(width_, quality_.renderScale); }
    int sceneHeight() const { return renderScaleSide(height_, quality_.renderScale); }

    // Also sets the level's render scale.
    void setQualityLevel(int level);
    int qualityLevel() const { return quality_.level; }
    // Another render scale for the current level, until the level is set again (benchmarks
    // that weigh scales against each other).
    void setRenderScale(float scale) { quality_.renderScale = scale; }
    const QualitySettings& quality() const { return quality_; }

    // Where texture files named by materials are read from (optional: generator names and
    // loaded textures work without it).
    void setContentFiles(ContentFiles* files) { files_ = files; }

    SpriteBatch& sprites() { return sprites_; }

    // The frame's render phase.
    void render() override;
    // Shows the picture in the window's default framebuffer of that size.
    void present(int windowWidth, int windowHeight);
    std::vector<uint8_t> readPixels();

    const RenderStats& stats() const { return stats_; }
    // The offscreen picture cameras draw into.
    GpuHandle pictureTarget() const { return scene_; }

    // GPU copies for this system's device, made or refreshed on demand.
    GpuHandle meshHandle(const Mesh& mesh);
    GpuHandle textureHandle(const Texture& texture);
    GpuHandle renderTextureTarget(RenderTexture& texture);
    // A texture reference or render texture name as drawn: 0 (white) when it names nothing.
    GpuHandle resolveTexture(const std::string& reference);

    // Copies to the device every mesh and texture that the renderers of the running scene and
    // the kept-alive objects draw, active or not, so that switching a part of the scene on later
    // (the garage's showroom) costs no first uploads. The frame after each scene load does it
    // by itself, before it draws: behind the loading screen (not on a null device, where it
    // would only cost time). Answers the items looked at.
    int uploadScene();

private:
    // What tells opaque draws apart. Items with equal keys are drawn as one (instanced) draw,
    // and sorting by the key puts them side by side: the one key serves both, so the two can
    // never disagree.
    struct BatchKey {
        ShaderKind shader = ShaderKind::Lit;
        const Material* material = nullptr;
        GpuHandle texture = 0;
        const Mesh* mesh = nullptr;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool receiveShadows = true;
        const TerrainLayers* terrain = nullptr;
        auto operator<=>(const BatchKey&) const = default;
    };
    struct CameraFrame;

    void ensureTargets();
    void releaseTargets();
    FrameUniforms baseUniforms(const RenderSettings* settings, const Light* light) const;
    // Draws each kind of draw once, tiny, out of sight: the shadow pass into the map, the
    // camera's draws (with the sky) into a scratch target.
    void warmUp(std::vector<DrawCommand> warm);
    bool renderShadows(const Camera& camera, const std::vector<class Renderer*>& renderers, const Light& light,
                       const RenderSettings* settings, FrameUniforms& frame);
    // One camera's pass, step by step; beginCamera is false when the camera has nothing to draw
    // into.
    void drawCamera(Camera& camera, const std::vector<class Renderer*>& renderers, const FrameUniforms& base,
                    const RenderSettings* settings);
    bool beginCamera(Camera& camera, const FrameUniforms& base, const RenderSettings* settings, CameraFrame& out);
    void collectItems(const CameraFrame& f, const std::vector<class Renderer*>& renderers);
    void cullItems(const CameraFrame& f);
    void batchOpaque(const CameraFrame& f);
    void sortDraws(const CameraFrame& f);
    void submitCameraPass(const CameraFrame& f);
    BatchKey batchKey(const RenderItem& item);
    DrawCommand drawCommand(const RenderItem& item, const BatchKey& key);
    void compose();
    // The 3D picture onto `to` (0: the window) at that size, resolved and scaled as needed.
    void copyPicture(GpuHandle to, int toWidth, int toHeight);
    void buildSprites();

    World& world_;
    std::unique_ptr<RenderDevice> device_;
    int width_ = 1280, height_ = 720;
    QualitySettings quality_;
    // This frame's shadow box (light view and projection), when a shadow map was drawn.
    Mat4 shadowViewProj_;
    bool shadowBoxDrawn_ = false;
    ContentFiles* files_ = nullptr;
    SpriteBatch sprites_;
    RenderStats stats_;

    GpuHandle scene_ = 0;    // what cameras draw into (multisampled at some levels), scaled
    GpuHandle resolved_ = 0; // a multisampled scaled picture resolved at its size, to be scaled
    GpuHandle output_ = 0;   // the picture with the sprites, as presented
    GpuHandle shadow_ = 0;
    int targetsWidth_ = 0, targetsHeight_ = 0, targetsSamples_ = 0, shadowSize_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;  // scene_'s size

    uint64_t pictureVersion_ = 0;   // bumped when a camera draws into the picture
    uint64_t composedPicture_ = ~0ull;
    uint64_t composedSprites_ = ~0ull;
    bool outputBehind_ = false;     // presented to the window without composing output_

    // Scratch, kept between frames to avoid allocations.
    std::vector<RenderItem> items_;
    std::vector<BatchKey> keys_;        // by item, for those that survive culling
    std::vector<uint32_t> opaque_;      // items, by index
    std::vector<uint32_t> transparent_;
    std::vector<float> depth_;          // by item: squared distance, for the transparent order
    std::vector<DrawCommand> commands_;
    std::vector<Mat4> instances_;
    std::vector<uint32_t> order_;
    std::vector<float> groupDistance_;
    std::vector<DrawCommand> sortedCommands_;
    std::vector<SpriteVertex> spriteVertices_;
    std::vector<SpriteDraw> spriteDraws_;
    std::unordered_map<std::string, const Texture*> textureNames_;

    RenderSystem* previous_ = nullptr;
    uint64_t uploadedLoads_ = 0;  // the scene manager's loads whose scene was uploaded
};

// The union of the world bounds of every enabled renderer on the object and its active
// children, effects (particles, trails) left out. With none, a zero box at the object.
Bounds combinedRendererBounds(const GameObject& object);

}  // namespace platform
