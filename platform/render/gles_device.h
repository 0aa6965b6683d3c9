#pragma once
// GlesDevice: the render device on OpenGL ES 3.0. It needs a current ES 3.0 (or later) context
// on the calling thread for its whole life (the window's, or an OffscreenContext), and every
// call must come from that thread.
//
// Meshes are interleaved vertex buffers (position, normal, uv, 8-bit colour) with 32-bit
// indices and a vertex array each; every draw is glDrawElementsInstanced with the world
// matrices streamed into one instance buffer per pass. Render targets are framebuffers with
// an RGBA8 colour texture (or multisampled renderbuffers) and a depth renderbuffer (or a
// comparison depth texture for shadow maps).
//
// Files:
//   gles_device.cpp    meshes, textures, targets, passes, sprites, copies and reads
//   gles_programs.cpp  the shader programs and their variants (GlesPrograms), built on demand
//   gles_shaders.h     the GLSL sources

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/render_device.h"

namespace platform {

class GlesDevice final : public RenderDevice {
public:
    // Null, with the reason in `error`, when no ES 3 context is current or a shader does not
    // build.
    static std::unique_ptr<GlesDevice> create(std::string* error = nullptr);
    ~GlesDevice() override;

    const char* name() const override { return "gles3"; }
    int maxSamples() const override { return maxSamples_; }
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return renderer_; }

    GpuHandle createMesh(const MeshData& data, std::span<const Color> colors, bool dynamic) override;
    void updateMesh(GpuHandle mesh, const MeshData& data, std::span<const Color> colors) override;
    void destroyMesh(GpuHandle mesh) override;
    GpuHandle createTexture(const TextureDesc& desc, std::span<const TextureLevel> levels) override;
    void updateTexture(GpuHandle texture, const TextureDesc& desc, std::span<const TextureLevel> levels) override;
    void destroyTexture(GpuHandle texture) override;
    GpuHandle createTarget(const TargetDesc& desc) override;
    void destroyTarget(GpuHandle target) override;
    GpuHandle targetTexture(GpuHandle target) const override;

    void submitPass(const PassDesc& pass, std::span<const DrawCommand> draws, std::span<const Mat4> instances) override;
    void submitSprites(GpuHandle target, int width, int height, std::span<const SpriteVertex> vertices,
                       std::span<const SpriteDraw> draws) override;
    void blit(GpuHandle from, int fromWidth, int fromHeight, GpuHandle to, int toWidth, int toHeight) override;
    std::vector<uint8_t> readPixels(GpuHandle target, int width, int height) override;
    void endFrame() override;

    // GL names behind the handles, for code that drives GL itself alongside the device (the
    // benchmark's bare loop). 0 for unknown handles.
    // A kind's program with no shadows, no fog and one terrain layer compiled in (built if it
    // is not yet).
    unsigned glProgram(ShaderKind kind);
    // The program the device draws `draw` of `pass` with (built if it is not yet).
    unsigned glProgram(const PassDesc& pass, const DrawCommand& draw);
    unsigned glSpriteProgram() const;
    unsigned glDepthTexture(GpuHandle target) const;
    unsigned glVertexArray(GpuHandle mesh) const;
    unsigned glFramebuffer(GpuHandle target) const;
    unsigned glTexture(GpuHandle texture) const;
    uint32_t indexCount(GpuHandle mesh) const;
    unsigned glInstanceBuffer() const { return instanceBuffer_; }
    // Uniform location in glProgram(kind) (-1 when the program does not use it).
    int uniformLocation(ShaderKind kind, const char* name);

    struct Impl;

private:
    GlesDevice();
    bool init(std::string* error);

    std::unique_ptr<Impl> impl_;
    int maxSamples_ = 1;
    std::string renderer_;
    unsigned instanceBuffer_ = 0;
};

}  // namespace platform
