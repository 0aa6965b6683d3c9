// The renderer offscreen at 1280 x 720 (llvmpipe on a desktop without a GPU): a driving scene
// of about 100,000 triangles in about 300 draw calls (terrain chunks, props with materials of
// their own, repeated props drawn instanced, a truck model, smoke) under a HUD-like sprite
// batch of a few dozen quads and four lines of text.
//
//   BM_RenderFrame/<quality>   one engine frame: the world's frame (culling, sorting, batching,
//                              the shadow pass, every camera), composing the sprites, present;
//                              glFinish so the time covers the GPU work.
//   BM_BareGlesFrame           the same GL work replayed with no engine at all: the draw
//                              commands, instance matrices and sprite vertices the engine made
//                              once, fed to the same vertex buffers and shaders by plain GL calls.
//   BM_EngineOverBare/<quality> both, alternating frame by frame; reports the medians and their
//                              ratio (engine / bare).
//
// Counters: median_ms (median frame), draws (mesh and sky draw calls, shadow pass included),
// triangles, sprite_draws. Goals: median frame <= 16.7 ms, ratio <= 1.25.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/driving_test_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/render/terrain.h"
#include "platform/scene/content_files.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Forwards to the GL device and keeps a copy of what one frame asked for.
class RecordingDevice final : public RenderDevice {
public:
    struct Op {
        enum Kind { Pass, Sprites, Blit } kind = Pass;
        PassDesc pass;
        std::vector<DrawCommand> draws;
        std::vector<Mat4> instances;
        GpuHandle target = 0;
        int width = 0, height = 0;
        std::vector<SpriteVertex> vertices;
        std::vector<SpriteDraw> sprites;
        GpuHandle from = 0, to = 0;
        int fromWidth = 0, fromHeight = 0, toWidth = 0, toHeight = 0;
    };

    explicit RecordingDevice(std::unique_ptr<GlesDevice> gl) : gl_(std::move(gl)) {}
    GlesDevice& gl() { return *gl_; }
    bool recording = false;
    std::vector<Op> ops;

    const char* name() const override { return "recording"; }
    int maxSamples() const override { return gl_->maxSamples(); }
    GpuHandle createMesh(const MeshData& d, std::span<const Color> c, bool dyn) override { return gl_->createMesh(d, c, dyn); }
    void updateMesh(GpuHandle h, const MeshData& d, std::span<const Color> c) override { gl_->updateMesh(h, d, c); }
    void destroyMesh(GpuHandle h) override { gl_->destroyMesh(h); }
    GpuHandle createTexture(const TextureDesc& d, std::span<const TextureLevel> l) override { return gl_->createTexture(d, l); }
    void updateTexture(GpuHandle h, const TextureDesc& d, std::span<const TextureLevel> l) override { gl_->updateTexture(h, d, l); }
    void destroyTexture(GpuHandle h) override { gl_->destroyTexture(h); }
    GpuHandle createTarget(const TargetDesc& d) override { return gl_->createTarget(d); }
    void destroyTarget(GpuHandle h) override { gl_->destroyTarget(h); }
    GpuHandle targetTexture(GpuHandle h) const override { return gl_->targetTexture(h); }
    void submitPass(const PassDesc& p, std::span<const DrawCommand> d, std::span<const Mat4> i) override {
        if (recording) {
            Op op;
            op.pass = p;
            op.draws.assign(d.begin(), d.end());
            op.instances.assign(i.begin(), i.end());
            ops.push_back(std::move(op));
        }
        gl_->submitPass(p, d, i);
    }
    void submitSprites(GpuHandle t, int w, int h, std::span<const SpriteVertex> v, std::span<const SpriteDraw> d) override {
        if (recording) {
            Op op;
            op.kind = Op::Sprites;
            op.target = t, op.width = w, op.height = h;
            op.vertices.assign(v.begin(), v.end());
            op.sprites.assign(d.begin(), d.end());
            ops.push_back(std::move(op));
        }
        gl_->submitSprites(t, w, h, v, d);
    }
    void blit(GpuHandle from, int fw, int fh, GpuHandle to, int tw, int th) override {
        if (recording) {
            Op op;
            op.kind = Op::Blit;
            op.from = from, op.to = to, op.fromWidth = fw, op.fromHeight = fh, op.toWidth = tw, op.toHeight = th;
            ops.push_back(std::move(op));
        }
        gl_->blit(from, fw, fh, to, tw, th);
    }
    std::vector<uint8_t> readPixels(GpuHandle t, int w, int h) override { return gl_->readPixels(t, w, h); }
    void endFrame() override { gl_->endFrame(); }

private:
    std::unique_ptr<GlesDevice> gl_;
};

