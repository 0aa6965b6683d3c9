// The render system's passes: the shadow map, and each camera's pass in its steps (collect,
// cull, batch, sort, draw).

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/sky.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Six planes with their normals pointing inwards, not normalised: a point lies inside when x*px +
// y*py + z*pz + w is at least 0 for each plane.
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& vp) {
        // A clip coordinate is a matrix row dotted with the point, so -w <= x <= w becomes r3 + r0
        // >= 0 and r3 - r0 >= 0, and likewise for y and z. With the identity matrix, plane 0 is
        // (1, 0, 0, 1), which says x >= -1.
        auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s}; };
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
    }
    // Errs towards keeping: a box is rejected only when it lies wholly behind one plane, so one
    // near a corner of the volume may pass though it is outside. Here d is the plane's value at
    // the centre and r the most the extents can change it. For plane (1, 0, 0, 1) and extent 1, a
    // centre at x = -3 gives d = -2, r = 1 and is rejected; at x = -2 the box just touches and is
    // kept. Both sides scale with the plane's length, so no normalising is needed.
    bool intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            const float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (d < -r) return false;
        }
        return true;
    }
};

// Clamping the point into the box gives the nearest point of the box, so the distance is 0 for a
// point inside.
float distanceTo(const Bounds& b, Vec3 p) {
    const Vec3 closest = Vec3::min(Vec3::max(p, b.min()), b.max());
    return Vec3::distance(closest, p);
}

// Appends the world matrices an item draws: its copies, or its one matrix.
void appendInstances(std::vector<Mat4>& out, const RenderItem& it) {
    if (it.instances) out.insert(out.end(), it.instances, it.instances + it.instanceCount);
    else out.push_back(it.world);
}

// An item of copies with none to draw.
bool drawsNothing(const RenderItem& it) { return it.instances && it.instanceCount == 0; }

// Maps clip space -1..1 to texture space 0..1 on every axis.
constexpr Mat4 kClipToTexture = Mat4::trs({0.5f, 0.5f, 0.5f}, Quat::identity(), {0.5f, 0.5f, 0.5f});

}  // namespace

// ---- the shadow map

