#pragma once
// NullDevice: a render device that draws nothing. It hands out handles, keeps the size of every
// target, and records each frame's passes, draws, 2D draws and blits so tests and headless runs
// can see what would have been drawn. readPixels answers black.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/render_device.h"

namespace platform {

class NullDevice final : public RenderDevice {
public:
    struct DrawRecord {
        int pass = 0;  // index into Frame::passes
        const Camera* camera = nullptr;
        bool shadowPass = false;
        ShaderKind shader = ShaderKind::Unlit;
        BlendMode blend = BlendMode::Opaque;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        const Renderer* renderer = nullptr;
        uint32_t instanceCount = 0;
        uint32_t triangleCount = 0;  // per instance
        Color color;
        GpuHandle texture = 0;
        bool receiveShadows = true;
        std::vector<Mat4> instances;  // the world matrices drawn
    };
    struct PassRecord {
        PassDesc desc;
        size_t firstDraw = 0;
        size_t drawCount = 0;
    };
    struct SpriteRecord {
        GpuHandle target = 0;
        SpriteDraw draw;
        int width = 0, height = 0;  // the pixels the sprites were laid out in
    };
    struct BlitRecord {
        GpuHandle from = 0, to = 0;
        int fromWidth = 0, fromHeight = 0, toWidth = 0, toHeight = 0;
    };
    struct Frame {
        std::vector<PassRecord> passes;
        std::vector<DrawRecord> draws;
        std::vector<SpriteRecord> sprites;
        std::vector<SpriteVertex> spriteVertices;
        std::vector<BlitRecord> blits;
    };

    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    int maxSamples() const override { return 4; }

    GpuHandle createMesh(const MeshData& data, std::span<const Color> colors, bool dynamic) override;
    void updateMesh(GpuHandle mesh, const MeshData& data, std::span<const Color> colors) override;
    void destroyMesh(GpuHandle mesh) override;
    GpuHandle createTexture(const TextureDesc& desc, std::span<const TextureLevel> levels) override;
    void updateTexture(GpuHandle texture, const TextureDesc& desc, std::span<const TextureLevel> levels) override;
    void destroyTexture(GpuHandle texture) override;
    GpuHandle createTarget(const TargetDesc& desc) override;
    void destroyTarget(GpuHandle target) override;
    GpuHandle targetTexture(GpuHandle target) const override;

    // A new frame's records replace the last frame's.
    void beginFrame() override;
    void submitPass(const PassDesc& pass, std::span<const DrawCommand> draws, std::span<const Mat4> instances) override;
    void submitSprites(GpuHandle target, int width, int height, std::span<const SpriteVertex> vertices,
                       std::span<const SpriteDraw> draws) override;
    void blit(GpuHandle from, int fromWidth, int fromHeight, GpuHandle to, int toWidth, int toHeight) override;
    std::vector<uint8_t> readPixels(GpuHandle target, int width, int height) override;

    // What the current (or, between frames, the last) frame recorded. Sprites and blits done
    // by a present after the frame count with that frame.
    const Frame& frame() const { return frame_; }
    // Draws of passes that drew for `camera` (shadow passes excluded).
    std::vector<const DrawRecord*> drawsFor(const Camera* camera) const;

    size_t liveMeshes() const { return meshes_.size(); }
    size_t liveTextures() const { return textures_.size(); }
    size_t liveTargets() const { return targets_.size(); }
    const TargetDesc* target(GpuHandle handle) const;
    const TextureDesc* texture(GpuHandle handle) const;
    int textureLevels(GpuHandle handle) const;
    // Triangles of a mesh as last uploaded.
    uint32_t meshTriangles(GpuHandle handle) const;

private:
    struct TargetInfo {
        TargetDesc desc;
        GpuHandle colorTexture = 0;
    };
    GpuHandle next_ = 1;
    std::map<GpuHandle, uint32_t> meshes_;  // triangle count
    std::map<GpuHandle, std::pair<TextureDesc, int>> textures_;
    std::map<GpuHandle, TargetInfo> targets_;
    Frame frame_;
};

}  // namespace platform
