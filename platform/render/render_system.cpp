#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

std::vector<RenderSystem*>& liveSystems() {
    static std::vector<RenderSystem*> systems;
    return systems;
}

struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& vp) {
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
    bool intersects(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            const float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (d < -r) return false;
        }
        return true;
    }
};

float distanceTo(const Bounds& b, Vec3 p) {
    const Vec3 closest = Vec3::min(Vec3::max(p, b.min()), b.max());
    return Vec3::distance(closest, p);
}

uint8_t byteOf(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Maps clip space -1..1 to texture space 0..1 on every axis.
constexpr Mat4 kClipToTexture = Mat4::trs({0.5f, 0.5f, 0.5f}, Quat::identity(), {0.5f, 0.5f, 0.5f});

}  // namespace

QualitySettings qualitySettings(int level) {
    static const QualitySettings kLevels[] = {
        {0, 0, 300, 1}, {1, 512, 400, 1}, {2, 1024, 600, 1}, {3, 1024, 800, 2}, {4, 2048, 1000, 4}, {5, 4096, 1500, 4},
    };
    return kLevels[std::clamp(level, 0, 5)];
}

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderDevice> device, int width, int height)
    : world_(world), device_(std::move(device)), quality_(qualitySettings(3)) {
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
    liveSystems().push_back(this);
    world_.addSubsystem(this);
}

RenderSystem::~RenderSystem() {
    world_.removeSubsystem(this);
    std::erase(liveSystems(), this);
    releaseTargets();
}

RenderSystem* RenderSystem::currentOrNull() { return liveSystems().empty() ? nullptr : liveSystems().back(); }

void RenderSystem::resize(int width, int height) {
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
}

void RenderSystem::setQualityLevel(int level) { quality_ = qualitySettings(level); }

void RenderSystem::releaseTargets() {
    for (GpuHandle* h : {&scene_, &output_, &shadow_})
        if (*h) device_->destroyTarget(*h), *h = 0;
    shadowSize_ = 0;
    targetsWidth_ = targetsHeight_ = targetsSamples_ = 0;
}

void RenderSystem::ensureTargets() {
    const int samples = std::clamp(quality_.msaaSamples, 1, device_->maxSamples());
    if (!scene_ || targetsWidth_ != width_ || targetsHeight_ != height_ || targetsSamples_ != samples) {
        if (scene_) device_->destroyTarget(scene_);
        if (output_) device_->destroyTarget(output_);
        scene_ = device_->createTarget({width_, height_, true, true, samples, samples == 1, false});
        output_ = device_->createTarget({width_, height_, true, false, 1, true, false});
        targetsWidth_ = width_;
        targetsHeight_ = height_;
        targetsSamples_ = samples;
        // A new picture starts black rather than with whatever the memory held.
        PassDesc clear;
        clear.target = scene_;
        clear.width = width_;
        clear.height = height_;
        clear.clearColor = clear.clearDepth = true;
        device_->submitPass(clear, {}, {});
        ++pictureVersion_;
    }
    if (quality_.shadowMapSize != shadowSize_) {
        if (shadow_) device_->destroyTarget(shadow_), shadow_ = 0;
        shadowSize_ = quality_.shadowMapSize;
        if (shadowSize_ > 0)
            shadow_ = device_->createTarget({shadowSize_, shadowSize_, false, true, 1, false, true});
    }
}

// ---- GPU copies

GpuHandle RenderSystem::meshHandle(const Mesh& mesh) {
    GpuCopies::Copy* c = mesh.gpu().find(*device_);
    if (c && c->revision == mesh.revision()) return c->handle;
    if (c) {
        device_->updateMesh(c->handle, mesh.data(), mesh.colors());
        c->revision = mesh.revision();
        return c->handle;
    }
    const GpuHandle h = device_->createMesh(mesh.data(), mesh.colors(), mesh.dynamic);
    mesh.gpu().add(*device_, h, mesh.revision());
    return h;
}

