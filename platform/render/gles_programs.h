#pragma once
// GlesPrograms: the GLES device's shader programs. Each shader kind is built in variants, its
// sources with the defines gles_shaders.h describes (shadows, fog mode, terrain layers), each
// the first time a draw needs it (scenes build theirs at load: RenderSystem's warm-up); the
// tests build every variant. Every uniform a program may use is looked up once, when it is
// linked. Like the device, it needs the GL context current.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/color.h"
#include "platform/core/vec4.h"
#include "platform/render/render_device.h"

namespace platform {

// Uniforms a program may use, looked up once.
enum Uniform {
    uViewProj, uShadowMatrix, uUvTransform, uCameraPos, uLightDir, uLightColor, uAmbient, uShadowMap,
    uShadowStrength, uShadowTexel, uFogColor, uFogParams, uColor, uMainTex, uLayer0, uLayer1, uLayer2,
    uLayer3, uTiling01, uTiling23, uInvViewProj, uZenith, uHorizon, uGround, uSunColor, uSunDir, uSunParams,
    uScreen, uTex, uCoverage, uShadowBias, kUniformCount
};

// The texture unit shadow maps are sampled from (0..3 are the surface textures).
constexpr int kShadowUnit = 4;

// Which build of a shader kind's program a draw needs.
struct ShaderVariant {
    ShaderKind kind = ShaderKind::Unlit;
    bool shadows = false;
    int fogMode = 0;  // FrameUniforms::fogMode
    int layers = 0;   // terrain layers, 1..4
    int shadowTaps = 0;  // with shadows: 1 or 4 reads of the map

    // Only what the kind's source reads tells variants apart.
    static ShaderVariant of(ShaderKind kind, bool shadows, int fogMode, int layers, int shadowTaps = 4);
    // What a draw of the pass is drawn with; `shadowsOn`: the pass's shadow map is there.
    static ShaderVariant forDraw(const PassDesc& pass, const DrawCommand& draw, bool shadowsOn);
    uint32_t key() const;
    std::string defines() const;
};

struct GlProgram {
    GLuint id = 0;
    std::array<GLint, kUniformCount> loc{};
    uint64_t framePass = 0;  // the pass whose frame uniforms it holds
    // Per-draw uniforms as last set, to skip repeats.
    Color color{-1, -1, -1, -1};
    Vec4 uvTransform{-1, -1, -1, -1};
};

class GlesPrograms {
public:
    GlesPrograms() = default;
    ~GlesPrograms();
    GlesPrograms(const GlesPrograms&) = delete;
    GlesPrograms& operator=(const GlesPrograms&) = delete;

    // Builds the sprite program; false, with the reason in `error`, when it does not build.
    bool init(std::string* error);

    // The variant's program, built on first use; null when it does not build (then the reason
    // goes to `error`, or without one to the log, once). `builtNow` is set when this call built
    // it: linking leaves the program in use.
    GlProgram* get(const ShaderVariant& variant, std::string* error = nullptr, bool* builtNow = nullptr);
    // The variant's program if it is built; null otherwise.
    const GlProgram* find(const ShaderVariant& variant) const;
    GlProgram& sprite() { return sprite_; }
    const GlProgram& sprite() const { return sprite_; }

private:
    std::unordered_map<uint32_t, GlProgram> programs_;  // by ShaderVariant::key
    GlProgram sprite_;
};

}  // namespace platform
