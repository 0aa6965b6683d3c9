/*
 * Draws passes, sprites and copies with OpenGL ES 3, and owns the GL objects behind the handles it
 * gives out. Meshes, textures and targets live in maps in Impl, with handles from one counter that
 * starts at 1, so 0 stands for none. A pass uploads its instance matrices, then runs its draws in
 * order: pick a program, give it the pass's values once, set state and textures, draw. Impl
 * remembers the GL state last set to skip repeated calls, so code that changes such state directly
 * must update or reset that record. The context must be current throughout, the destructor
 * included.
 */
#include "platform/render/gles_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gles_programs.h"

namespace platform {

namespace {

// Interleaved mesh vertex: position, normal, uv, colour.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// createMesh() uses this size as its stride: 12 bytes of position, 12 of normal, 8 of uv and 4 of
// colour, with no padding.
static_assert(sizeof(PackedVertex) == 36);

// Clamps before scaling, so colours above 1 saturate rather than wrap. Adding a half rounds to the
// nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t unitByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The positions set the vertex count. Where the normals, uvs or colours are shorter they are
// filled up with an upward normal, uv (0, 0) and white, so a mesh may leave them out.
std::vector<PackedVertex> pack(const MeshData& data, std::span<const Color> colors) {
    std::vector<PackedVertex> out(data.positions.size());
    for (size_t k = 0; k < out.size(); ++k) {
        PackedVertex& v = out[k];
        const Vec3 p = data.positions[k];
        const Vec3 n = k < data.normals.size() ? data.normals[k] : Vec3::up();
        const Vec2 t = k < data.uvs.size() ? data.uvs[k] : Vec2{0, 0};
        const Color c = k < colors.size() ? colors[k] : Color::white();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.uv[0] = t.x, v.uv[1] = t.y;
        v.color[0] = unitByte(c.r), v.color[1] = unitByte(c.g), v.color[2] = unitByte(c.b), v.color[3] = unitByte(c.a);
    }
    return out;
}

// Location -1 means the program has no such uniform in use, so these setters can be called for
// every program alike.
void setColor3(GLint loc, Color c) {
    if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b);
}
void setVec3(GLint loc, Vec3 v) {
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
void setMat(GLint loc, const Mat4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

}  // namespace

// Holds the handle maps and the record of GL state. The record is right only while changes go
// through the setters here or are noted by hand, as createMesh() does with boundVao.
struct GlesDevice::Impl {
    struct GlMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint32_t indexCount = 0;
        bool dynamic = false;
    };
    // The description and level count are those of the last upload; updateTexture() compares them
    // to see whether the storage can be written in place.
    struct GlTexture {
        GLuint id = 0;
        TextureDesc desc;
        int levels = 1;
        bool owned = true;  // false for a target's colour texture (freed with the target)
    };
    // Names left at 0 are attachments the target doesn't have. Colour is either a renderbuffer or
    // an entry in the textures map, and depth either a renderbuffer or a texture, never both.
    struct GlTarget {
        GLuint fbo = 0;
        GLuint colorRb = 0, depthRb = 0, depthTex = 0;
        GpuHandle colorTexture = 0;
        TargetDesc desc;
    };

    GpuHandle next = 1;
    std::unordered_map<GpuHandle, GlMesh> meshes;
    std::unordered_map<GpuHandle, GlTexture> textures;
    std::unordered_map<GpuHandle, GlTarget> targets;
    GlesPrograms programs;
    GLuint white = 0;         // 1 x 1 white texture for untextured draws
    GLuint skyVao = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    // This size and the next only grow: each upload allocates at least the largest size so far.
    size_t spriteVboBytes = 0;
    size_t instanceBytes = 0;
    // Goes up by one per submitPass(); a program whose framePass equals it already has this pass's
    // values.
    uint64_t passSerial = 0;

    // GL state as last set.
    GLuint program = 0;
    int blend = -1;
    // -1 stands for unknown: it equals neither true nor false, so the first setter call after a
    // reset reaches GL.
    int depthTest = -1, depthWrite = -1, cull = -1;
    GLuint boundVao = 0;
    // One entry per texture unit: 0 to 3 for a draw's textures or terrain layers, and kShadowUnit,
    // which must be a valid index here.
    std::array<GLuint, 5> boundTextures{};

    void useProgram(const GlProgram& p) {
        if (program != p.id) glUseProgram(p.id), program = p.id;
    }
    // The variant's program (see GlesPrograms::get).
    GlProgram* programFor(const ShaderVariant& v) {
        bool builtNow = false;
        GlProgram* p = programs.get(v, nullptr, &builtNow);
        // After a failed build the record is 0, so the next useProgram() binds its program afresh.
        if (builtNow) program = p ? p->id : 0;  // linking leaves it in use
        return p;
    }
    // Whether the pass's shadow map is there to be sampled.
    bool hasShadowMap(const FrameUniforms& f) const {
        // An unknown handle, or a target without a depth texture such as a multisampled one,
        // counts as no map; submitPass() then picks its variants with shadows off.
        if (!f.shadows) return false;
        auto s = targets.find(f.shadowMap);
        return s != targets.end() && s->second.depthTex;
    }
    void setBlend(BlendMode mode) {
        if (blend == static_cast<int>(mode)) return;
        blend = static_cast<int>(mode);
        if (mode == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Both branches weigh the source colour by its alpha. The first also builds up the
            // target's alpha: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The second adds to the
            // colour beneath and leaves the target's alpha as it was.
            if (mode == BlendMode::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    void setDepth(bool test, bool write) {
        if (depthTest != test) test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST), depthTest = test;
        if (depthWrite != write) glDepthMask(write ? GL_TRUE : GL_FALSE), depthWrite = write;
    }
    void setCull(bool on) {
        if (cull != on) on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE), cull = on;
    }
    void bindTexture(int unit, GLuint id) {
        if (boundTextures[unit] == id) return;
        boundTextures[unit] = id;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
    }
    // An unknown handle, 0 among them, gives the white texture, so a draw without a texture or
    // with a destroyed one still has something to sample.
    GLuint textureId(GpuHandle h) const {
        auto it = textures.find(h);
        return it == textures.end() ? white : it->second.id;
    }
    // Forget cached state that other GL users (the window, the benchmark) may have changed.
    void resetState() {
        program = 0;
        blend = depthTest = depthWrite = cull = -1;
        boundVao = 0;
        // 0 would not do as the unknown value: submitPass() may bind 0 to the shadow unit, and
        // that call would then be skipped.
        boundTextures.fill(0xFFFFFFFFu);
        glBindVertexArray(0);
    }
};

GlesDevice::GlesDevice() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<GlesDevice> GlesDevice::create(std::string* error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        if (error) *error = "no OpenGL ES context is current";
        return nullptr;
    }
    // A context older than ES 3.0 doesn't know this query and leaves major at 0, which fails the
    // test below.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (std::strncmp(version, "OpenGL ES", 9) != 0 || major < 3) {
        if (error) *error = std::string("OpenGL ES 3.0 is needed, the context is ") + version;
        return nullptr;
    }
    std::unique_ptr<GlesDevice> d(new GlesDevice());
    if (!d->init(error)) return nullptr;
    return d;
}