GpuHandle RenderSystem::textureHandle(const Texture& texture) {
    GpuCopies::Copy* c = texture.gpu().find(*device_);
    if (c && c->revision == texture.revision()) return c->handle;
    const TextureDesc desc{texture.width(), texture.height(), texture.format(), texture.repeat, texture.linear};
    const std::vector<TextureLevel> levels = texture.levels();
    if (c) {
        device_->updateTexture(c->handle, desc, levels);
        c->revision = texture.revision();
        return c->handle;
    }
    const GpuHandle h = device_->createTexture(desc, levels);
    texture.gpu().add(*device_, h, texture.revision());
    return h;
}

GpuHandle RenderSystem::renderTextureTarget(RenderTexture& rt) {
    GpuCopies::Copy* c = rt.gpu().find(*device_);
    if (c && c->revision == rt.revision()) return c->handle;
    if (c) device_->destroyTarget(c->handle);
    const GpuHandle h = device_->createTarget({rt.width(), rt.height(), true, rt.depth(), 1, true, false});
    rt.gpu().add(*device_, h, rt.revision());
    PassDesc clear;
    clear.target = h;
    clear.width = rt.width();
    clear.height = rt.height();
    clear.clearColor = clear.clearDepth = true;
    device_->submitPass(clear, {}, {});
    return h;
}

GpuHandle RenderSystem::resolveTexture(const std::string& reference) {
    if (reference.empty()) return 0;
    if (RenderTexture* rt = RenderTexture::find(reference)) return device_->targetTexture(renderTextureTarget(*rt));
    auto it = textureNames_.find(reference);
    const Texture* t = nullptr;
    if (it != textureNames_.end()) {
        t = it->second;
    } else {
        t = findTexture(reference, files_);
        textureNames_.emplace(reference, t);
    }
    return t ? textureHandle(*t) : 0;
}

// ---- the frame

FrameUniforms RenderSystem::baseUniforms(const RenderSettings* settings, const Light* light) const {
    FrameUniforms f;
    if (settings) {
        f.ambientColor = settings->ambientColor;
        if (settings->fog) {
            f.fogMode = 1 + static_cast<int>(settings->fogMode);
            f.fogColor = settings->fogColor;
            f.fogStart = settings->fogStart;
            f.fogEnd = std::max(settings->fogEnd, settings->fogStart + 1e-3f);
            f.fogDensity = std::max(0.0f, settings->fogDensity);
        }
    }
    if (light) {
        f.lightDirection = light->direction();
        if (f.lightDirection.sqrMagnitude() < 0.5f) f.lightDirection = Vec3::down();
        const float i = std::max(0.0f, light->intensity);
        f.lightColor = {light->color.r * i, light->color.g * i, light->color.b * i, 1};
        f.sunDirection = -f.lightDirection;
    } else {
        f.lightColor = Color::black();
        f.sunDirection = Vec3{0.3f, 0.6f, 0.4f}.normalized();
    }
    return f;
}