bool RenderSystem::renderShadows(const Camera& camera, const std::vector<Renderer*>& renderers, const Light& light,
                                 const RenderSettings* settings, FrameUniforms& frame) {
    const Transform& ct = camera.transform();
    const float nearZ = std::max(1e-3f, camera.nearClip);
    float reach = settings ? settings->shadowDistance : 80.0f;
    // The quality's distance can only shorten the reach, and 0 or less means no cap. With settings
    // at 120, a quality of 60 and a far clip of 1000, shadows reach 60. The far end is held at
    // least one unit beyond the near one, so the covered slice never collapses.
    if (quality_.shadowDistance > 0) reach = std::min(reach, quality_.shadowDistance);
    const float farZ = std::max(nearZ + 1, std::min(reach, camera.farClip));
    const float aspect = camera.aspect(width_, height_);
    const float tanY = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad), tanX = tanY * aspect;
    const Vec3 eye = ct.position();
    const Quat rot = ct.rotation();
    // The map covers a sphere around the middle of the view slice, wide enough for its eight
    // corners. A sphere looks the same from every side, so turning the camera does not resize the
    // box as a tight fit would.
    const Vec3 center = eye + rot * Vec3{0, 0, (nearZ + farZ) * 0.5f};
    float radius = 0;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                radius = std::max(radius, Vec3::distance(eye + rot * Vec3{sx * z * tanX, sy * z * tanY, z}, center));
    // A radius in whole metres keeps the texel size steady while the camera turns.
    radius = std::ceil(radius);

    // A direction of near-zero length falls back to straight down. The up vector switches to
    // forward when the light is almost vertical, because looking along the up vector leaves the
    // roll undefined.
    const Vec3 dir = light.direction().sqrMagnitude() > 0.5f ? light.direction() : Vec3::down();
    const Quat lightRot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // The light view only rotates about the world origin, with no translation, so for a fixed
    // light its x and y form a grid that stays put while the camera moves. The snapping below
    // depends on that: with a texel of 0.1, an x of 3.27 becomes 3.2.
    const Mat4 lightView = Mat4::trs(Vec3::zero(), lightRot, Vec3::one()).inverse();
    Vec3 lc = lightView.transformPoint(center);
    const float texel = 2 * radius / shadowSize_;
    // Whole texels, so the map does not shimmer as the camera moves.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float behind = 150;  // casters up to this far towards the light still cast
    // Depth grows along the light's travel, so the near plane is the one moved back to catch
    // casters outside the sphere. For a radius of 37 the box is 2 * 37 + 150 = 224 deep.
    const float depthNear = lc.z - radius - behind, depthFar = lc.z + radius;
    const Mat4 proj = Mat4::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, depthNear, depthFar);
    const Mat4 vp = proj * lightView;
    const Frustum frustum(vp);

    RenderView view;
    view.shadowPass = true;
    view.forward = dir;
    // The position is where the box begins on the light's side, while the eye stays at the camera
    // so that renderers choose the same detail levels for the shadow as for the picture.
    view.position = center - dir * (radius + behind);
    view.eye = eye;
    // These lists are scratch space shared with the camera passes, so the shadow pass has to be
    // submitted before a camera refills them.
    items_.clear();
    for (Renderer* r : renderers)
        if (camera.drawsLayer(r->gameObject().layer())) r->collect(view, items_);
    order_.clear();
    for (uint32_t k = 0; k < items_.size(); ++k) {
        const RenderItem& it = items_[k];
        // The mesh test also guards the grouping below, which dereferences the mesh of every index
        // kept in order_.
        if (!it.castShadows || it.effect || !it.mesh || drawsNothing(it) || (it.material && it.material->transparent))
            continue;
        if (!frustum.intersects(it.bounds)) continue;
        // What the camera does not draw casts no shadow either (the shadow box itself ends
        // shortly beyond the shadow distance).
        if (it.cullDistance > 0 && distanceTo(it.bounds, view.eye) > it.cullDistance) continue;
        order_.push_back(k);
    }
    // Casters of one mesh range are one draw: sorted by it, grouped by it.
    auto casterKey = [&](uint32_t k) {
        // The tuple holds references into items_, so the list must not change while keys are being
        // compared.
        const RenderItem& it = items_[k];
        return std::tie(it.mesh, it.firstIndex, it.indexCount);
    };
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        // The item index comes last as a tie-break, which keeps equal casters in the order
        // collected although std::sort is not stable.
        return std::tuple_cat(casterKey(a), std::tie(a)) < std::tuple_cat(casterKey(b), std::tie(b));
    });
    commands_.clear();
    instances_.clear();
    // Each turn takes one run of equal keys. For meshes A, A, B with one matrix each, the first
    // draw has firstInstance 0 and two instances, and the second has firstInstance 2 and one. The
    // count comes from the matrices appended, not the items, because one item may bring many
    // copies.
    for (size_t k = 0; k < order_.size();) {
        const RenderItem& first = items_[order_[k]];
        DrawCommand d;
        d.shader = ShaderKind::Shadow;
        d.mesh = meshHandle(*first.mesh);
        d.meshObject = first.mesh;
        d.renderer = first.renderer;
        d.firstIndex = first.firstIndex;
        d.indexCount = first.indexCount;
        d.firstInstance = static_cast<uint32_t>(instances_.size());
        d.triangleCount = first.indexCount ? first.indexCount / 3 : first.mesh->triangleCount();
        size_t j = k;
        for (; j < order_.size() && casterKey(order_[j]) == casterKey(order_[k]); ++j)
            appendInstances(instances_, items_[order_[j]]);
        d.instanceCount = static_cast<uint32_t>(instances_.size() - d.firstInstance);
        commands_.push_back(d);
        stats_.triangles += static_cast<uint64_t>(d.triangleCount) * d.instanceCount;
        k = j;
    }
    PassDesc pass;
    pass.target = shadow_;
    pass.width = pass.height = shadowSize_;
    pass.clearDepth = true;
    pass.shadowPass = true;
    pass.frame.viewProjection = vp;
    device_->submitPass(pass, commands_, instances_);
    ++stats_.passes;
    stats_.drawCalls += static_cast<int>(commands_.size());
    stats_.shadowDrawCalls += static_cast<int>(commands_.size());

    // Kept for cullItems, which tests items against this same box to find those no shadow can
    // reach.
    shadowViewProj_ = vp;
    shadowBoxDrawn_ = true;
    frame.shadows = true;
    // World to clip first, then clip to texture: a clip coordinate of -1 becomes 0 and 1 becomes
    // 1.
    frame.shadowMatrix = kClipToTexture * vp;
    frame.shadowMap = shadow_;
    frame.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    frame.shadowMapSize = shadowSize_;
    frame.shadowTaps = quality_.shadowTaps;
    // A constant offset of a few centimetres (or a texel and a half) against self-shadowing.
    frame.shadowBias = std::max(0.05f, 1.5f * texel) / (depthFar - depthNear);
    return true;
}