// Plain GL replay of a recorded frame on the device's buffers and programs.
class BareLoop {
public:
    BareLoop(GlesDevice& gl, std::vector<RecordingDevice::Op> ops) : gl_(gl), ops_(std::move(ops)) {
        glGenBuffers(1, &instances_);
        glGenBuffers(1, &spriteVbo_);
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &spriteVao_);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, rgba)));
        glBindVertexArray(0);
        // Every GL name the replay needs, looked up once.
        for (auto& op : ops_) {
            Prepared p;
            if (op.kind == RecordingDevice::Op::Pass) {
                p.fbo = gl.glFramebuffer(op.pass.target);
                p.shadowTex = op.pass.frame.shadows ? gl.glDepthTexture(op.pass.frame.shadowMap) : 0;
                for (const DrawCommand& d : op.draws) {
                    Draw x;
                    x.program = gl.glProgram(op.pass, d);
                    x.vao = gl.glVertexArray(d.mesh);
                    x.count = d.indexCount ? d.indexCount : gl.indexCount(d.mesh);
                    x.texture = d.texture ? gl.glTexture(d.texture) : 0;
                    for (int k = 0; k < 4; ++k) x.layers[k] = d.layerTextures[k] ? gl.glTexture(d.layerTextures[k]) : 0;
                    p.draws.push_back(x);
                }
            } else if (op.kind == RecordingDevice::Op::Sprites) {
                p.fbo = gl.glFramebuffer(op.target);
                for (const SpriteDraw& d : op.sprites) p.spriteTextures.push_back(d.texture ? gl.glTexture(d.texture) : 0);
            } else {
                p.fbo = gl.glFramebuffer(op.from);
                p.toFbo = op.to ? gl.glFramebuffer(op.to) : 0;
            }
            prepared_.push_back(std::move(p));
        }
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    ~BareLoop() {
        glDeleteBuffers(1, &instances_);
        glDeleteBuffers(1, &spriteVbo_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &spriteVao_);
        glDeleteTextures(1, &white_);
    }

    void frame() {
        for (size_t k = 0; k < ops_.size(); ++k) {
            const auto& op = ops_[k];
            const Prepared& p = prepared_[k];
            if (op.kind == RecordingDevice::Op::Pass) pass(op, p);
            else if (op.kind == RecordingDevice::Op::Sprites) sprites(op, p);
            else if (p.toFbo || op.to == 0) blit(op, p);
        }
    }