bool RenderSystem::renderShadows(const Camera& camera, const std::vector<Renderer*>& renderers, const Light& light,
                                 const RenderSettings* settings, FrameUniforms& frame) {
    const Transform& ct = camera.transform();
    const float nearZ = std::max(1e-3f, camera.nearClip);
    const float farZ = std::max(nearZ + 1, std::min(settings ? settings->shadowDistance : 80.0f, camera.farClip));
    const float aspect = camera.aspect(width_, height_);
    const float tanY = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad), tanX = tanY * aspect;
    const Vec3 eye = ct.position();
    const Quat rot = ct.rotation();
    const Vec3 center = eye + rot * Vec3{0, 0, (nearZ + farZ) * 0.5f};
    float radius = 0;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                radius = std::max(radius, Vec3::distance(eye + rot * Vec3{sx * z * tanX, sy * z * tanY, z}, center));
    // A radius in whole metres keeps the texel size steady while the camera turns.
    radius = std::ceil(radius);

    const Vec3 dir = light.direction().sqrMagnitude() > 0.5f ? light.direction() : Vec3::down();
    const Quat lightRot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    const Mat4 lightView = Mat4::trs(Vec3::zero(), lightRot, Vec3::one()).inverse();
    Vec3 lc = lightView.transformPoint(center);
    const float texel = 2 * radius / shadowSize_;
    // Whole texels, so the map does not shimmer as the camera moves.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float behind = 150;  // casters up to this far towards the light still cast
    const float depthNear = lc.z - radius - behind, depthFar = lc.z + radius;
    const Mat4 proj = Mat4::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, depthNear, depthFar);
    const Mat4 vp = proj * lightView;
    const Frustum frustum(vp);

    RenderView view;
    view.shadowPass = true;
    view.forward = dir;
    view.position = center - dir * (radius + behind);
    items_.clear();
    for (Renderer* r : renderers)
        if (camera.drawsLayer(r->gameObject().layer())) r->collect(view, items_);
    order_.clear();
    for (uint32_t k = 0; k < items_.size(); ++k) {
        const RenderItem& it = items_[k];
        if (!it.castShadows || it.effect || !it.mesh || (it.material && it.material->transparent)) continue;
        if (!frustum.intersects(it.bounds)) continue;
        order_.push_back(k);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const RenderItem &x = items_[a], &y = items_[b];
        return std::tie(x.mesh, x.firstIndex, x.indexCount, a) < std::tie(y.mesh, y.firstIndex, y.indexCount, b);
    });
    commands_.clear();
    instances_.clear();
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
        while (j < order_.size()) {
            const RenderItem& it = items_[order_[j]];
            if (it.mesh != first.mesh || it.firstIndex != first.firstIndex || it.indexCount != first.indexCount) break;
            instances_.push_back(it.world);
            ++j;
        }
        d.instanceCount = static_cast<uint32_t>(j - k);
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

    frame.shadows = true;
    frame.shadowMatrix = kClipToTexture * vp;
    frame.shadowMap = shadow_;
    frame.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    frame.shadowMapSize = shadowSize_;
    // A constant offset of a few centimetres (or a texel and a half) against self-shadowing.
    frame.shadowBias = std::max(0.05f, 1.5f * texel) / (depthFar - depthNear);
    return true;
}