// ---- a camera's pass

// Where and how a camera draws this frame.
struct RenderSystem::CameraFrame {
    Camera* camera = nullptr;
    RenderTexture* targetTexture = nullptr;  // null: the picture
    GpuHandle target = 0;
    int x = 0, y = 0, width = 0, height = 0;
    FrameUniforms uniforms;
    const SkyMaterial* sky = nullptr;
    RenderView view;
    float fogLimit = std::numeric_limits<float>::infinity();  // what the fog hides beyond
};

void RenderSystem::drawCamera(Camera& camera, const std::vector<Renderer*>& renderers, const FrameUniforms& base,
                              const RenderSettings* settings) {
    // The steps hand data on through member lists, so their order is fixed: collectItems fills
    // items_, cullItems splits its indices into opaque_ and transparent_ and fills keys_,
    // batchOpaque turns the opaque ones into commands_ and instances_, and sortDraws reorders
    // those and appends the sky and the transparent draws. An empty viewport stops the camera
    // before any of this.
    CameraFrame f;
    if (!beginCamera(camera, base, settings, f)) return;
    collectItems(f, renderers);
    cullItems(f);
    batchOpaque(f);
    sortDraws(f);
    submitCameraPass(f);
}

bool RenderSystem::beginCamera(Camera& camera, const FrameUniforms& base, const RenderSettings* settings,
                               CameraFrame& f) {
    f.camera = &camera;
    f.targetTexture = camera.targetTexture.get();
    f.target = f.targetTexture ? renderTextureTarget(*f.targetTexture) : scene_;
    const int tw = f.targetTexture ? f.targetTexture->width() : sceneWidth_;
    const int th = f.targetTexture ? f.targetTexture->height() : sceneHeight_;
    camera.pixelRect(tw, th, f.x, f.y, f.width, f.height);
    // Leaving here also keeps a zero height out of the aspect division below.
    if (f.width <= 0 || f.height <= 0) return false;

    const Transform& t = camera.transform();
    FrameUniforms& u = f.uniforms;
    // Light, fog and shadow values come from the shared base; what follows overwrites only the
    // camera's and the sky's part.
    u = base;
    u.view = camera.viewMatrix();
    // The picture's own shape, not the rounded scaled one: the upscale stretches it back.
    const float aspect = f.targetTexture ? static_cast<float>(f.width) / f.height : camera.aspect(width_, height_);
    u.projection = camera.projectionMatrix(aspect);
    u.viewProjection = u.projection * u.view;
    u.cameraPosition = t.position();
    const SkyMaterial* sky = nullptr;
    // The camera's own enabled Skybox wins, then the settings, then the preset. An enabled Skybox
    // without a material falls through to the next choice.
    if (const Skybox* own = camera.getComponent<Skybox>(); own && own->enabled()) sky = own->material.get();
    if (!sky && settings) sky = settings->skybox.get();
    if (!sky) sky = skyPreset("clearDay");
    f.sky = sky;
    u.skyZenith = sky->zenithColor;
    u.skyHorizon = sky->horizonColor;
    u.skyGround = sky->groundColor;
    u.sunColor = sky->sunColor;
    u.sunSize = sky->sunSize;
    u.skyExponent = sky->exponent;

    // Without settings the limit stays infinite, so fog hides nothing.
    if (settings) f.fogLimit = settings->visibleDistance();
    f.view.camera = &camera;
    f.view.position = u.cameraPosition;
    f.view.eye = u.cameraPosition;
    f.view.right = t.right();
    f.view.up = t.up();
    f.view.forward = t.forward();
    return true;
}

