/*
 * Stands in for a graphics device by keeping books instead of drawing. Resources live in maps
 * keyed by handles from one shared counter that starts at 1, which leaves 0 free to mean "none".
 * beginFrame empties the frame record, and the submit and blit calls then append to it in call
 * order. The query methods read those maps and that record.
 */
#include "platform/render/null_device.h"

namespace platform {

GpuHandle NullDevice::createMesh(const MeshData& data, std::span<const Color>, bool) {
    const GpuHandle h = next_++;
    meshes_[h] = static_cast<uint32_t>(data.triangleCount());
    return h;
}

void NullDevice::updateMesh(GpuHandle mesh, const MeshData& data, std::span<const Color>) {
    // An unknown handle is ignored; updating does not create a mesh.
    if (auto it = meshes_.find(mesh); it != meshes_.end()) it->second = static_cast<uint32_t>(data.triangleCount());
}

void NullDevice::destroyMesh(GpuHandle mesh) { meshes_.erase(mesh); }

GpuHandle NullDevice::createTexture(const TextureDesc& desc, std::span<const TextureLevel> levels) {
    const GpuHandle h = next_++;
    textures_[h] = {desc, static_cast<int>(levels.size())};
    return h;
}

void NullDevice::updateTexture(GpuHandle texture, const TextureDesc& desc, std::span<const TextureLevel> levels) {
    if (auto it = textures_.find(texture); it != textures_.end()) it->second = {desc, static_cast<int>(levels.size())};
}

void NullDevice::destroyTexture(GpuHandle texture) { textures_.erase(texture); }

GpuHandle NullDevice::createTarget(const TargetDesc& desc) {
    const GpuHandle h = next_++;
    TargetInfo info{desc, 0};
    // Only a single-sampled target whose colour is to be sampled gets a texture, with a handle of
    // its own. On a new device such a target is 1 and its texture 2; with 4 samples, targetTexture
    // gives 0. The texture counts in liveTextures.
    if (desc.color && desc.sampleColor && desc.samples <= 1) {
        info.colorTexture = next_++;
        textures_[info.colorTexture] = {TextureDesc{desc.width, desc.height, TextureFormat::RGBA8, false, true}, 1};
    }
    targets_[h] = info;
    return h;
}

void NullDevice::destroyTarget(GpuHandle target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Goes with its target. When there is none this erases handle 0, which is never in the map.
    textures_.erase(it->second.colorTexture);
    targets_.erase(it);
}

GpuHandle NullDevice::targetTexture(GpuHandle target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.colorTexture;
}

const TargetDesc* NullDevice::target(GpuHandle handle) const {
    auto it = targets_.find(handle);
    return it == targets_.end() ? nullptr : &it->second.desc;
}

const TextureDesc* NullDevice::texture(GpuHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : &it->second.first;
}

int NullDevice::textureLevels(GpuHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? 0 : it->second.second;
}

uint32_t NullDevice::meshTriangles(GpuHandle handle) const {
    auto it = meshes_.find(handle);
    return it == meshes_.end() ? 0 : it->second;
}

void NullDevice::beginFrame() { frame_ = Frame{}; }

void NullDevice::submitPass(const PassDesc& pass, std::span<const DrawCommand> draws, std::span<const Mat4> instances) {
    // firstDraw is taken before this pass's draws are added: after a first pass of 5 draws, a
    // second with 3 records firstDraw 5 and drawCount 3, and its draws carry pass 1.
    PassRecord p{pass, frame_.draws.size(), draws.size()};
    const int index = static_cast<int>(frame_.passes.size());
    frame_.passes.push_back(p);
    for (const DrawCommand& d : draws) {
        DrawRecord r;
        r.pass = index;
        r.camera = pass.camera;
        r.shadowPass = pass.shadowPass;
        r.shader = d.shader;
        r.blend = d.blend;
        r.mesh = d.meshObject;
        r.material = d.material;
        r.renderer = d.renderer;
        r.instanceCount = d.instanceCount;
        r.triangleCount = d.triangleCount;
        r.color = d.color;
        r.texture = d.texture;
        r.receiveShadows = d.receiveShadows;
        // Matrices are copied, as the span belongs to the caller. The loop stops at the end of the
        // span: with 10 matrices, firstInstance 8 and instanceCount 4, only 8 and 9 are copied,
        // while the recorded instanceCount stays 4.
        if (d.shader != ShaderKind::Sky)
            for (uint32_t k = 0; k < d.instanceCount && d.firstInstance + k < instances.size(); ++k)
                r.instances.push_back(instances[d.firstInstance + k]);
        frame_.draws.push_back(std::move(r));
    }
}

void NullDevice::submitSprites(GpuHandle target, int width, int height, std::span<const SpriteVertex> vertices,
                               std::span<const SpriteDraw> draws) {
    // Vertices of all calls share one array, so each draw is shifted by what was there before:
    // after 6 earlier vertices, firstVertex 0 becomes 6. The loop changes its own copy of the
    // draw.
    const uint32_t base = static_cast<uint32_t>(frame_.spriteVertices.size());
    frame_.spriteVertices.insert(frame_.spriteVertices.end(), vertices.begin(), vertices.end());
    for (SpriteDraw d : draws) {
        d.firstVertex += base;
        frame_.sprites.push_back({target, d, width, height});
    }
}

void NullDevice::blit(GpuHandle from, int fromWidth, int fromHeight, GpuHandle to, int toWidth, int toHeight) {
    frame_.blits.push_back({from, to, fromWidth, fromHeight, toWidth, toHeight});
}

std::vector<uint8_t> NullDevice::readPixels(GpuHandle, int width, int height) {
    // Four bytes per pixel, zeroed, then every fourth byte set to 255 for opaque black. Negative
    // sizes count as 0 and give an empty result.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
    for (size_t k = 3; k < out.size(); k += 4) out[k] = 255;
    return out;
}

// The pointers lead into the current frame's draws; a later submitPass or beginFrame can
// invalidate them.
std::vector<const NullDevice::DrawRecord*> NullDevice::drawsFor(const Camera* camera) const {
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& d : frame_.draws)
        if (!d.shadowPass && d.camera == camera) out.push_back(&d);
    return out;
}

}  // namespace platform