void RenderSystem::drawCamera(Camera& camera, const std::vector<Renderer*>& renderers, const FrameUniforms& base,
                              const RenderSettings* settings) {
    RenderTexture* rt = camera.targetTexture.get();
    const GpuHandle target = rt ? renderTextureTarget(*rt) : scene_;
    const int tw = rt ? rt->width() : width_, th = rt ? rt->height() : height_;
    int x, y, w, h;
    camera.pixelRect(tw, th, x, y, w, h);
    if (w <= 0 || h <= 0) return;

    const Transform& t = camera.transform();
    FrameUniforms frame = base;
    frame.view = camera.viewMatrix();
    frame.projection = camera.projectionMatrix(static_cast<float>(w) / h);
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = t.position();
    const SkyMaterial* sky = nullptr;
    if (const Skybox* own = camera.getComponent<Skybox>(); own && own->enabled()) sky = own->material.get();
    if (!sky && settings) sky = settings->skybox.get();
    if (!sky) sky = skyPreset("clearDay");
    frame.skyZenith = sky->zenithColor;
    frame.skyHorizon = sky->horizonColor;
    frame.skyGround = sky->groundColor;
    frame.sunColor = sky->sunColor;
    frame.sunSize = sky->sunSize;
    frame.skyExponent = sky->exponent;

    RenderView view;
    view.camera = &camera;
    view.position = frame.cameraPosition;
    view.right = t.right();
    view.up = t.up();
    view.forward = t.forward();
    items_.clear();
    for (Renderer* r : renderers)
        if (camera.drawsLayer(r->gameObject().layer())) r->collect(view, items_);
    stats_.itemsCollected += static_cast<int>(items_.size());

    const Frustum frustum(frame.viewProjection);
    const float drawDistance = quality_.drawDistance;
    std::vector<uint32_t> opaque, transparent;
    for (uint32_t k = 0; k < items_.size(); ++k) {
        const RenderItem& it = items_[k];
        if (!it.mesh || !frustum.intersects(it.bounds) ||
            (!it.ignoreDrawDistance && distanceTo(it.bounds, view.position) > drawDistance)) {
            ++stats_.itemsCulled;
            continue;
        }
        (it.effect || (it.material && it.material->transparent) ? transparent : opaque).push_back(k);
    }

    struct Look {
        ShaderKind shader;
        GpuHandle texture;
    };
    auto lookOf = [&](const RenderItem& it) {
        const Material* m = it.material;
        Look l{ShaderKind::Lit, 0};
        if (it.terrain) l.shader = ShaderKind::Terrain;
        else if (it.effect || (m && !m->lit)) l.shader = ShaderKind::Unlit;
        if (!it.terrain) {
            if (m && !m->mainTexture.empty()) l.texture = resolveTexture(m->mainTexture);
            else if (it.effect) l.texture = resolveTexture("particle");
        }
        return l;
    };
    std::vector<Look> looks(items_.size());
    for (uint32_t k : opaque) looks[k] = lookOf(items_[k]);
    for (uint32_t k : transparent) looks[k] = lookOf(items_[k]);

    auto command = [&](const RenderItem& it, const Look& look) {
        DrawCommand d;
        d.shader = look.shader;
        d.mesh = meshHandle(*it.mesh);
        d.meshObject = it.mesh;
        d.material = it.material;
        d.renderer = it.renderer;
        d.firstIndex = it.firstIndex;
        d.indexCount = it.indexCount;
        d.receiveShadows = it.receiveShadows;
        d.texture = look.texture;
        d.triangleCount = it.indexCount ? it.indexCount / 3 : it.mesh->triangleCount();
        if (const Material* m = it.material) {
            d.color = m->color;
            const Vec2 s = m->mainTextureScale(), o = m->mainTextureOffset();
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
    };

    commands_.clear();
    instances_.clear();
    std::sort(opaque.begin(), opaque.end(), [&](uint32_t a, uint32_t b) {
        const RenderItem &x = items_[a], &y = items_[b];
        return std::tie(looks[a].shader, x.material, looks[a].texture, x.mesh, x.firstIndex, x.indexCount, x.receiveShadows, a) <
               std::tie(looks[b].shader, y.material, looks[b].texture, y.mesh, y.firstIndex, y.indexCount, y.receiveShadows, b);
    });
    groupDistance_.clear();
    for (size_t k = 0; k < opaque.size();) {
        const uint32_t i0 = opaque[k];
        const RenderItem& first = items_[i0];
        DrawCommand d = command(first, looks[i0]);
        d.firstInstance = static_cast<uint32_t>(instances_.size());
        float nearest = std::numeric_limits<float>::max();
        size_t j = k;
        while (j < opaque.size()) {
            const uint32_t i = opaque[j];
            const RenderItem& it = items_[i];
            if (it.mesh != first.mesh || it.material != first.material || looks[i].shader != looks[i0].shader ||
                looks[i].texture != looks[i0].texture || it.firstIndex != first.firstIndex ||
                it.indexCount != first.indexCount || it.receiveShadows != first.receiveShadows || it.terrain != first.terrain)
                break;
            instances_.push_back(it.world);
            nearest = std::min(nearest, distanceTo(it.bounds, view.position));
            ++j;
        }
        d.instanceCount = static_cast<uint32_t>(j - k);
        if (d.instanceCount > 1) ++stats_.instancedDraws;
        stats_.triangles += static_cast<uint64_t>(d.triangleCount) * d.instanceCount;
        commands_.push_back(d);
        groupDistance_.push_back(nearest);
        k = j;
    }
    // Within each shader, the nearest groups first: what they hide then costs only a depth test.
    order_.resize(commands_.size());
    for (uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(commands_[a].shader, groupDistance_[a]) < std::tie(commands_[b].shader, groupDistance_[b]);
    });
    sortedCommands_.clear();
    for (uint32_t k : order_) sortedCommands_.push_back(commands_[k]);
    commands_.swap(sortedCommands_);
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawCommand sky;
        sky.shader = ShaderKind::Sky;
        sky.depthWrite = false;
        sky.cullBackFaces = false;
        sky.instanceCount = 0;
        commands_.push_back(sky);
    }
    std::vector<float> depth(items_.size());
    for (uint32_t k : transparent) depth[k] = (items_[k].bounds.center - view.position).sqrMagnitude();
    std::stable_sort(transparent.begin(), transparent.end(), [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    for (uint32_t k : transparent) {
        const RenderItem& it = items_[k];
        DrawCommand d = command(it, looks[k]);
        d.blend = it.effect ? it.effectBlend : BlendMode::Alpha;
        d.depthWrite = false;
        d.cullBackFaces = !it.effect;
        d.receiveShadows = d.receiveShadows && !it.effect;
        d.fog = !(it.effect && it.effectBlend == BlendMode::Additive);
        d.firstInstance = static_cast<uint32_t>(instances_.size());
        d.instanceCount = 1;
        instances_.push_back(it.world);
        stats_.triangles += d.triangleCount;
        commands_.push_back(d);
    }

    PassDesc pass;
    pass.target = target;
    pass.x = x;
    pass.y = y;
    pass.width = w;
    pass.height = h;
    pass.camera = &camera;
    pass.frame = frame;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            pass.clearColor = pass.clearDepth = true;
            pass.clearColorValue = sky->horizonColor;
            break;
        case CameraClearFlags::SolidColor:
            pass.clearColor = pass.clearDepth = true;
            pass.clearColorValue = camera.backgroundColor;
            break;
        case CameraClearFlags::Depth: pass.clearDepth = true; break;
        case CameraClearFlags::Nothing: break;
    }
    device_->submitPass(pass, commands_, instances_);
    ++stats_.passes;
    ++stats_.camerasDrawn;
    stats_.drawCalls += static_cast<int>(commands_.size());
    if (rt) {
        rt->markDrawn();
    } else {
        stats_.pictureDrawn = true;
    }
}