// Later steps refer to items by their index in items_, so the list must not grow or be reordered
// until the pass has been submitted.
void RenderSystem::collectItems(const CameraFrame& f, const std::vector<Renderer*>& renderers) {
    items_.clear();
    for (Renderer* r : renderers)
        if (f.camera->drawsLayer(r->gameObject().layer())) r->collect(f.view, items_);
    stats_.itemsCollected += static_cast<int>(items_.size());
}

void RenderSystem::cullItems(const CameraFrame& f) {
    const Frustum frustum(f.uniforms.viewProjection);
    const float drawDistance = quality_.drawDistance;
    // Outside the shadow box every read of the map answers "lit": what lies wholly outside is
    // drawn without them (the far terrain and scatter, most of the picture).
    const bool shadowBox = f.uniforms.shadows && shadowBoxDrawn_;
    // The identity matrix only fills the place when there is no shadow box; the test below checks
    // shadowBox first and then never asks this frustum.
    const Frustum shadowFrustum(shadowBox ? shadowViewProj_ : Mat4::identity());
    opaque_.clear();
    transparent_.clear();
    for (uint32_t k = 0; k < items_.size(); ++k) {
        RenderItem& it = items_[k];
        bool drawn = it.mesh && !drawsNothing(it) && frustum.intersects(it.bounds);
        if (drawn) {
            const float d = distanceTo(it.bounds, f.view.position);
            // An item's own cull distance replaces the fog limit, even when it is larger. The two
            // limits are waived separately: with a draw distance of 500 and a fog limit of 300,
            // ground at 400 that ignores the draw distance is still dropped by the fog, while an
            // effect at 400 is drawn.
            const float limit = it.cullDistance > 0 ? it.cullDistance : f.fogLimit;
            drawn = (it.ignoreDrawDistance || d <= drawDistance) && (it.effect || d <= limit);
        }
        if (!drawn) {
            ++stats_.itemsCulled;
            continue;
        }
        // This has to come before the keys are made, since receiveShadows is part of the key:
        // items inside and outside the shadow box then fall into separate draws.
        if (shadowBox && it.receiveShadows && !shadowFrustum.intersects(it.bounds)) {
            it.receiveShadows = false;
            ++stats_.unshadowedItems;
        }
        (it.effect || (it.material && it.material->transparent) ? transparent_ : opaque_).push_back(k);
    }
    // Keys are indexed like items_, not like the two queues. Slots of culled items are not
    // refreshed and must not be read.
    keys_.resize(items_.size());
    for (uint32_t k : opaque_) keys_[k] = batchKey(items_[k]);
    for (uint32_t k : transparent_) keys_[k] = batchKey(items_[k]);
}