// Runs once, from create(). The winding, culled side and depth function it sets are relied on by
// every later pass, and no other method here sets them again.
bool GlesDevice::init(std::string* error) {
    Impl& m = *impl_;
    if (!m.programs.init(error)) return false;

    renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = std::max(1, static_cast<int>(samples));

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m.white);
    glBindTexture(GL_TEXTURE_2D, m.white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &m.skyVao);
    glGenVertexArrays(1, &m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
    // A vertex array records the buffer bound at each glVertexAttribPointer() call, so this layout
    // stays valid while submitSprites() refills the same buffer.
    glBindVertexArray(m.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, rgba)));
    glBindVertexArray(0);

    glFrontFace(GL_CW);  // meshes are clockwise seen from outside
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    m.resetState();
    // GL keeps an error flag until it is read, so one check here covers the calls above.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

GlesDevice::~GlesDevice() {
    Impl& m = *impl_;
    for (auto& [h, mesh] : m.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    // destroyTarget() erases from the map, so the handles are copied before the loop. Targets go
    // before textures because each takes its colour texture with it.
    std::vector<GpuHandle> targetHandles;
    for (auto& [h, t] : m.targets) targetHandles.push_back(h);
    for (GpuHandle h : targetHandles) destroyTarget(h);
    for (auto& [h, t] : m.textures)
        if (t.owned) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &m.white);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &m.skyVao);
    glDeleteVertexArrays(1, &m.spriteVao);
    glDeleteBuffers(1, &m.spriteVbo);
}