void RenderSystem::render() {
    device_->beginFrame();
    stats_ = RenderStats{};
    ensureTargets();

    RenderRegistry& registry = RenderRegistry::of(world_);
    std::vector<Camera*> cameras;
    for (Camera* c : registry.cameras.live())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Renderer*> renderers;
    for (Renderer* r : registry.renderers.live())
        if (r->isActiveAndEnabled()) renderers.push_back(r);

    const RenderSettings* settings = RenderSettings::active(world_);
    const Light* light = Light::main(world_);
    FrameUniforms base = baseUniforms(settings, light);

    const Camera* shadowCamera = nullptr;
    for (const Camera* c : cameras)
        if (!c->targetTexture.get()) {
            shadowCamera = c;
            break;
        }
    if (shadow_ && light && light->shadows && light->intensity > 0 && light->shadowStrength > 0 && shadowCamera)
        renderShadows(*shadowCamera, renderers, *light, settings, base);

    for (Camera* c : cameras)
        if (c->targetTexture.get() || !c->targetTexture.id().valid()) drawCamera(*c, renderers, base, settings);
    if (stats_.pictureDrawn) ++pictureVersion_;
    device_->endFrame();
}

// ---- the picture

void RenderSystem::compose() {
    ensureTargets();
    if (composedPicture_ == pictureVersion_ && composedSprites_ == sprites_.revision()) {
        if (outputBehind_) {
            // Presented straight to the window: make output_ show the same.
            device_->blit(scene_, width_, height_, output_, width_, height_);
            device_->submitSprites(output_, width_, height_, spriteVertices_, spriteDraws_);
            outputBehind_ = false;
        }
        return;
    }
    device_->blit(scene_, width_, height_, output_, width_, height_);
    buildSprites();
    device_->submitSprites(output_, width_, height_, spriteVertices_, spriteDraws_);
    composedPicture_ = pictureVersion_;
    composedSprites_ = sprites_.revision();
    outputBehind_ = false;
}