RenderSystem::BatchKey RenderSystem::batchKey(const RenderItem& it) {
    const Material* m = it.material;
    BatchKey key;
    // Terrain is tested first, so it keeps its shader whatever its material says. It gets no
    // single texture here because its layers bring their own, filled in by drawCommand.
    if (it.terrain) key.shader = ShaderKind::Terrain;
    else if (it.effect || (m && !m->lit)) key.shader = ShaderKind::Unlit;
    if (!it.terrain) {
        // A material's texture comes first even for effects; only an effect without one uses the
        // particle texture.
        if (m && !m->mainTexture.empty()) key.texture = resolveTexture(m->mainTexture);
        else if (it.effect) key.texture = resolveTexture("particle");
    }
    key.material = m;
    key.mesh = it.mesh;
    key.firstIndex = it.firstIndex;
    key.indexCount = it.indexCount;
    key.receiveShadows = it.receiveShadows;
    key.terrain = it.terrain;
    return key;
}

// For a batch this is called with the first item of the run only, so anything read here that can
// differ between items must be part of BatchKey, or the others would be drawn with the first one's
// values. The instance range is left to the caller.
DrawCommand RenderSystem::drawCommand(const RenderItem& it, const BatchKey& key) {
    DrawCommand d;
    d.shader = key.shader;
    d.mesh = meshHandle(*it.mesh);
    d.meshObject = it.mesh;
    d.material = it.material;
    d.renderer = it.renderer;
    d.firstIndex = it.firstIndex;
    d.indexCount = it.indexCount;
    d.receiveShadows = it.receiveShadows;
    d.texture = key.texture;
    d.triangleCount = it.indexCount ? it.indexCount / 3 : it.mesh->triangleCount();
    if (const Material* m = it.material) {
        d.color = m->color;
        const Vec2 s = m->mainTextureScale(), o = m->mainTextureOffset();
        // Scale goes in xy and offset in zw: a u of 0.5 with scale 2 and offset 0.25 samples at
        // 1.25. Without a material the command keeps white and an unchanged uv.
        d.uvTransform = {s.x, s.y, o.x, o.y};
    }
    if (it.terrain) {
        d.layerCount = it.terrain->count;
        for (int k = 0; k < 4; ++k) {
            d.layerTextures[k] = it.terrain->textures[k] ? textureHandle(*it.terrain->textures[k]) : 0;
            d.layerTiling[k] = it.terrain->tiling[k];
        }
    }
    return d;
}

void RenderSystem::batchOpaque(const CameraFrame& f) {
    commands_.clear();
    instances_.clear();
    groupDistance_.clear();
    // Sorted by their key, items that can share a draw lie side by side; each run of equal keys
    // is one draw (instanced when it has more than one item).
    std::sort(opaque_.begin(), opaque_.end(), [&](uint32_t a, uint32_t b) {
        const auto order = keys_[a] <=> keys_[b];
        // Equal keys fall back to the item index, so the matrices within a draw follow the order
        // collected.
        return order != 0 ? order < 0 : a < b;
    });
    for (size_t k = 0; k < opaque_.size();) {
        const uint32_t i0 = opaque_[k];
        DrawCommand d = drawCommand(items_[i0], keys_[i0]);
        d.firstInstance = static_cast<uint32_t>(instances_.size());
        float nearest = std::numeric_limits<float>::max();
        size_t j = k;
        for (; j < opaque_.size() && keys_[opaque_[j]] == keys_[i0]; ++j) {
            const RenderItem& it = items_[opaque_[j]];
            appendInstances(instances_, it);
            // The group is as near as its nearest member. groupDistance_ gets one entry per
            // command, in step with commands_, and sortDraws relies on that pairing.
            nearest = std::min(nearest, distanceTo(it.bounds, f.view.position));
        }
        d.instanceCount = static_cast<uint32_t>(instances_.size() - d.firstInstance);
        if (d.instanceCount > 1) ++stats_.instancedDraws;
        stats_.triangles += static_cast<uint64_t>(d.triangleCount) * d.instanceCount;
        commands_.push_back(d);
        groupDistance_.push_back(nearest);
        k = j;
    }
}

