/*
 * Turns the borrowed spans of a frame into owned records, then plays them back from GL names
 * resolved beforehand. The caller sets the recording flag for one frame, takes the collected ops
 * and builds the replay from them and the same device, after which the replay can run any number
 * of times. Only handles are recorded for meshes, textures and targets, so these must still exist
 * in the device when the replay is built and run. The constructor, each replayed frame and the
 * destructor all need the device's GL context to be current.
 */
#pragma once
// Recording one frame of GL work the engine asked for, and replaying it with plain GL calls.
//
//   RecordingDevice: a render device that forwards to a GlesDevice and, while `recording` is
//                    set, keeps a copy of every pass, sprite batch and copy it was handed.
//   BareLoop:        replays the recorded frame on the device's own buffers, programs and
//                    targets with no engine in between: the floor the engine's frame is
//                    measured against.

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gles_device.h"
#include "platform/render/render_device.h"

namespace benchreplay {

using namespace platform;

// Forwards to the GL device and keeps a copy of what one frame asked for.
class RecordingDevice final : public RenderDevice {
public:
    // One recorded call, with the kind telling which fields count: the first group for a pass, the
    // target, size, vertices and sprites for a sprite batch, the from and to fields for a copy.
    // The vectors own their data because the spans passed in belong to the caller and need not
    // outlive the call.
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
    // Nothing here clears the list or ends recording, not even endFrame, so a flag left on for two
    // frames yields a list holding both.
    bool recording = false;
    std::vector<Op> ops;

