#pragma once
// RenderDevice: the thin layer between the render system and a graphics API. The render system
// decides what to draw (culling, sorting, batching); a device only owns GPU resources and
// executes passes of ready-made draw commands. GlesDevice talks to OpenGL ES 3.0; NullDevice
// draws nothing and records what it was asked to draw (headless runs and logic tests).
//
// Conventions every device keeps:
//   - Handles are small integers, 0 meaning "none". Target 0 is the window's default
//     framebuffer (only blit() writes there).
//   - Pixel rectangles have their origin at the bottom-left, as GL's viewports do.
//   - Texture pixel rows are given top row first; a texture coordinate v of 0 samples the bottom
//     row (the GL convention, so render targets and generated images read the same way up).
//   - Triangles are front-facing when clockwise on screen (mesh_data.h's winding).
//   - Every mesh draw is instanced: a draw takes `instanceCount` world matrices from the pass's
//     instance array, starting at `firstInstance` (one for an ordinary draw).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/mat4.h"
#include "platform/core/mesh_data.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"

namespace platform {

class Camera;
class Material;
class Mesh;
class Renderer;

using GpuHandle = uint32_t;

enum class ShaderKind : uint8_t {
    Lit,     // ambient plus one directional light with shadows, fog
    Unlit,   // colour x texture x vertex colour, fog
    Terrain, // up to four world-tiled layers blended by vertex weights, lit
    Shadow,  // depth only, into a shadow map
    Sky,     // a full-viewport gradient with a sun disc, at the far plane
};
const char* shaderKindName(ShaderKind kind);

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

enum class TextureFormat : uint8_t { RGBA8, R8 };

struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::RGBA8;
    bool repeat = true;  // wrap (tiling) rather than clamp to the edge
    bool linear = true;  // bilinear (trilinear with mipmaps) rather than nearest
};

// One level of a texture, rows top first, tightly packed.
struct TextureLevel {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> pixels;
};

struct TargetDesc {
    int width = 1;
    int height = 1;
    bool color = true;         // an RGBA8 colour buffer
    bool depth = true;         // a depth buffer
    int samples = 1;           // >1: multisampled (not sampleable; resolve with blit)
    bool sampleColor = true;   // the colour buffer is a texture materials can use
    bool depthTexture = false; // the depth buffer is a comparison texture (shadow maps)
};

// Per-pass constants shared by every draw of a pass.
struct FrameUniforms {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 cameraPosition;
    // Light
    Vec3 lightDirection{0, -1, 0};  // the way the light travels (unit)
    Color lightColor = Color::black();  // colour x intensity
    Color ambientColor{0.3f, 0.3f, 0.3f, 1};
    // Shadow
    bool shadows = false;
    Mat4 shadowMatrix;          // world -> shadow map texture space (0..1)
    GpuHandle shadowMap = 0;    // a target with a depth texture
    float shadowStrength = 1;
    int shadowMapSize = 0;
    float shadowBias = 0.001f;  // in shadow-map depth (0..1)
    int shadowTaps = 4;         // map reads per pixel: 4 around the point, or 1 at it
    // Fog: mode 0 off, 1 linear (start, end), 2 exponential, 3 exponential squared (density)
    int fogMode = 0;
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
    // Sky
    Color skyZenith{0.2f, 0.45f, 0.85f, 1};
    Color skyHorizon{0.7f, 0.82f, 0.95f, 1};
    Color skyGround{0.35f, 0.33f, 0.3f, 1};
    Color sunColor{1, 0.95f, 0.85f, 1};
    Vec3 sunDirection{0, 1, 0};  // towards the sun (unit)
    float sunSize = 2.5f;        // angular diameter of the disc in degrees
    float skyExponent = 0.6f;    // how fast the horizon colour gives way to the zenith
};

struct PassDesc {
    GpuHandle target = 0;
    int x = 0, y = 0, width = 1, height = 1;  // viewport in the target's pixels
    bool clearColor = false;
    bool clearDepth = false;
    Color clearColorValue = Color::black();
    FrameUniforms frame;
    const Camera* camera = nullptr;  // null for shadow passes
    bool shadowPass = false;
};