void RenderSystem::sortDraws(const CameraFrame& f) {
    // Within each shader, the nearest groups first: what they hide then costs only a depth test.
    order_.resize(commands_.size());
    // Indices are sorted rather than the commands, because groupDistance_ is matched to commands_
    // by position. Lit at 50, Unlit at 2 and Lit at 5 come out as Lit 5, Lit 50, Unlit 2. The
    // matrices need not move, as each command carries its own firstInstance.
    for (uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(commands_[a].shader, groupDistance_[a]) < std::tie(commands_[b].shader, groupDistance_[b]);
    });
    sortedCommands_.clear();
    for (uint32_t k : order_) sortedCommands_.push_back(commands_[k]);
    commands_.swap(sortedCommands_);

    // The sky after the opaque draws (it fills only what they left), then the transparent
    // items farthest first.
    if (f.camera->clearFlags == CameraClearFlags::Skybox) {
        // Added only after the sort, since it has no entry in groupDistance_. It uses no mesh or
        // instance matrices, and keeps the depth test so that opaque pixels stay in front.
        DrawCommand sky;
        sky.shader = ShaderKind::Sky;
        sky.depthWrite = false;
        sky.cullBackFaces = false;
        sky.instanceCount = 0;
        commands_.push_back(sky);
    }
    depth_.resize(items_.size());
    // Squared distance to the box's centre is enough for ordering and saves the root. The stable
    // sort leaves items at equal depth in the order collected.
    for (uint32_t k : transparent_) depth_[k] = (items_[k].bounds.center - f.view.position).sqrMagnitude();
    std::stable_sort(transparent_.begin(), transparent_.end(), [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
    for (uint32_t k : transparent_) {
        const RenderItem& it = items_[k];
        // Each transparent item is its own draw even when keys match, because merging could break
        // the farthest-first order that blending needs. Copies inside one item are drawn in the
        // order the renderer gave them.
        DrawCommand d = drawCommand(it, keys_[k]);
        d.blend = it.effect ? it.effectBlend : BlendMode::Alpha;
        // Without depth writes, a transparent surface cannot hide another one that is drawn after
        // it.
        d.depthWrite = false;
        d.cullBackFaces = !it.effect;
        d.receiveShadows = d.receiveShadows && !it.effect;
        // Additive effects go without fog, since blending towards the fog colour would add that
        // colour to the picture.
        d.fog = !(it.effect && it.effectBlend == BlendMode::Additive);
        d.firstInstance = static_cast<uint32_t>(instances_.size());
        appendInstances(instances_, it);
        d.instanceCount = static_cast<uint32_t>(instances_.size() - d.firstInstance);
        stats_.triangles += static_cast<uint64_t>(d.triangleCount) * d.instanceCount;
        commands_.push_back(d);
    }
}

void RenderSystem::submitCameraPass(const CameraFrame& f) {
    const Camera& camera = *f.camera;
    PassDesc pass;
    pass.target = f.target;
    pass.x = f.x;
    pass.y = f.y;
    pass.width = f.width;
    pass.height = f.height;
    pass.camera = &camera;
    pass.frame = f.uniforms;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            pass.clearColor = pass.clearDepth = true;
            // The horizon colour lies under the sky draw that sortDraws appended for this same
            // flag.
            pass.clearColorValue = f.sky->horizonColor;
            break;
        case CameraClearFlags::SolidColor:
            pass.clearColor = pass.clearDepth = true;
            pass.clearColorValue = camera.backgroundColor;
            break;
        // Colour is kept, so this camera draws over what is already in the target, and the fresh
        // depth keeps the earlier picture from hiding it.
        case CameraClearFlags::Depth: pass.clearDepth = true; break;
        case CameraClearFlags::Nothing: break;
    }
    device_->submitPass(pass, commands_, instances_);
    ++stats_.passes;
    ++stats_.camerasDrawn;
    stats_.drawCalls += static_cast<int>(commands_.size());
    // Only a camera without a target texture counts as having drawn the picture; the others mark
    // their own texture instead.
    if (f.targetTexture) {
        f.targetTexture->markDrawn();
    } else {
        stats_.pictureDrawn = true;
    }
}

}  // namespace platform
