/*
 * Holds the shader text compiled at run time, without #version lines because the builder puts that
 * line and the defines in front. The shared surface source has no main(); it supplies the inputs,
 * shadow lookup, lighting and fog, and the lit, unlit or terrain source is appended to call them.
 * The shadow, sky and sprite sources are complete pairs. Uniform names must match the strings the
 * C++ side looks up.
 */
#pragma once
// GLSL ES 3.00 sources of the GLES device's programs. Every mesh program reads the same vertex
// layout (0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's world matrix columns).
//
// The surface programs are built in variants: SHADOWS (0 or 1), SHADOW_TAPS (1 or 4), FOG_MODE
// (0 off, 1 linear, 2 exponential, 3 exponential squared) and, for the terrain, LAYERS (1 to 4)
// are defined ahead of the source. A software rasteriser runs both sides of every branch, so what a draw does not
// need is left out of its program rather than switched off by a uniform.

namespace platform::gles_shaders {

// An x scale of 2 gives the first column a squared length of 4, so a normal's x of 1 becomes 1/4,
// then 1/2 after the matrix: the inverse scale a normal needs. The floor avoids dividing by zero
// for flattened instances. The result is not unit length; lightSurface() normalises it.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    // The inverse transpose of rotation x scale is the matrix divided by the squared scales.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-12)));
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    v_worldPos = world.xyz;
    gl_Position = u_viewProj * world;
}
)";

// Shared by the lit, unlit and terrain fragment programs.
inline constexpr const char* kSurfaceCommon = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;  // mode, start, end, density
uniform vec4 u_color;
out vec4 o_color;

#if SHADOWS
uniform mat4 u_shadowMatrix;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform float u_shadowBias;

// Shadow coordinates per fragment rather than per vertex: software rasterisers spread fragments
// over every core but shade vertices on one, and it saves an interpolated value.
float shadowAt() {
    vec3 p = (u_shadowMatrix * vec4(v_worldPos, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - u_shadowBias;
#if SHADOW_TAPS == 1
    return texture(u_shadowMap, vec3(p.xy, z));
#else
    vec2 t = u_shadowTexel * 0.5;
    float s = texture(u_shadowMap, vec3(p.xy + vec2(-t.x, -t.y), z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(t.x, -t.y), z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-t.x, t.y), z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(t.x, t.y), z));
    return s * 0.25;
#endif
}
#endif

vec3 lightSurface(vec3 albedo) {
    vec3 n = normalize(v_normal);
    float ndl = max(dot(n, -u_lightDir), 0.0);
    float lit = 1.0;
#if SHADOWS
    if (ndl > 0.0) lit = mix(1.0, shadowAt(), u_shadowStrength);
#endif
    return albedo * (u_ambient + u_lightColor * (ndl * lit));
}

vec3 applyFog(vec3 color) {
#if FOG_MODE == 0
    return color;
#else
    float d = distance(v_worldPos, u_cameraPos);
#if FOG_MODE == 1
    float f = clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-u_fogParams.w * d);
#else
    float k = u_fogParams.w * d;
    float f = exp(-k * k);
#endif
    return mix(u_fogColor.rgb, color, f);
#endif
}
)";

// Lighting comes before fog so that distance fades the lit colour, and alpha skips both. Shadows
// dim the directional light but not the ambient: with strength 0.6 and one of four taps lit,
// shadowAt() gives 0.25 and the light is scaled by 1 - 0.6 * 0.75 = 0.55.
inline constexpr const char* kLitFragment = R"(
uniform sampler2D u_mainTex;
void main() {
    vec4 base = u_color * v_color * texture(u_mainTex, v_uv);
    o_color = vec4(applyFog(lightSurface(base.rgb)), base.a);
}
)";

// Takes fog but no light, so a shadowed build would gain nothing. With linear fog from 10 to 50, a
// fragment at distance 20 keeps (50 - 20) / 40 = 0.75 of its own colour.
inline constexpr const char* kUnlitFragment = R"(
uniform sampler2D u_mainTex;
void main() {
    vec4 base = u_color * v_color * texture(u_mainTex, v_uv);
    o_color = vec4(applyFog(base.rgb), base.a);
}
)";