// ---- meshes

GpuHandle GlesDevice::createMesh(const MeshData& data, std::span<const Color> colors, bool dynamic) {
    Impl& m = *impl_;
    Impl::GlMesh mesh;
    mesh.dynamic = dynamic;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    m.boundVao = mesh.vao;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // The index buffer binding belongs to the vertex array bound now, which is why updateMesh()
    // reaches the buffer by binding only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    // The instance matrix attributes are pointed at the instance buffer per draw.
    for (int k = 0; k < 4; ++k) {
        // Attributes 4 to 7 carry the instance matrix, four floats each; divisor 1 moves them on
        // once per instance instead of once per vertex.
        glEnableVertexAttribArray(4 + k);
        glVertexAttribDivisor(4 + k, 1);
    }
    glBindVertexArray(0);
    m.boundVao = 0;
    // updateMesh() finds the mesh by its handle, so it must be in the map before the first upload.
    const GpuHandle h = m.next++;
    m.meshes[h] = mesh;
    updateMesh(h, data, colors);
    return h;
}

void GlesDevice::updateMesh(GpuHandle handle, const MeshData& data, std::span<const Color> colors) {
    Impl& m = *impl_;
    auto it = m.meshes.find(handle);
    if (it == m.meshes.end()) return;
    Impl::GlMesh& mesh = it->second;
    const std::vector<PackedVertex> packed = pack(data, colors);
    const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(mesh.vao);
    m.boundVao = mesh.vao;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(PackedVertex), packed.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), usage);
    mesh.indexCount = static_cast<uint32_t>(data.indices.size());
}

void GlesDevice::destroyMesh(GpuHandle handle) {
    Impl& m = *impl_;
    auto it = m.meshes.find(handle);
    if (it == m.meshes.end()) return;
    // GL may give a deleted name to a later vertex array, which would then wrongly look bound
    // already.
    if (m.boundVao == it->second.vao) glBindVertexArray(0), m.boundVao = 0;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    m.meshes.erase(it);
}

// ---- textures