void RenderSystem::buildSprites() {
    spriteVertices_.clear();
    spriteDraws_.clear();
    for (const SpriteItem& item : sprites_.items()) {
        const SpriteStyle& s = item.style;
        GpuHandle texture = 0;
        bool coverage = false;
        if (s.kind == SpriteKind::Text) {
            const Texture* page = sprites_.atlasPage(s.atlasPage);
            if (!page) continue;
            texture = textureHandle(*page);
            coverage = true;
        } else if (!s.texture.empty()) {
            texture = resolveTexture(s.texture);
        }
        SpriteDraw d;
        d.texture = texture;
        d.coverage = coverage;
        d.clipped = s.clipped;
        if (s.clipped) {
            const int x0 = static_cast<int>(std::floor(s.clip.x)), y0 = static_cast<int>(std::floor(s.clip.y));
            const int x1 = static_cast<int>(std::ceil(s.clip.x + s.clip.width));
            const int y1 = static_cast<int>(std::ceil(s.clip.y + s.clip.height));
            d.clipX = x0;
            d.clipY = height_ - y1;
            d.clipWidth = std::max(0, x1 - x0);
            d.clipHeight = std::max(0, y1 - y0);
        }
        d.firstVertex = static_cast<uint32_t>(spriteVertices_.size());
        d.vertexCount = item.vertexCount;
        const uint8_t rgba[4] = {byteOf(s.color.r), byteOf(s.color.g), byteOf(s.color.b), byteOf(s.color.a)};
        for (uint32_t k = 0; k < item.vertexCount; ++k) {
            const BatchVertex& v = sprites_.vertices()[item.firstVertex + k];
            SpriteVertex out;
            out.position = v.position;
            out.uv = v.uv;
            std::copy(rgba, rgba + 4, out.rgba);
            spriteVertices_.push_back(out);
        }
        if (!spriteDraws_.empty()) {
            SpriteDraw& last = spriteDraws_.back();
            const bool sameClip = last.clipped == d.clipped &&
                                  (!d.clipped || (last.clipX == d.clipX && last.clipY == d.clipY &&
                                                  last.clipWidth == d.clipWidth && last.clipHeight == d.clipHeight));
            if (last.texture == d.texture && last.coverage == d.coverage && sameClip &&
                last.firstVertex + last.vertexCount == d.firstVertex) {
                last.vertexCount += d.vertexCount;
                continue;
            }
        }
        spriteDraws_.push_back(d);
    }
    stats_.spriteDrawCalls = static_cast<int>(spriteDraws_.size());
}

void RenderSystem::present(int windowWidth, int windowHeight) {
    windowWidth = std::max(1, windowWidth);
    windowHeight = std::max(1, windowHeight);
    ensureTargets();
    if (targetsSamples_ == 1 && windowWidth == width_ && windowHeight == height_) {
        // Nothing to resolve or scale: the picture and the sprites go straight to the window,
        // one full-screen copy instead of two (a lot on a software rasteriser). output_ is
        // brought up to date only if readPixels() asks for it.
        if (composedPicture_ != pictureVersion_ || composedSprites_ != sprites_.revision()) {
            buildSprites();
            composedPicture_ = pictureVersion_;
            outputBehind_ = true;
        }
        device_->blit(scene_, width_, height_, 0, windowWidth, windowHeight);
        device_->submitSprites(0, width_, height_, spriteVertices_, spriteDraws_);
    } else {
        compose();
        device_->blit(output_, width_, height_, 0, windowWidth, windowHeight);
    }
    sprites_.clear();
    // What was presented stays the picture readPixels() answers until the next frame.
    composedSprites_ = sprites_.revision();
}

std::vector<uint8_t> RenderSystem::readPixels() {
    compose();
    return device_->readPixels(output_, width_, height_);
}

// ---- bounds

namespace {
void gatherBounds(const GameObject& o, Bounds& out, bool& any) {
    if (!o.activeInHierarchy()) return;
    for (Renderer* r : o.getComponents<Renderer>()) {
        if (!r->enabled() || r->isEffect()) continue;
        const Bounds b = r->bounds();
        if (!any) out = b, any = true;
        else out.encapsulate(b);
    }
    for (Transform* child : o.transform().children()) gatherBounds(child->gameObject(), out, any);
}
}  // namespace

Bounds combinedRendererBounds(const GameObject& object) {
    Bounds out{object.transform().position(), Vec3::zero()};
    bool any = false;
    gatherBounds(object, out, any);
    return out;
}

}  // namespace platform