struct DrawCommand {
    ShaderKind shader = ShaderKind::Unlit;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBackFaces = true;
    bool receiveShadows = true;
    bool fog = true;
    GpuHandle mesh = 0;          // unused by Sky
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;     // 0: every index of the mesh
    uint32_t firstInstance = 0;  // into the pass's instance matrices
    uint32_t instanceCount = 1;
    Color color = Color::white();
    GpuHandle texture = 0;       // 0: plain white
    Vec4 uvTransform{1, 1, 0, 0};  // uv * xy + zw
    // Terrain layers: textures and world-space tiling (1 / tile size along x and z).
    int layerCount = 0;
    GpuHandle layerTextures[4] = {0, 0, 0, 0};
    Vec2 layerTiling[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    // What the draw stands for, for records and statistics; devices do not read these.
    const Mesh* meshObject = nullptr;
    const Material* material = nullptr;
    const Renderer* renderer = nullptr;
    uint32_t triangleCount = 0;  // per instance
};

// The 2D batch's vertex: screen pixels (origin top-left, y down), texture coordinates (origin
// top-left, v down) and a colour (straight alpha, 0..255 per channel).
struct SpriteVertex {
    Vec2 position;
    Vec2 uv;
    uint8_t rgba[4] = {255, 255, 255, 255};
};

struct SpriteDraw {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    GpuHandle texture = 0;   // 0: plain white
    bool coverage = false;   // the texture's red channel is the alpha (glyph atlases)
    bool clipped = false;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // bottom-left origin, pixels
};

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual const char* name() const = 0;
    virtual bool isNull() const { return false; }
    // The largest multisample count the device can give a target (1: none).
    virtual int maxSamples() const { return 1; }

    // Resources. Meshes hold positions, normals, uvs and per-vertex colours (white when empty).
    virtual GpuHandle createMesh(const MeshData& data, std::span<const Color> colors, bool dynamic) = 0;
    virtual void updateMesh(GpuHandle mesh, const MeshData& data, std::span<const Color> colors) = 0;
    virtual void destroyMesh(GpuHandle mesh) = 0;
    // `levels` is the mip chain, level 0 first (one level: no mipmaps).
    virtual GpuHandle createTexture(const TextureDesc& desc, std::span<const TextureLevel> levels) = 0;
    virtual void updateTexture(GpuHandle texture, const TextureDesc& desc, std::span<const TextureLevel> levels) = 0;
    virtual void destroyTexture(GpuHandle texture) = 0;
    virtual GpuHandle createTarget(const TargetDesc& desc) = 0;
    virtual void destroyTarget(GpuHandle target) = 0;
    // The texture of a target's colour buffer (0 when it has none or it is multisampled).
    virtual GpuHandle targetTexture(GpuHandle target) const = 0;

    // Work.
    virtual void beginFrame() {}
    virtual void submitPass(const PassDesc& pass, std::span<const DrawCommand> draws,
                            std::span<const Mat4> instances) = 0;
    // Draws 2D triangles over the whole of `target` (width x height pixels).
    virtual void submitSprites(GpuHandle target, int width, int height, std::span<const SpriteVertex> vertices,
                               std::span<const SpriteDraw> draws) = 0;
    // Copies the colour of `from` (fromWidth x fromHeight) onto all of `to` (0: the window),
    // scaling as needed; resolves multisampled targets.
    virtual void blit(GpuHandle from, int fromWidth, int fromHeight, GpuHandle to, int toWidth, int toHeight) = 0;
    // RGBA, top row first, width * height * 4 bytes.
    virtual std::vector<uint8_t> readPixels(GpuHandle target, int width, int height) = 0;
    virtual void endFrame() {}

    // A number no other device of this run has had; resources remember which device holds them.
    uint32_t serial() const { return serial_; }
    // The device with that serial while it lives, else null.
    static RenderDevice* live(uint32_t serial);

private:
    uint32_t serial_;
};

// Which devices hold a copy of a resource (a mesh, a texture, a render target), with the
// handle and the revision they hold. The owner releases every copy when it dies.
class GpuCopies {
public:
    struct Copy {
        uint32_t device = 0;
        GpuHandle handle = 0;
        uint64_t revision = 0;
        int width = 0, height = 0, samples = 0;  // render targets: what the copy was made for
    };
    Copy* find(const RenderDevice& device);
    Copy& add(const RenderDevice& device, GpuHandle handle, uint64_t revision);
    void remove(const RenderDevice& device);
    // Calls release(device, handle) for every copy whose device still lives, then forgets them.
    template <class Fn>
    void releaseAll(Fn release) {
        for (const Copy& c : copies_)
            if (RenderDevice* d = RenderDevice::live(c.device)) release(*d, c.handle);
        copies_.clear();
    }

private:
    std::vector<Copy> copies_;
};

}  // namespace platform
