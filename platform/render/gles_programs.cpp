/*
 * Turns what a draw needs into a linked GL program, one per distinct variant. A pass and draw are
 * reduced to a normalised ShaderVariant; its key() finds the map entry, and its defines() go ahead
 * of the GLSL when get() has to build. Linking also records uniform locations and fixes the
 * sampler units, so neither is repeated per draw.
 */
#include "platform/render/gles_programs.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/gles_shaders.h"

namespace platform {

namespace {

// Indexed by the Uniform enum, so both lists must keep the same order; a name left out would shift
// the later ones and leave a null pointer at the end.
constexpr const char* kUniformNames[kUniformCount] = {
    "u_viewProj", "u_shadowMatrix", "u_uvTransform", "u_cameraPos", "u_lightDir", "u_lightColor", "u_ambient",
    "u_shadowMap", "u_shadowStrength", "u_shadowTexel", "u_fogColor", "u_fogParams", "u_color", "u_mainTex",
    "u_layer0", "u_layer1", "u_layer2", "u_layer3", "u_tiling01", "u_tiling23", "u_invViewProj", "u_zenith",
    "u_horizon", "u_ground", "u_sunColor", "u_sunDir", "u_sunParams", "u_screen", "u_tex", "u_coverage",
    "u_shadowBias"};

GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char logText[2048] = {0};
        glGetShaderInfoLog(s, sizeof logText - 1, nullptr, logText);
        if (error) *error = std::string("shader does not compile: ") + logText;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Fills p from the two sources and leaves the program in use. On failure p.id is 0, which the
// callers read as not built.
bool link(GlProgram& p, const std::string& vs, const std::string& fs, std::string* error,
          const std::string& defines = {}) {
    // The #version directive has to be a shader's first line, ahead of the defines, so the sources
    // carry none.
    const std::string head = "#version 300 es\n" + defines;
    GLuint v = compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Attached shaders are only flagged for deletion here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char logText[2048] = {0};
        glGetProgramInfoLog(p.id, sizeof logText - 1, nullptr, logText);
        if (error) *error = std::string("program does not link: ") + logText;
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    for (int k = 0; k < kUniformCount; ++k) p.loc[k] = glGetUniformLocation(p.id, kUniformNames[k]);
    // glUniform calls act on the program in use, so it must be bound before the sampler units are
    // set.
    glUseProgram(p.id);
    // Samplers keep fixed units.
    if (p.loc[uMainTex] >= 0) glUniform1i(p.loc[uMainTex], 0);
    if (p.loc[uTex] >= 0) glUniform1i(p.loc[uTex], 0);
    // Relies on uLayer0 to uLayer3 being consecutive in the enum.
    for (int k = 0; k < 4; ++k)
        if (p.loc[uLayer0 + k] >= 0) glUniform1i(p.loc[uLayer0 + k], k);
    if (p.loc[uShadowMap] >= 0) glUniform1i(p.loc[uShadowMap], kShadowUnit);
    return true;
}

}  // namespace

// ---- variants

ShaderVariant ShaderVariant::of(ShaderKind kind, bool shadows, int fogMode, int layers, int shadowTaps) {
    ShaderVariant v;
    v.kind = kind;
    // These sources test none of the defines, so every combination of settings shares one variant
    // per kind.
    if (kind == ShaderKind::Shadow || kind == ShaderKind::Sky) return v;
    v.shadows = shadows && kind != ShaderKind::Unlit;
    v.fogMode = std::clamp(fogMode, 0, 3);
    v.layers = kind == ShaderKind::Terrain ? std::clamp(layers, 1, 4) : 0;
    if (v.shadows) v.shadowTaps = shadowTaps == 1 ? 1 : 4;
    return v;
}

ShaderVariant ShaderVariant::forDraw(const PassDesc& pass, const DrawCommand& d, bool shadowsOn) {
    if (pass.shadowPass) return of(ShaderKind::Shadow, false, 0, 0);
    return of(d.shader, shadowsOn && d.receiveShadows, d.fog ? pass.frame.fogMode : 0, d.layerCount,
              pass.frame.shadowTaps);
}

// Shadows take bit 3, fog bits 4 and 5, layers bits 6 to 8 and the single tap bit 9, so the kind
// must stay below 8. Shadows, fog 2, three layers and one tap add 8 + 32 + 192 + 512 = 744 to it.
uint32_t ShaderVariant::key() const {
    return static_cast<uint32_t>(kind) | (shadows ? 8u : 0u) | static_cast<uint32_t>(fogMode) << 4 |
           static_cast<uint32_t>(layers) << 6 | (shadowTaps == 1 ? 1u << 9 : 0u);
}

// All four are written every time, since GLSL ES rejects an undefined name in #if.
std::string ShaderVariant::defines() const {
    return "#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n#define FOG_MODE " + std::to_string(fogMode) +
           "\n#define LAYERS " + std::to_string(layers) + "\n#define SHADOW_TAPS " +
           std::to_string(shadowTaps == 1 ? 1 : 4) + "\n";
}

// ---- programs

GlesPrograms::~GlesPrograms() {
    for (auto& [key, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (sprite_.id) glDeleteProgram(sprite_.id);
}

bool GlesPrograms::init(std::string* error) {
    // Only the sprite program now: each surface variant costs the driver megabytes of compiled
    // code, so it is built when a draw (or the scene's load-time warm-up) first needs it.
    return link(sprite_, gles_shaders::kSpriteVertex, gles_shaders::kSpriteFragment, error);
}

GlProgram* GlesPrograms::get(const ShaderVariant& v, std::string* error, bool* builtNow) {
    // The entry is made before the build and keeps id 0 if that fails, so a broken variant is
    // tried once and gives null from then on. Rehashing does not move map elements, so returned
    // pointers last as long as this object.
    auto [it, made] = programs_.try_emplace(v.key());
    GlProgram& p = it->second;
    if (builtNow) *builtNow = made;
    if (made) {
        namespace s = gles_shaders;
        const char* vs = s::kMeshVertex;
        std::string fs = s::kSurfaceCommon;
        switch (v.kind) {
            case ShaderKind::Lit: fs += s::kLitFragment; break;
            case ShaderKind::Unlit: fs += s::kUnlitFragment; break;
            case ShaderKind::Terrain: fs += s::kTerrainFragment; break;
            case ShaderKind::Shadow: vs = s::kShadowVertex, fs = s::kShadowFragment; break;
            case ShaderKind::Sky: vs = s::kSkyVertex, fs = s::kSkyFragment; break;
        }
        std::string why;
        if (!link(p, vs, fs, &why, v.defines())) {
            if (error) *error = why;
            else log::error(std::string("the ") + shaderKindName(v.kind) + " program does not build: " + why);
        }
    }
    return p.id ? &p : nullptr;
}

const GlProgram* GlesPrograms::find(const ShaderVariant& v) const {
    auto it = programs_.find(v.key());
    return it == programs_.end() || !it->second.id ? nullptr : &it->second;
}

}  // namespace platform