// The vertex colour holds layer weights, not a tint, and textures are placed by world x and z, so
// they run on across neighbouring meshes. Dividing by the compiled-in weights keeps brightness
// steady: weights 0.5 and 0.25 with two layers become 2/3 and 1/3. Where all weights are zero the
// floor on the total gives black instead of a division by zero.
inline constexpr const char* kTerrainFragment = R"(
uniform sampler2D u_layer0;
uniform vec4 u_tiling01;
#if LAYERS > 1
uniform sampler2D u_layer1;
#endif
#if LAYERS > 2
uniform sampler2D u_layer2;
uniform vec4 u_tiling23;
#endif
#if LAYERS > 3
uniform sampler2D u_layer3;
#endif
void main() {
    vec2 xz = v_worldPos.xz;
    vec4 w = v_color;
    vec3 c = texture(u_layer0, xz * u_tiling01.xy).rgb * w.x;
    float total = w.x;
#if LAYERS > 1
    c += texture(u_layer1, xz * u_tiling01.zw).rgb * w.y;
    total += w.y;
#endif
#if LAYERS > 2
    c += texture(u_layer2, xz * u_tiling23.xy).rgb * w.z;
    total += w.z;
#endif
#if LAYERS > 3
    c += texture(u_layer3, xz * u_tiling23.zw).rgb * w.w;
    total += w.w;
#endif
    c = c / max(total, 1e-3) * u_color.rgb;
    o_color = vec4(applyFog(lightSurface(c)), 1.0);
}
)";

// Uses the mesh attribute locations, so the same vertex arrays serve. No uv or colour is read, so
// transparent texels still cast shadows.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// Only depth is wanted, and that is written without any output here; ES still needs a fragment
// shader to link.
inline constexpr const char* kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle covering the viewport, at the far plane. Its corners carry the points they
// show on the far plane in homogeneous form: every corner has w = 1, so they interpolate
// linearly over the screen and the fragments need only the divide.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec4 v_far;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_far = u_invViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Testing the sign of h first keeps pow and sqrt off negative numbers. Below the horizon the
// ground colour is complete once -h reaches (1 / 1.6)^2, about 0.39. The disc's soft edge scales
// with its size: a cosine of 0.9996 gives an edge of 0.0001, so it fades in from 0.9995 to 0.9997.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec4 v_far;
uniform vec3 u_cameraPos;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunColor;
uniform vec3 u_sunDir;
uniform vec2 u_sunParams;  // cosine of the disc's radius, horizon exponent
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_far.xyz / v_far.w - u_cameraPos);
    float h = dir.y;
    vec3 c;
    if (h >= 0.0) c = mix(u_horizon, u_zenith, pow(h, u_sunParams.y));
    else c = mix(u_horizon, u_ground, clamp(sqrt(-h) * 1.6, 0.0, 1.0));
    float s = dot(dir, u_sunDir);
    float edge = (1.0 - u_sunParams.x) * 0.25;
    c += u_sunColor * smoothstep(u_sunParams.x - edge, u_sunParams.x + edge, s);
    // The glow, max(s, 0) to the 48th, by squaring.
    float g2 = max(s, 0.0) * max(s, 0.0);
    float g4 = g2 * g2, g16 = g4 * g4 * g4 * g4;
    c += u_sunColor * (g16 * g16 * g16) * 0.25;
    o_color = vec4(c, 1.0);
}
)";

// Has its own vertex layout, unlike the mesh programs. On an 800 by 600 screen, pixel (200, 150)
// lands at (-0.5, 0.5) in clip space.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    // Screen pixels (y down) to clip space; textures have v = 0 at the bottom row.
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
}
)";

// With u_coverage set, the texture is a mask: its red channel scales the vertex alpha and its
// other channels are ignored, so alpha 0.8 over red 0.5 gives 0.4. Otherwise the texture is tinted
// by the vertex colour.
inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float u_coverage;
out vec4 o_color;
void main() {
    vec4 t = texture(u_tex, v_uv);
    o_color = u_coverage > 0.5 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

}  // namespace platform::gles_shaders