    const char* name() const override { return "recording"; }
    int maxSamples() const override { return gl_->maxSamples(); }
    // Resource calls are forwarded but not recorded. A replay therefore draws with whatever the
    // device's meshes and textures hold at that time, not with what they held during recording.
    GpuHandle createMesh(const MeshData& d, std::span<const Color> c, bool dyn) override { return gl_->createMesh(d, c, dyn); }
    void updateMesh(GpuHandle h, const MeshData& d, std::span<const Color> c) override { gl_->updateMesh(h, d, c); }
    void destroyMesh(GpuHandle h) override { gl_->destroyMesh(h); }
    GpuHandle createTexture(const TextureDesc& d, std::span<const TextureLevel> l) override { return gl_->createTexture(d, l); }
    void updateTexture(GpuHandle h, const TextureDesc& d, std::span<const TextureLevel> l) override { gl_->updateTexture(h, d, l); }
    void destroyTexture(GpuHandle h) override { gl_->destroyTexture(h); }
    GpuHandle createTarget(const TargetDesc& d) override { return gl_->createTarget(d); }
    void destroyTarget(GpuHandle h) override { gl_->destroyTarget(h); }
    GpuHandle targetTexture(GpuHandle h) const override { return gl_->targetTexture(h); }
    // The kind is left at its default, Pass. The copy is made before forwarding, and the engine's
    // frame is still drawn as usual while recording.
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
    // Resolves handles up front so that the frame loop does no handle lookups for meshes, textures
    // or targets. A target or mesh recreated after this leaves stale names behind, and the replay
    // must then be built again.
    BareLoop(GlesDevice& gl, std::vector<RecordingDevice::Op> ops) : gl_(gl), ops_(std::move(ops)) {
        glGenBuffers(1, &instances_);
        glGenBuffers(1, &spriteVbo_);
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &spriteVao_);
        glBindVertexArray(spriteVao_);
        // A vertex array stores, for each attribute, the buffer bound when its pointer is set, so
        // this bind must come before the pointer calls. Later uploads refill the same buffer name,
        // so the layout stays valid.
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        // Normalized, so the colour bytes reach the shader as 0 to 1: 255 becomes 1.0.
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
                    // An index count of 0 in the command means the whole mesh, so the mesh's own
                    // count is used.
                    x.count = d.indexCount ? d.indexCount : gl.indexCount(d.mesh);
                    x.texture = d.texture ? gl.glTexture(d.texture) : 0;
                    for (int k = 0; k < 4; ++k) x.layers[k] = d.layerTextures[k] ? gl.glTexture(d.layerTextures[k]) : 0;
                    p.draws.push_back(x);
                }
            } else if (op.kind == RecordingDevice::Op::Sprites) {
                p.fbo = gl.glFramebuffer(op.target);
                // A sprite without a texture still adds a 0, which keeps this list in step with
                // the sprites by index.
                for (const SpriteDraw& d : op.sprites) p.spriteTextures.push_back(d.texture ? gl.glTexture(d.texture) : 0);
            } else {
                p.fbo = gl.glFramebuffer(op.from);
                // A 0 here can mean the window or a handle the device gave no framebuffer for;
                // frame() tells them apart by looking at op.to.
                p.toFbo = op.to ? gl.glFramebuffer(op.to) : 0;
            }
            prepared_.push_back(std::move(p));
        }
        // One white texel, bound wherever a texture name is 0. An untextured draw then samples (1,
        // 1, 1, 1) and not whatever an earlier draw left on the unit.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    // Deletes only the names created by this object; the programs, vertex arrays and targets it
    // looked up stay with the device.
    ~BareLoop() {
        glDeleteBuffers(1, &instances_);
        glDeleteBuffers(1, &spriteVbo_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &spriteVao_);
        glDeleteTextures(1, &white_);
    }

    // Plays the ops in recorded order, which matters because a pass may sample the shadow map an
    // earlier one drew. A copy whose target handle is set but resolved to framebuffer 0 is
    // skipped, as it would otherwise land in the window.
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

    // Asked of GL at every use, so the lookups are part of the replayed frame's cost. A name the
    // program lacks gives -1, which glUniform calls ignore without an error.
    static GLint loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // Writes to the program in use, so the caller must have made it current. The full set is sent
    // to every kind of program, relying on absent uniforms being ignored.
    void frameUniforms(GLuint program, const FrameUniforms& f) {
        glUniformMatrix4fv(loc(program, "u_viewProj"), 1, GL_FALSE, f.viewProjection.m);
        glUniformMatrix4fv(loc(program, "u_shadowMatrix"), 1, GL_FALSE, f.shadowMatrix.m);
        glUniform3f(loc(program, "u_cameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
        glUniform3f(loc(program, "u_lightDir"), f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
        glUniform3f(loc(program, "u_lightColor"), f.lightColor.r, f.lightColor.g, f.lightColor.b);
        glUniform3f(loc(program, "u_ambient"), f.ambientColor.r, f.ambientColor.g, f.ambientColor.b);
        glUniform1f(loc(program, "u_shadowStrength"), f.shadowStrength);
        glUniform1f(loc(program, "u_shadowBias"), f.shadowBias);
        // The lower bound of 1 avoids dividing by zero when there is no shadow map; a size of 2048
        // gives a step of 1/2048.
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
        // The sun size is a full angle in degrees, so it is halved and turned into radians: a size
        // of 2 gives cos(1 degree), about 0.99985.
        glUniform2f(loc(program, "u_sunParams"), std::cos(f.sunSize * 0.5f * 0.0174533f), f.skyExponent);
        glUniform1i(loc(program, "u_mainTex"), 0);
        // Units 0 to 3 belong to the terrain layers, with the main texture sharing unit 0, so the
        // shadow map sits on 4. pass() binds it to the same unit.
        glUniform1i(loc(program, "u_shadowMap"), 4);
        for (int k = 0; k < 4; ++k) glUniform1i(loc(program, ("u_layer" + std::to_string(k)).c_str()), k);
    }

    void pass(const RecordingDevice::Op& op, const Prepared& p) {
        const PassDesc& pd = op.pass;
        glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
        glViewport(pd.x, pd.y, pd.width, pd.height);
        // Pushes the casters' depth slightly away from the light to reduce surfaces shadowing
        // themselves. It is switched off at the end of the pass because GL state persists.
        if (pd.shadowPass) glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(2, 4);
        if (pd.clearColor || pd.clearDepth) {
            // glClear ignores the viewport, so the scissor confines it to the pass's rectangle. It
            // does obey the depth mask, which an earlier draw may have left off, hence the
            // glDepthMask call below.
            glEnable(GL_SCISSOR_TEST);
            glScissor(pd.x, pd.y, pd.width, pd.height);
            glClearColor(pd.clearColorValue.r, pd.clearColorValue.g, pd.clearColorValue.b, 1);
            glDepthMask(GL_TRUE);
            glClear((pd.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (pd.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
            glDisable(GL_SCISSOR_TEST);
        }
        // Uploads the matrices of the whole pass once; each draw then picks its own range through
        // firstInstance.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, op.instances.size() * sizeof(Mat4), op.instances.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, p.shadowTex);
        GLuint current = 0;
        // Uniform values stay with their program, so a program needs the frame's values once per
        // pass: draws using A, B, A switch three times but fill in only twice. The list is local
        // because the next pass may have another camera.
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
                // Every mode other than Opaque and Alpha is added to what is already there.
                glBlendFunc(GL_SRC_ALPHA, d.blend == BlendMode::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            }
            d.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
            d.cullBackFaces ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            // Drawn as three vertices with no attributes, so the vertex shader has to make the
            // positions itself. GL ES still gets a vertex array of our own bound, which keeps the
            // device's arrays out of it.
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
            // GL ES 3.0 has no base instance, so the four matrix columns at locations 4 to 7 are
            // aimed afresh for each draw. With a 64-byte matrix, firstInstance 10 and column 2
            // give 10 * 64 + 32 = 672. The pointers are stored in the device's own vertex arrays,
            // which keep pointing at this buffer until set again; enabling the locations and their
            // per-instance divisor is left to those arrays.
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(d.firstInstance * sizeof(Mat4) + c * 16));
            // The offset is in bytes and indices are 32-bit, so firstIndex 300 becomes 1200. The
            // index buffer comes with the bound vertex array.
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(x.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * 4), static_cast<GLsizei>(d.instanceCount));
        }
        if (pd.shadowPass) glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    void sprites(const RecordingDevice::Op& op, const Prepared& p) {
        glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
        // Without a window surface framebuffer 0 is not complete, and the batch is left out.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;  // no window
        glViewport(0, 0, op.width, op.height);
        const GLuint program = gl_.glSpriteProgram();
        glUseProgram(program);
        glUniform2f(loc(program, "u_screen"), static_cast<float>(op.width), static_cast<float>(op.height));
        glUniform1i(loc(program, "u_tex"), 0);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that the target gathers coverage: 0.5 over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, op.vertices.size() * sizeof(SpriteVertex), op.vertices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (size_t k = 0; k < op.sprites.size(); ++k) {
            const SpriteDraw& d = op.sprites[k];
            // The scissor state carries over between sprites, so an unclipped one must switch it
            // off explicitly.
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
        // A scissor left on would also cut off a following glBlitFramebuffer.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void blit(const RecordingDevice::Op& op, const Prepared& p) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.toFbo);
        // Equal sizes copy texel for texel with GL_NEAREST; a change of size, such as 1280 x 720
        // to 1920 x 1080, is filtered. An incomplete destination skips the copy but still falls
        // through to the unbind.
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glBlitFramebuffer(0, 0, op.fromWidth, op.fromHeight, 0, 0, op.toWidth, op.toHeight, GL_COLOR_BUFFER_BIT,
                              op.fromWidth != op.toWidth || op.fromHeight != op.toHeight ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Not owned: the device must outlive the replay, and sprites() asks it for the sprite program
    // on every batch.
    GlesDevice& gl_;
    std::vector<RecordingDevice::Op> ops_;
    // Parallel to ops_ by index, as are the draws and sprite textures inside each entry, so
    // neither list may be changed without the other.
    std::vector<Prepared> prepared_;
    GLuint instances_ = 0, spriteVbo_ = 0, emptyVao_ = 0, spriteVao_ = 0, white_ = 0;
};

}  // namespace benchreplay