private:
    struct Draw {
        GLuint program = 0, vao = 0, texture = 0, layers[4] = {0, 0, 0, 0};
        uint32_t count = 0;
    };
    struct Prepared {
        GLuint fbo = 0, toFbo = 0, shadowTex = 0;
        std::vector<Draw> draws;
        std::vector<GLuint> spriteTextures;
    };

    static GLint loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    void frameUniforms(GLuint program, const FrameUniforms& f) {
        glUniformMatrix4fv(loc(program, "u_viewProj"), 1, GL_FALSE, f.viewProjection.m);
        glUniformMatrix4fv(loc(program, "u_shadowMatrix"), 1, GL_FALSE, f.shadowMatrix.m);
        glUniform3f(loc(program, "u_cameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
        glUniform3f(loc(program, "u_lightDir"), f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
        glUniform3f(loc(program, "u_lightColor"), f.lightColor.r, f.lightColor.g, f.lightColor.b);
        glUniform3f(loc(program, "u_ambient"), f.ambientColor.r, f.ambientColor.g, f.ambientColor.b);
        glUniform1f(loc(program, "u_shadowStrength"), f.shadowStrength);
        glUniform1f(loc(program, "u_shadowBias"), f.shadowBias);
        glUniform2f(loc(program, "u_shadowTexel"), 1.0f / std::max(1, f.shadowMapSize), 1.0f / std::max(1, f.shadowMapSize));
        glUniform4f(loc(program, "u_fogColor"), f.fogColor.r, f.fogColor.g, f.fogColor.b, 1);
        glUniform4f(loc(program, "u_fogParams"), static_cast<float>(f.fogMode), f.fogStart, f.fogEnd, f.fogDensity);
        const Mat4 inv = f.viewProjection.inverse();
        glUniformMatrix4fv(loc(program, "u_invViewProj"), 1, GL_FALSE, inv.m);
        glUniform3f(loc(program, "u_zenith"), f.skyZenith.r, f.skyZenith.g, f.skyZenith.b);
        glUniform3f(loc(program, "u_horizon"), f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
        glUniform3f(loc(program, "u_ground"), f.skyGround.r, f.skyGround.g, f.skyGround.b);
        glUniform3f(loc(program, "u_sunColor"), f.sunColor.r, f.sunColor.g, f.sunColor.b);
        glUniform3f(loc(program, "u_sunDir"), f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
        glUniform2f(loc(program, "u_sunParams"), std::cos(f.sunSize * 0.5f * 0.0174533f), f.skyExponent);
        glUniform1i(loc(program, "u_mainTex"), 0);
        glUniform1i(loc(program, "u_shadowMap"), 4);
        for (int k = 0; k < 4; ++k) glUniform1i(loc(program, ("u_layer" + std::to_string(k)).c_str()), k);
    }

    void pass(const RecordingDevice::Op& op, const Prepared& p) {
        const PassDesc& pd = op.pass;
        glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
        glViewport(pd.x, pd.y, pd.width, pd.height);
        if (pd.shadowPass) glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(2, 4);
        if (pd.clearColor || pd.clearDepth) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(pd.x, pd.y, pd.width, pd.height);
            glClearColor(pd.clearColorValue.r, pd.clearColorValue.g, pd.clearColorValue.b, 1);
            glDepthMask(GL_TRUE);
            glClear((pd.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (pd.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
            glDisable(GL_SCISSOR_TEST);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, op.instances.size() * sizeof(Mat4), op.instances.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, p.shadowTex);
        GLuint current = 0;
        std::vector<GLuint> primed;
        for (size_t k = 0; k < op.draws.size(); ++k) {
            const DrawCommand& d = op.draws[k];
            const Draw& x = p.draws[k];
            if (x.program != current) {
                glUseProgram(x.program);
                current = x.program;
                if (std::find(primed.begin(), primed.end(), current) == primed.end()) {
                    frameUniforms(current, pd.frame);
                    primed.push_back(current);
                }
            }
            if (d.blend == BlendMode::Opaque || pd.shadowPass) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, d.blend == BlendMode::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            }
            d.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
            d.cullBackFaces ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            if (!pd.shadowPass && d.shader == ShaderKind::Sky) {
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                continue;
            }
            if (!pd.shadowPass) {
                glUniform4f(loc(current, "u_color"), d.color.r, d.color.g, d.color.b, d.color.a);
                glUniform4f(loc(current, "u_uvTransform"), d.uvTransform.x, d.uvTransform.y, d.uvTransform.z, d.uvTransform.w);
                if (d.shader == ShaderKind::Terrain) {
                    for (int t = 0; t < 4; ++t) {
                        glActiveTexture(GL_TEXTURE0 + t);
                        glBindTexture(GL_TEXTURE_2D, x.layers[t] ? x.layers[t] : white_);
                    }
                    glUniform4f(loc(current, "u_tiling01"), d.layerTiling[0].x, d.layerTiling[0].y, d.layerTiling[1].x, d.layerTiling[1].y);
                    glUniform4f(loc(current, "u_tiling23"), d.layerTiling[2].x, d.layerTiling[2].y, d.layerTiling[3].x, d.layerTiling[3].y);
                } else {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, x.texture ? x.texture : white_);
                }
            }
            glBindVertexArray(x.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instances_);
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(d.firstInstance * sizeof(Mat4) + c * 16));
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(x.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * 4), static_cast<GLsizei>(d.instanceCount));
        }
        if (pd.shadowPass) glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    void sprites(const RecordingDevice::Op& op, const Prepared& p) {
        glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;  // no window
        glViewport(0, 0, op.width, op.height);
        const GLuint program = gl_.glSpriteProgram();
        glUseProgram(program);
        glUniform2f(loc(program, "u_screen"), static_cast<float>(op.width), static_cast<float>(op.height));
        glUniform1i(loc(program, "u_tex"), 0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, op.vertices.size() * sizeof(SpriteVertex), op.vertices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (size_t k = 0; k < op.sprites.size(); ++k) {
            const SpriteDraw& d = op.sprites[k];
            if (d.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(d.clipX, d.clipY, d.clipWidth, d.clipHeight);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glUniform1f(loc(program, "u_coverage"), d.coverage ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, p.spriteTextures[k] ? p.spriteTextures[k] : white_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.firstVertex), static_cast<GLsizei>(d.vertexCount));
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void blit(const RecordingDevice::Op& op, const Prepared& p) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.toFbo);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glBlitFramebuffer(0, 0, op.fromWidth, op.fromHeight, 0, 0, op.toWidth, op.toHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GlesDevice& gl_;
    std::vector<RecordingDevice::Op> ops_;
    std::vector<Prepared> prepared_;
    GLuint instances_ = 0, spriteVbo_ = 0, emptyVao_ = 0, spriteVao_ = 0, white_ = 0;
};

// The scene, the render system and the HUD.
struct Fixture {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    RecordingDevice* device = nullptr;
    DrivingTestScene scene;
    std::unique_ptr<ContentFiles> files;
    std::vector<uint8_t> atlas;
    std::string error;

    bool build(int quality) {
        static const bool registered = [] {
            registerCoreTypes(registry());
            registerRenderTypes(registry());
            return true;
        }();
        (void)registered;
        context = OffscreenContext::create(&error);
        if (!context) return false;
        auto gl = GlesDevice::create(&error);
        if (!gl) return false;
        auto rec = std::make_unique<RecordingDevice>(std::move(gl));
        device = rec.get();
        world = std::make_unique<World>();
        render = std::make_unique<RenderSystem>(*world, std::move(rec), kWidth, kHeight);
        render->setQualityLevel(quality);
        files = std::make_unique<ContentFiles>(CC_CONTENT_DIR);

        scene.build(*world, *files);

        // A glyph atlas page of blocky letters.
        atlas.assign(256 * 256, 0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int gx = x % 16, gy = y % 16, glyph = (y / 16) * 16 + x / 16;
                atlas[y * 256 + x] = (gx > 2 && gx < 13 && gy > 1 && gy < 14 && ((glyph * 7 + gx / 3 + gy / 3) % 3)) ? 255 : 0;
            }
        for (int k = 0; k < 90; ++k) world->runFrame(1.0 / 60);  // smoke builds up
        return true;
    }


    void hud() {
        SpriteBatch& b = render->sprites();
        b.setAtlasPage(0, 256, 256, atlas, 1);
        for (int k = 0; k < 36; ++k) {
            SpriteStyle s;
            s.color = {1, 1, 1, k % 3 ? 0.6f : 1.0f};
            s.texture = k % 4 == 0 ? "arrow" : (k % 4 == 1 ? "stop" : "");
            b.addQuad(s, {20.0f + (k % 12) * 100, 600.0f + (k / 12) * 36, 80, 30});
        }
        SpriteStyle text;
        text.kind = SpriteKind::Text;
        text.atlasPage = 0;
        std::vector<BatchVertex> glyphs;
        for (int line = 0; line < 4; ++line) {
            glyphs.clear();
            for (int c = 0; c < 32; ++c) {
                const float x = 20.0f + c * 14, y = 20.0f + line * 22;
                const int g = (line * 32 + c) % 256;
                const float u0 = (g % 16) / 16.0f, v0 = (g / 16) / 16.0f, u1 = u0 + 1 / 16.0f, v1 = v0 + 1 / 16.0f;
                const BatchVertex q[6] = {{{x, y}, {u0, v0}}, {{x + 14, y}, {u1, v0}}, {{x + 14, y + 18}, {u1, v1}},
                                          {{x, y}, {u0, v0}}, {{x + 14, y + 18}, {u1, v1}}, {{x, y + 18}, {u0, v1}}};
                glyphs.insert(glyphs.end(), q, q + 6);
            }
            b.add(text, glyphs);
        }
    }

    void engineFrame() {
        world->runFrame(1.0 / 60);
        hud();
        render->present(kWidth, kHeight);
        glFinish();
    }
};

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void reportScene(benchmark::State& state, const Fixture& f) {
    state.counters["draws"] = f.render->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(f.render->stats().triangles);
    state.counters["sprite_draws"] = f.render->stats().spriteDrawCalls;
}

void BM_RenderFrame(benchmark::State& state) {
    Fixture f;
    if (!f.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = now();
        f.engineFrame();
        times.push_back(now() - t0);
    }
    state.counters["median_ms"] = median(times) * 1000;
    reportScene(state, f);
}
BENCHMARK(BM_RenderFrame)->Arg(3)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Records one engine frame, then replays it.
std::unique_ptr<BareLoop> recordBare(Fixture& f) {
    f.device->recording = true;
    f.device->ops.clear();
    f.engineFrame();
    f.device->recording = false;
    return std::make_unique<BareLoop>(f.device->gl(), std::move(f.device->ops));
}

void BM_BareGlesFrame(benchmark::State& state) {
    Fixture f;
    if (!f.build(3)) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    auto bare = recordBare(f);
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = now();
        bare->frame();
        glFinish();
        times.push_back(now() - t0);
    }
    state.counters["median_ms"] = median(times) * 1000;
    reportScene(state, f);
}
BENCHMARK(BM_BareGlesFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineOverBare(benchmark::State& state) {
    Fixture f;
    if (!f.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    auto bare = recordBare(f);
    std::vector<double> engine, plain;
    for (auto _ : state) {
        double t0 = now();
        f.engineFrame();
        engine.push_back(now() - t0);
        t0 = now();
        bare->frame();
        glFinish();
        plain.push_back(now() - t0);
    }
    const double e = median(engine), b = median(plain);
    state.counters["engine_ms"] = e * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    reportScene(state, f);
}
BENCHMARK(BM_EngineOverBare)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