namespace {
// Works on the texture bound to the active unit. With `allocate` each level gets new storage;
// otherwise its pixels are overwritten, which needs existing storage of the same size and format.
void uploadLevels(const TextureDesc& desc, std::span<const TextureLevel> levels, bool allocate) {
    const bool r8 = desc.format == TextureFormat::R8;
    const GLenum internal = r8 ? GL_R8 : GL_RGBA8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    const size_t bpp = r8 ? 1 : 4;
    // The rows are tightly packed; GL's default alignment of 4 would read a 3-pixel R8 row as 4
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> flipped;
    for (size_t level = 0; level < levels.size(); ++level) {
        const TextureLevel& l = levels[level];
        const size_t row = static_cast<size_t>(l.width) * bpp;
        // A level with fewer bytes than its size calls for is passed over, which keeps the copy
        // below inside the source.
        if (l.pixels.size() < row * l.height) continue;
        // GL's first row is the bottom one.
        flipped.resize(row * l.height);
        // Row y goes to height - 1 - y: of 4 rows, 0 goes to 3 and 3 to 0.
        for (int y = 0; y < l.height; ++y)
            std::memcpy(flipped.data() + row * (l.height - 1 - y), l.pixels.data() + row * y, row);
        if (allocate)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internal, l.width, l.height, 0, format,
                         GL_UNSIGNED_BYTE, flipped.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, l.width, l.height, format,
                            GL_UNSIGNED_BYTE, flipped.data());
    }
    const bool mips = levels.size() > 1;
    // GL's default maximum level is 1000, which would leave a texture with a partial mip chain
    // incomplete under a mipmapped filter. Three levels give 2 here, and none at all gives max(1,
    // 0) - 1 = 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(std::max<size_t>(1, levels.size()) - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    desc.linear ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, desc.linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

GpuHandle GlesDevice::createTexture(const TextureDesc& desc, std::span<const TextureLevel> levels) {
    Impl& m = *impl_;
    Impl::GlTexture t;
    t.desc = desc;
    t.levels = static_cast<int>(levels.size());
    glGenTextures(1, &t.id);
    m.bindTexture(0, t.id);
    uploadLevels(desc, levels, true);
    const GpuHandle h = m.next++;
    m.textures[h] = t;
    return h;
}

// The handle and the GL name stay the same even when size, format or level count change, so draws
// that hold the handle get the new picture. A target's colour texture is refused, since its
// storage belongs to the framebuffer.
void GlesDevice::updateTexture(GpuHandle handle, const TextureDesc& desc, std::span<const TextureLevel> levels) {
    Impl& m = *impl_;
    auto it = m.textures.find(handle);
    if (it == m.textures.end() || !it->second.owned) return;
    Impl::GlTexture& t = it->second;
    const bool same = t.desc.width == desc.width && t.desc.height == desc.height && t.desc.format == desc.format &&
                      t.levels == static_cast<int>(levels.size());
    m.bindTexture(0, t.id);
    uploadLevels(desc, levels, !same);
    t.desc = desc;
    t.levels = static_cast<int>(levels.size());
}

void GlesDevice::destroyTexture(GpuHandle handle) {
    Impl& m = *impl_;
    auto it = m.textures.find(handle);
    if (it == m.textures.end() || !it->second.owned) return;
    // The name may be reused by a later texture, and a stale entry would make bindTexture() skip
    // binding it.
    for (GLuint& b : m.boundTextures)
        if (b == it->second.id) b = 0xFFFFFFFFu;
    glDeleteTextures(1, &it->second.id);
    m.textures.erase(it);
}

// ---- targets

GpuHandle GlesDevice::createTarget(const TargetDesc& desc) {
    Impl& m = *impl_;
    Impl::GlTarget t;
    t.desc = desc;
    const int w = std::max(1, desc.width), h = std::max(1, desc.height);
    const int samples = std::clamp(desc.samples, 1, maxSamples_);
    t.desc.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (desc.color) {
        // ES 3.0 has no multisampled textures, so multisampled colour goes into a renderbuffer
        // even when sampleColor is set. targetTexture() then gives 0, and blit() is the way to
        // resolve the picture into another target.
        if (samples > 1 || !desc.sampleColor) {
            glGenRenderbuffers(1, &t.colorRb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
        } else {
            Impl::GlTexture tex;
            tex.desc = TextureDesc{w, h, TextureFormat::RGBA8, false, true};
            tex.owned = false;
            glGenTextures(1, &tex.id);
            m.bindTexture(0, tex.id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.id, 0);
            // Registered like other textures so that a draw can name it, but with owned false, so
            // that only destroyTarget() deletes it.
            t.colorTexture = m.next++;
            m.textures[t.colorTexture] = tex;
        }
    } else {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (desc.depth) {
        // Only a single-sampled target gets a depth texture; the others get a renderbuffer and
        // cannot serve as a shadow map.
        if (desc.depthTexture && samples == 1) {
            glGenTextures(1, &t.depthTex);
            m.bindTexture(0, t.depthTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            // Linear comparison: each of the shader's 2 x 2 taps is itself a bilinear test.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Sampling then returns the result of the comparison, 1 where the reference depth is
            // no greater than the stored one, not the depth itself.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depthTex, 0);
        } else {
            glGenRenderbuffers(1, &t.depthRb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
        }
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An incomplete target is logged but still registered, so the caller gets a handle that
    // destroyTarget() can free.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log::error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete (status " +
                   std::to_string(status) + ")");
    const GpuHandle handle = m.next++;
    m.targets[handle] = t;
    return handle;
}

// Takes the colour texture's handle along with the target's; a draw that still names it falls back
// to white.
void GlesDevice::destroyTarget(GpuHandle handle) {
    Impl& m = *impl_;
    auto it = m.targets.find(handle);
    if (it == m.targets.end()) return;
    Impl::GlTarget& t = it->second;
    glDeleteFramebuffers(1, &t.fbo);
    if (t.colorRb) glDeleteRenderbuffers(1, &t.colorRb);
    if (t.depthRb) glDeleteRenderbuffers(1, &t.depthRb);
    if (t.depthTex) glDeleteTextures(1, &t.depthTex);
    if (t.colorTexture) {
        auto tex = m.textures.find(t.colorTexture);
        if (tex != m.textures.end()) {
            for (GLuint& b : m.boundTextures)
                if (b == tex->second.id) b = 0xFFFFFFFFu;
            glDeleteTextures(1, &tex->second.id);
            m.textures.erase(tex);
        }
    }
    for (GLuint& b : m.boundTextures)
        if (b == t.depthTex) b = 0xFFFFFFFFu;
    m.targets.erase(it);
}

GpuHandle GlesDevice::targetTexture(GpuHandle target) const {
    auto it = impl_->targets.find(target);
    return it == impl_->targets.end() ? 0 : it->second.colorTexture;
}

// ---- passes

void GlesDevice::submitPass(const PassDesc& pass, std::span<const DrawCommand> draws, std::span<const Mat4> instances) {
    Impl& m = *impl_;
    m.resetState();
    ++m.passSerial;
    auto target = m.targets.find(pass.target);
    glBindFramebuffer(GL_FRAMEBUFFER, target == m.targets.end() ? 0 : target->second.fbo);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    if (pass.shadowPass) {
        // Pushes the stored depths away from the light, by slope and by a constant, so that a lit
        // surface doesn't shadow itself through small depth differences.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
    }
    if (pass.clearColor || pass.clearDepth) {
        // glClear() ignores the viewport. The scissor keeps it to the pass's rectangle, so what
        // other passes drew elsewhere in the target survives.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.x, pass.y, pass.width, pass.height);
        GLbitfield bits = 0;
        if (pass.clearColor) {
            const Color c = pass.clearColorValue;
            glClearColor(c.r, c.g, c.b, c.a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // glClear() obeys the depth mask, which a draw in an earlier pass may have turned off.
            // depthWrite is still -1 here, so the first setDepth() sets the mask again.
            glDepthMask(GL_TRUE);
            glClearDepthf(1.0f);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t bytes = instances.size() * sizeof(Mat4);
        // A fresh store each pass lets the driver keep drawing from the old one.
        glBufferData(GL_ARRAY_BUFFER, std::max(bytes, m.instanceBytes), nullptr, GL_STREAM_DRAW);
        m.instanceBytes = std::max(bytes, m.instanceBytes);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }

    const FrameUniforms& f = pass.frame;
    // Without a map no program samples the shadow unit; it is left empty (so a map is never
    // bound while its own pass draws into it).
    const bool shadowsOn = m.hasShadowMap(f);
    const GLuint shadowTex = shadowsOn ? m.targets.find(f.shadowMap)->second.depthTex : 0;
    const Mat4 invViewProj = f.viewProjection.inverse();

    // Uniforms belong to the program and outlast a switch to another, so each program gets the
    // pass's values once, at its first draw. Ten draws that alternate between two programs make
    // two uploads, not ten.
    auto frameUniforms = [&](GlProgram& p) {
        if (p.framePass == m.passSerial) return;
        p.framePass = m.passSerial;
        const auto& L = p.loc;
        setMat(L[uViewProj], f.viewProjection);
        setMat(L[uShadowMatrix], f.shadowMatrix);
        setVec3(L[uCameraPos], f.cameraPosition);
        setVec3(L[uLightDir], f.lightDirection);
        setColor3(L[uLightColor], f.lightColor);
        setColor3(L[uAmbient], f.ambientColor);
        if (L[uShadowStrength] >= 0) glUniform1f(L[uShadowStrength], f.shadowStrength);
        if (L[uShadowBias] >= 0) glUniform1f(L[uShadowBias], f.shadowBias);
        if (L[uShadowTexel] >= 0) {
            const float texel = f.shadowMapSize > 0 ? 1.0f / f.shadowMapSize : 1.0f;
            glUniform2f(L[uShadowTexel], texel, texel);
        }
        if (L[uFogColor] >= 0) glUniform4f(L[uFogColor], f.fogColor.r, f.fogColor.g, f.fogColor.b, f.fogColor.a);
        if (L[uFogParams] >= 0) glUniform4f(L[uFogParams], static_cast<float>(f.fogMode), f.fogStart, f.fogEnd, f.fogDensity);
        setMat(L[uInvViewProj], invViewProj);
        setColor3(L[uZenith], f.skyZenith);
        setColor3(L[uHorizon], f.skyHorizon);
        setColor3(L[uGround], f.skyGround);
        setColor3(L[uSunColor], f.sunColor);
        setVec3(L[uSunDir], f.sunDirection);
        // sunSize is an angle in degrees across the whole disc, so the program gets the cosine of
        // half of it: 2 degrees gives cos(1 degree), about 0.99985.
        if (L[uSunParams] >= 0)
            glUniform2f(L[uSunParams], std::cos(f.sunSize * 0.5f * kDeg2Rad), std::max(0.05f, f.skyExponent));
        // Values a draw isn't expected to have, so the program's first draw in each pass uploads
        // its own colour and uv transform.
        p.color = Color{-1, -1, -1, -1};
        p.uvTransform = Vec4{-1, -1, -1, -1};
    };

    m.bindTexture(kShadowUnit, shadowTex);
    for (const DrawCommand& d : draws) {
        // The program is chosen for each draw from the pass, the draw and the shadow state. A draw
        // whose variant has no program is skipped and the rest go on.
        GlProgram* program = m.programFor(ShaderVariant::forDraw(pass, d, shadowsOn));
        if (!program) continue;
        GlProgram& p = *program;
        m.useProgram(p);
        frameUniforms(p);
        m.setBlend(pass.shadowPass ? BlendMode::Opaque : d.blend);
        m.setDepth(d.depthTest, d.depthWrite);
        m.setCull(d.cullBackFaces);

        // The sky has no mesh: three vertices come from an empty vertex array, and the vertex
        // shader has to place them itself. This must stay ahead of the mesh lookup, which would
        // drop the draw.
        if (!pass.shadowPass && d.shader == ShaderKind::Sky) {
            if (m.boundVao != m.skyVao) glBindVertexArray(m.skyVao), m.boundVao = m.skyVao;
            glDrawArrays(GL_TRIANGLES, 0, 3);
            continue;
        }
        auto mesh = m.meshes.find(d.mesh);
        // A draw whose mesh is gone or whose instances reach past the uploaded ones is dropped:
        // with 10 matrices, first 8 and count 3 ends at 11.
        if (mesh == m.meshes.end() || d.instanceCount == 0 || d.firstInstance + d.instanceCount > instances.size())
            continue;
        if (!pass.shadowPass) {
            const auto& L = p.loc;
            if (L[uColor] >= 0 && !(p.color == d.color)) {
                glUniform4f(L[uColor], d.color.r, d.color.g, d.color.b, d.color.a);
                p.color = d.color;
            }
            const Vec4 uv = d.uvTransform;
            if (L[uUvTransform] >= 0 &&
                (p.uvTransform.x != uv.x || p.uvTransform.y != uv.y || p.uvTransform.z != uv.z || p.uvTransform.w != uv.w)) {
                glUniform4f(L[uUvTransform], uv.x, uv.y, uv.z, uv.w);
                p.uvTransform = uv;
            }
            if (d.shader == ShaderKind::Terrain) {
                // Layers past layerCount get handle 0, hence white, so no unit keeps a texture
                // from an earlier draw.
                for (int k = 0; k < 4; ++k) m.bindTexture(k, m.textureId(k < d.layerCount ? d.layerTextures[k] : 0));
                if (L[uTiling01] >= 0)
                    glUniform4f(L[uTiling01], d.layerTiling[0].x, d.layerTiling[0].y, d.layerTiling[1].x, d.layerTiling[1].y);
                if (L[uTiling23] >= 0)
                    glUniform4f(L[uTiling23], d.layerTiling[2].x, d.layerTiling[2].y, d.layerTiling[3].x, d.layerTiling[3].y);
            } else {
                m.bindTexture(0, m.textureId(d.texture));
            }
        }
        if (m.boundVao != mesh->second.vao) glBindVertexArray(mesh->second.vao), m.boundVao = mesh->second.vao;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // ES 3.0 draws take no first instance, so the attributes are pointed at the first matrix
        // instead: at 64 bytes a matrix, firstInstance 10 starts at byte 640, and its part k = 2
        // at 672.
        const size_t base = static_cast<size_t>(d.firstInstance) * sizeof(Mat4);
        for (int k = 0; k < 4; ++k)
            glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
        // An index count of 0 means the rest of the mesh: of 36 indices, from 30 on, 6 are left.
        // The min() keeps the subtraction from wrapping: from 40 on it gives 36 - 36 = 0, and the
        // draw is skipped.
        const uint32_t count = d.indexCount ? d.indexCount : mesh->second.indexCount - std::min(d.firstIndex, mesh->second.indexCount);
        if (count == 0) continue;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)),
                                static_cast<GLsizei>(d.instanceCount));
    }
    // Later passes only ever turn the offset on, so left enabled it would shift their depths too.
    if (pass.shadowPass) glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    m.boundVao = 0;
}

void GlesDevice::submitSprites(GpuHandle target, int width, int height, std::span<const SpriteVertex> vertices,
                               std::span<const SpriteDraw> draws) {
    if (vertices.empty() || draws.empty()) return;
    Impl& m = *impl_;
    m.resetState();
    auto t = m.targets.find(target);
    glBindFramebuffer(GL_FRAMEBUFFER, t == m.targets.end() ? 0 : t->second.fbo);
    // Without a window (a surfaceless context) there is no default framebuffer to draw on.
    if (t == m.targets.end() && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glViewport(0, 0, width, height);
    GlProgram& p = m.programs.sprite();
    m.useProgram(p);
    if (p.loc[uScreen] >= 0) glUniform2f(p.loc[uScreen], static_cast<float>(width), static_cast<float>(height));
    m.setBlend(BlendMode::Alpha);
    // Sprites neither test nor write depth: they cover each other in the order of `draws`.
    m.setDepth(false, false);
    m.setCull(false);
    glBindVertexArray(m.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    const size_t bytes = vertices.size() * sizeof(SpriteVertex);
    glBufferData(GL_ARRAY_BUFFER, std::max(bytes, m.spriteVboBytes), nullptr, GL_STREAM_DRAW);
    m.spriteVboBytes = std::max(bytes, m.spriteVboBytes);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    // Equals neither 0 nor 1, so the first draw sets the uniform.
    float coverage = -1;
    bool scissor = false;
    for (const SpriteDraw& d : draws) {
        if (d.vertexCount == 0 || d.firstVertex + d.vertexCount > vertices.size()) continue;
        if (d.clipped) {
            // An empty clip rectangle hides the draw altogether; a negative size would also be a
            // GL error.
            if (d.clipWidth <= 0 || d.clipHeight <= 0) continue;
            if (!scissor) glEnable(GL_SCISSOR_TEST), scissor = true;
            // glScissor() counts pixels from the bottom-left corner, so the clip rectangle has to
            // as well.
            glScissor(d.clipX, d.clipY, d.clipWidth, d.clipHeight);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        const float c = d.coverage ? 1.0f : 0.0f;
        if (c != coverage && p.loc[uCoverage] >= 0) glUniform1f(p.loc[uCoverage], c), coverage = c;
        m.bindTexture(0, m.textureId(d.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.firstVertex), static_cast<GLsizei>(d.vertexCount));
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    m.boundVao = 0;
}

// Copies colour only. An unknown source is ignored, while an unknown destination means the default
// framebuffer.
void GlesDevice::blit(GpuHandle from, int fromWidth, int fromHeight, GpuHandle to, int toWidth, int toHeight) {
    Impl& m = *impl_;
    auto src = m.targets.find(from);
    if (src == m.targets.end()) return;
    auto dst = m.targets.find(to);
    const GLuint dstFbo = dst == m.targets.end() ? 0 : dst->second.fbo;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src->second.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dstFbo);
    // Without a window (a surfaceless context) there is no default framebuffer to show.
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // ES resolves a multisampled source only between equal rectangles, so a scaled copy needs a
    // single-sampled step between.
    if (src->second.desc.samples > 1 && (fromWidth != toWidth || fromHeight != toHeight)) {
        log::error("a multisampled picture can only be copied at its own size");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    const bool scaled = fromWidth != toWidth || fromHeight != toHeight;
    glBlitFramebuffer(0, 0, fromWidth, fromHeight, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlesDevice::readPixels(GpuHandle target, int width, int height) {
    Impl& m = *impl_;
    // A zero or negative size gives an empty result. Otherwise the rows are turned over below, so
    // the picture starts with its top row, 4 bytes per pixel.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
    if (out.empty()) return out;
    auto t = m.targets.find(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t == m.targets.end() ? 0 : t->second.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(out.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(out.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

void GlesDevice::endFrame() {
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        // Counted over all frames and devices: only the first 5 errors are logged, so one that
        // comes back each frame can't flood the log.
        static int reported = 0;
        if (reported++ < 5) log::error("GL error " + std::to_string(err) + " during the frame");
    }
}

// More than a lookup: the program may be built on the way, and going through programFor() keeps
// the record of the program in use right.
unsigned GlesDevice::glProgram(ShaderKind kind) {
    const GlProgram* p = impl_->programFor(ShaderVariant::of(kind, false, 0, 1));
    return p ? p->id : 0;
}

// Chooses the variant just as submitPass() does, shadow map check included, so this is the program
// that draw would use.
unsigned GlesDevice::glProgram(const PassDesc& pass, const DrawCommand& draw) {
    Impl& m = *impl_;
    const GlProgram* p = m.programFor(ShaderVariant::forDraw(pass, draw, m.hasShadowMap(pass.frame)));
    return p ? p->id : 0;
}

unsigned GlesDevice::glSpriteProgram() const { return impl_->programs.sprite().id; }

// Gives 0 for an unknown target and for one whose depth is a renderbuffer or absent.
unsigned GlesDevice::glDepthTexture(GpuHandle target) const {
    auto it = impl_->targets.find(target);
    return it == impl_->targets.end() ? 0 : it->second.depthTex;
}

unsigned GlesDevice::glVertexArray(GpuHandle mesh) const {
    auto it = impl_->meshes.find(mesh);
    return it == impl_->meshes.end() ? 0 : it->second.vao;
}

unsigned GlesDevice::glFramebuffer(GpuHandle target) const {
    auto it = impl_->targets.find(target);
    return it == impl_->targets.end() ? 0 : it->second.fbo;
}

// Unlike Impl::textureId(), gives 0 for an unknown handle rather than the white texture.
unsigned GlesDevice::glTexture(GpuHandle texture) const {
    auto it = impl_->textures.find(texture);
    return it == impl_->textures.end() ? 0 : it->second.id;
}

uint32_t GlesDevice::indexCount(GpuHandle mesh) const {
    auto it = impl_->meshes.find(mesh);
    return it == impl_->meshes.end() ? 0 : it->second.indexCount;
}

int GlesDevice::uniformLocation(ShaderKind kind, const char* name) {
    return glGetUniformLocation(glProgram(kind), name);
}

}  // namespace platform
