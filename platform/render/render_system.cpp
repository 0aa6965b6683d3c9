/*
 * Draws a world's cameras into an offscreen picture, then lays the sprites over it for the window
 * or for a read-back. A frame first matches the targets to the wanted size and quality, uploads a
 * newly loaded scene, draws the shadow map and then the cameras. pictureVersion_ and the sprite
 * batch's revision tell present() and compose() whether what they last built still holds. GPU
 * copies are kept with each mesh or texture, per device, and refreshed when its revision moves on.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_manager.h"

namespace platform {

namespace {

// Kept in order of construction, so the last element is the newest system; destroying one in the
// middle leaves the order of the others intact.
std::vector<RenderSystem*>& liveSystems() {
    static std::vector<RenderSystem*> systems;
    return systems;
}

// Clamping comes before the cast because a float outside the byte's range must not be converted.
// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t byteOf(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

QualitySettings qualitySettings(int level) {
    // The render scale buys the most on a software rasteriser, whose cost follows the pixels
    // shaded; multisampling is only worth it at full size. One shadow read (itself a 2 x 2
    // comparison) instead of four below level 3, and a shorter shadow box: what it leaves out
    // is drawn without the map (cheaper), and the map's texels come nearer together.
    static const QualitySettings kLevels[] = {
        {0, 0, 300, 1, 0.5f, 1},    {1, 512, 400, 1, 0.67f, 1, 40},  {2, 1024, 600, 1, 0.75f, 1, 50},
        {3, 1024, 800, 2, 1.0f, 4}, {4, 2048, 1000, 4, 1.0f, 4}, {5, 4096, 1500, 4, 1.0f, 4},
    };
    // Returned as a copy, so setRenderScale() can alter a system's own settings without touching
    // the table. Rows without a seventh value keep shadowDistance at 0, the scene's own distance;
    // only levels 1 and 2 cap it.
    return kLevels[std::clamp(level, 0, 5)];
}

int renderScaleSide(int side, float scale) {
    side = std::max(1, side);
    if (!(scale < 1)) return side;  // 1, more, or not a number: full size
    // A side of 720 at 0.67 is 482.4 and becomes 482. Zero and negative scales both give 0 here,
    // which the clamp below raises to 1.
    const long scaled = std::lround(static_cast<double>(side) * std::max(0.0f, scale));
    return static_cast<int>(std::clamp<long>(scaled, 1, side));
}

// Starts at level 3 and creates no targets yet: ensureTargets() makes them on first use. The world
// and the list of live systems keep the raw pointer, so the world must outlive this object.
RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderDevice> device, int width, int height)
    : world_(world), device_(std::move(device)), quality_(qualitySettings(3)) {
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
    liveSystems().push_back(this);
    world_.addSubsystem(this);
}

RenderSystem::~RenderSystem() {
    // Leaves the world's frame before anything is torn down. The targets are released in the body
    // because device_, a member, is still alive here and is destroyed only afterwards.
    world_.removeSubsystem(this);
    std::erase(liveSystems(), this);
    releaseTargets();
}

RenderSystem* RenderSystem::currentOrNull() { return liveSystems().empty() ? nullptr : liveSystems().back(); }

// Only records the size. The targets are rebuilt by the next ensureTargets(), so several resizes
// between two frames cost one rebuild.
void RenderSystem::resize(int width, int height) {
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
}

// Replaces the whole set, which also drops a scale given to setRenderScale(). The targets follow
// at the next ensureTargets().
void RenderSystem::setQualityLevel(int level) { quality_ = qualitySettings(level); }

void RenderSystem::releaseTargets() {
    // Handle 0 means no target, so clearing each one makes a second call harmless; zeroing the
    // recorded sizes below makes ensureTargets() build everything again.
    for (GpuHandle* h : {&scene_, &resolved_, &output_, &shadow_})
        if (*h) device_->destroyTarget(*h), *h = 0;
    shadowSize_ = 0;
    targetsWidth_ = targetsHeight_ = targetsSamples_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

void RenderSystem::ensureTargets() {
    // The clamped count is both used and remembered. Comparing the unclamped setting instead would
    // differ on every call on a device with fewer samples, and rebuild the targets each time.
    const int samples = std::clamp(quality_.msaaSamples, 1, device_->maxSamples());
    const int sw = sceneWidth(), sh = sceneHeight();
    if (!scene_ || targetsWidth_ != width_ || targetsHeight_ != height_ || targetsSamples_ != samples ||
        sceneWidth_ != sw || sceneHeight_ != sh) {
        // shadow_ is left out on purpose: its size depends on the quality alone, so a window
        // resize keeps the map.
        for (GpuHandle* h : {&scene_, &resolved_, &output_})
            if (*h) device_->destroyTarget(*h), *h = 0;
        scene_ = device_->createTarget({sw, sh, true, true, samples, samples == 1, false});
        output_ = device_->createTarget({width_, height_, true, false, 1, true, false});
        // A multisampled picture resolves only at its own size: through a plain one when scaled.
        if (samples > 1 && (sw != width_ || sh != height_))
            resolved_ = device_->createTarget({sw, sh, true, false, 1, true, false});
        // These record what the targets were built from, for the comparison above. At 1280 x 720
        // and a scale of 0.75, scene_ is 960 x 540 while output_ stays 1280 x 720.
        targetsWidth_ = width_;
        targetsHeight_ = height_;
        targetsSamples_ = samples;
        sceneWidth_ = sw;
        sceneHeight_ = sh;
        // A new picture starts black rather than with whatever the memory held.
        PassDesc clear;
        clear.target = scene_;
        clear.width = sw;
        clear.height = sh;
        clear.clearColor = clear.clearDepth = true;
        device_->submitPass(clear, {}, {});
        // The cleared picture counts as a new one; without the bump compose() could take the fresh
        // output_ for up to date.
        ++pictureVersion_;
    }
    // Reacts to a change of map size only. Going to size 0 destroys the map and leaves shadow_ at
    // 0, which render() and warmUp() read as shadows off.
    if (quality_.shadowMapSize != shadowSize_) {
        if (shadow_) device_->destroyTarget(shadow_), shadow_ = 0;
        shadowSize_ = quality_.shadowMapSize;
        if (shadowSize_ > 0)
            shadow_ = device_->createTarget({shadowSize_, shadowSize_, false, true, 1, false, true});
    }
}

// ---- GPU copies

GpuHandle RenderSystem::meshHandle(const Mesh& mesh) {
    // Three cases: a copy at the mesh's current revision is used as it is, an older one is
    // refilled under the same handle, and a missing one is created. Callers must cope with 0,
    // returned while the mesh's data is gone.
    GpuCopies::Copy* c = mesh.gpu().find(*device_);
    if (c && c->revision == mesh.revision()) return c->handle;
    if (c) {
        device_->updateMesh(c->handle, mesh.data(), mesh.colors());
        c->revision = mesh.revision();
        return c->handle;
    }
    if (mesh.dataDropped()) {
        mesh.wantData();  // its owner builds it anew; till then it is not drawn here
        return 0;
    }
    const GpuHandle h = device_->createMesh(mesh.data(), mesh.colors(), mesh.dynamic);
    mesh.gpu().add(*device_, h, mesh.revision());
    // The vertex data may go once the device holds it. A null device keeps it.
    if (mesh.gpuOnly && !device_->isNull()) mesh.dropData();
    return h;
}

GpuHandle RenderSystem::textureHandle(const Texture& texture) {
    GpuCopies::Copy* c = texture.gpu().find(*device_);
    if (c && c->revision == texture.revision()) return c->handle;
    const TextureDesc desc{texture.width(), texture.height(), texture.format(), texture.repeat, texture.linear};
    // The levels are fetched only after the quick revision check has failed, so an unchanged
    // texture costs just a lookup.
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
    // Unlike meshes and textures, an outdated target is destroyed and made anew, so its handle can
    // change; ask for it again instead of keeping it.
    if (c) device_->destroyTarget(c->handle);
    const GpuHandle h = device_->createTarget({rt.width(), rt.height(), true, rt.depth(), 1, true, false});
    rt.gpu().add(*device_, h, rt.revision());
    // Cleared at once, since a material may sample the texture before a camera has drawn into it.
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
    // Render textures win over live textures of the same name, and both over files and generators.
    // These two are looked up on every call, as they can appear or vanish; only the last kind is
    // remembered.
    if (RenderTexture* rt = RenderTexture::find(reference)) return device_->targetTexture(renderTextureTarget(*rt));
    if (const Texture* live = findLiveTexture(reference)) return textureHandle(*live);
    auto it = textureNames_.find(reference);
    const Texture* t = nullptr;
    if (it != textureNames_.end()) {
        t = it->second;
    } else {
        t = findTexture(reference, files_);
        // A failed search is stored too, as null, so a missing name does not cost a new search on
        // every draw.
        textureNames_.emplace(reference, t);
    }
    return t ? textureHandle(*t) : 0;
}

// ---- the frame

FrameUniforms RenderSystem::baseUniforms(const RenderSettings* settings, const Light* light) const {
    // Without settings or a light, the fields not set here keep the defaults of FrameUniforms.
    FrameUniforms f;
    if (settings) {
        f.ambientColor = settings->ambientColor;
        if (settings->fog) {
            f.fogMode = 1 + static_cast<int>(settings->fogMode);
            f.fogColor = settings->fogColor;
            f.fogStart = settings->fogStart;
            // Keeps the end beyond the start, so the linear fog's span is not zero: 60 and 60
            // become 60 and 60.001. visibleDistance() applies the same floor.
            f.fogEnd = std::max(settings->fogEnd, settings->fogStart + 1e-3f);
            f.fogDensity = std::max(0.0f, settings->fogDensity);
        }
    }
    if (light) {
        f.lightDirection = light->direction();
        // A proper direction has length 1. A squared length under 0.5 means it is degenerate, such
        // as zero, and light from straight above takes its place.
        if (f.lightDirection.sqrMagnitude() < 0.5f) f.lightDirection = Vec3::down();
        // A negative intensity would subtract light, so it counts as 0. Values above 1 are kept
        // and can push the colour past 1.
        const float i = std::max(0.0f, light->intensity);
        f.lightColor = {light->color.r * i, light->color.g * i, light->color.b * i, 1};
        f.sunDirection = -f.lightDirection;
    } else {
        // With no light, surfaces get none from it, but the sky still needs somewhere to put the
        // sun.
        f.lightColor = Color::black();
        f.sunDirection = Vec3{0.3f, 0.6f, 0.4f}.normalized();
    }
    return f;
}

int RenderSystem::uploadScene() {
    std::vector<RenderItem> items;
    RenderView view;  // no camera: nothing is left out for distance
    // Walks all objects instead of the registry, which holds enabled renderers only and would miss
    // the parts switched on later.
    world_.forEachObject([&](GameObject& o) {
        for (const auto& c : o.components())
            if (const auto* r = dynamic_cast<const Renderer*>(c.get())) r->collect(view, items);
    });
    // Each kind of draw once, small, into a scratch target of the picture's format: drivers
    // prepare some of their work at the first draw of a state (llvmpipe builds a shader variant
    // per shader, texture and blend), and that too belongs behind the loading screen.
    struct Kind {
        ShaderKind shader;
        GpuHandle texture;
        bool transparent;
        BlendMode blend;
        int layers;
        auto operator<=>(const Kind&) const = default;
    };
    std::vector<Kind> seen;
    std::vector<DrawCommand> warm;
    for (const RenderItem& it : items) {
        if (!it.mesh) continue;
        meshHandle(*it.mesh);
        const BatchKey key = batchKey(it);  // resolves the material's texture
        DrawCommand d = drawCommand(it, key);  // uploads the terrain's layers
        const bool transparent = it.effect || (it.material && it.material->transparent);
        // Set before the Kind is formed, because the blend mode is part of what tells kinds apart.
        if (transparent) {
            d.blend = it.effect ? it.effectBlend : BlendMode::Alpha;
            d.depthWrite = false;
        }
        const Kind kind{d.shader, d.texture, transparent, d.blend, d.layerCount};
        if (std::find(seen.begin(), seen.end(), kind) != seen.end()) continue;
        seen.push_back(kind);
        // warmUp() submits a single matrix, so each draw must use exactly instance 0.
        d.firstInstance = 0;
        d.instanceCount = 1;
        // With the shadow map on, a draw is made with or without it (outside the shadow box):
        // both are builds of their own.
        d.receiveShadows = false;
        warm.push_back(d);
        if (it.receiveShadows) {
            d.receiveShadows = true;
            warm.push_back(d);
        }
    }
    if (!warm.empty() && !device_->isNull()) warmUp(warm);
    // Counts all collected items, including those without a mesh and repeats of a kind already
    // seen.
    return static_cast<int>(items.size());
}

// The list must not be empty, as the shadow caster borrows its first draw's mesh. It is taken by
// value because the sky is appended to it.
void RenderSystem::warmUp(std::vector<DrawCommand> warm) {
    const Mat4 tiny = Mat4::scale({0.05f, 0.05f, 0.05f});  // in view of the identity camera
    const Light* light = Light::main(world_);
    // shadow_ exists only after ensureTargets(), which is why render() calls that before
    // uploadScene(). Without a map the shadow pass is simply skipped.
    const bool shadows = shadow_ && light && light->shadows;
    // The shadow pass, into the map itself (a depth-only target of its own kind): one caster.
    if (shadows) {
        DrawCommand caster;
        caster.shader = ShaderKind::Shadow;
        caster.mesh = warm.front().mesh;
        caster.meshObject = warm.front().meshObject;
        caster.firstIndex = warm.front().firstIndex;
        caster.indexCount = warm.front().indexCount;
        caster.firstInstance = 0;
        caster.instanceCount = 1;
        PassDesc pass;
        pass.target = shadow_;
        pass.width = pass.height = shadowSize_;
        pass.clearDepth = true;
        pass.shadowPass = true;
        device_->submitPass(pass, std::span<const DrawCommand>(&caster, 1), std::span<const Mat4>(&tiny, 1));
    }
    DrawCommand sky;
    sky.shader = ShaderKind::Sky;
    sky.depthWrite = false;
    sky.cullBackFaces = false;
    sky.instanceCount = 0;
    warm.push_back(sky);

    // The same clamp as in ensureTargets(), so the scratch target has the picture's sample count
    // and the prepared states match the real ones.
    const int samples = std::clamp(quality_.msaaSamples, 1, device_->maxSamples());
    const GpuHandle scratch = device_->createTarget({16, 16, true, true, samples, samples == 1, false});
    PassDesc pass;
    pass.target = scratch;
    pass.width = pass.height = 16;
    pass.clearColor = pass.clearDepth = true;
    // Uses the world's real fog and light, so that the draws are warmed up under the conditions of
    // the coming frame.
    pass.frame = baseUniforms(RenderSettings::active(world_), light);
    if (shadows) {
        pass.frame.shadows = true;
        pass.frame.shadowMap = shadow_;
        pass.frame.shadowMapSize = shadowSize_;
        pass.frame.shadowTaps = quality_.shadowTaps;
    }
    device_->submitPass(pass, warm, std::span<const Mat4>(&tiny, 1));
    device_->destroyTarget(scratch);
}

void RenderSystem::render() {
    device_->beginFrame();
    stats_ = RenderStats{};
    ensureTargets();
    // A null device has nothing to prepare: headless runs skip the walk.
    if (SceneManager* scenes = SceneManager::current();
        !device_->isNull() && scenes && &scenes->world() == &world_ && scenes->sceneLoads() != uploadedLoads_) {
        // Stored as the latest count, so each scene is uploaded once. If the count went from 3 to
        // 5 since the last frame, one upload covers it.
        uploadedLoads_ = scenes->sceneLoads();
        uploadScene();
    }

    RenderRegistry& registry = RenderRegistry::of(world_);
    std::vector<Camera*> cameras;
    for (Camera* c : registry.cameras.live())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Stable, so cameras of equal depth are drawn in the order they were enabled; the later one
    // lands on top.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Renderer*> renderers;
    for (Renderer* r : registry.renderers.live())
        if (r->isActiveAndEnabled()) renderers.push_back(r);

    const RenderSettings* settings = RenderSettings::active(world_);
    const Light* light = Light::main(world_);
    FrameUniforms base = baseUniforms(settings, light);

    // Reset each frame, or a frame without shadows would still sort items by the previous frame's
    // box.
    shadowBoxDrawn_ = false;
    const Camera* shadowCamera = nullptr;
    // The cameras are sorted by now, so this finds the lowest depth among those without a live
    // target texture. The one shadow map is fitted to that camera.
    for (const Camera* c : cameras)
        if (!c->targetTexture.get()) {
            shadowCamera = c;
            break;
        }
    if (shadow_ && light && light->shadows && light->intensity > 0 && light->shadowStrength > 0 && shadowCamera)
        renderShadows(*shadowCamera, renderers, *light, settings, base);

    // An id that is valid while get() is null means the camera's texture is gone. Such a camera is
    // skipped; drawn, it would end up in the screen picture.
    for (Camera* c : cameras)
        if (c->targetTexture.get() || !c->targetTexture.id().valid()) drawCamera(*c, renderers, base, settings);
    if (stats_.pictureDrawn) ++pictureVersion_;
    device_->endFrame();
}

// ---- the picture

void RenderSystem::compose() {
    ensureTargets();
    if (composedPicture_ == pictureVersion_ && composedSprites_ == sprites_.revision()) {
        // The batch was emptied by present(), but spriteVertices_ and spriteDraws_ still hold what
        // was shown, so they are submitted again without a rebuild.
        if (outputBehind_) {
            // Presented straight to the window: make output_ show the same.
            copyPicture(output_, width_, height_);
            device_->submitSprites(output_, width_, height_, spriteVertices_, spriteDraws_);
            outputBehind_ = false;
        }
        return;
    }
    // The copy covers the whole target, so it has to come before the sprites.
    copyPicture(output_, width_, height_);
    buildSprites();
    device_->submitSprites(output_, width_, height_, spriteVertices_, spriteDraws_);
    composedPicture_ = pictureVersion_;
    composedSprites_ = sprites_.revision();
    outputBehind_ = false;
}

// resolved_ exists only for a picture both multisampled and scaled. No level in the table is both,
// so that takes a setRenderScale() call: with 4 samples and 0.5, 1280 x 720 goes through 640 x
// 360.
void RenderSystem::copyPicture(GpuHandle to, int toWidth, int toHeight) {
    if (resolved_) {
        device_->blit(scene_, sceneWidth_, sceneHeight_, resolved_, sceneWidth_, sceneHeight_);
        device_->blit(resolved_, sceneWidth_, sceneHeight_, to, toWidth, toHeight);
    } else {
        device_->blit(scene_, sceneWidth_, sceneHeight_, to, toWidth, toHeight);
    }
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
            // Asking through textureHandle() also refreshes the page on the device if its revision
            // has moved since the last build.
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
            // Rounds outwards so that partly covered pixels stay inside: x 10.4 with width 20.2
            // runs from 10 to 31, 21 pixels wide.
            const int x0 = static_cast<int>(std::floor(s.clip.x)), y0 = static_cast<int>(std::floor(s.clip.y));
            const int x1 = static_cast<int>(std::ceil(s.clip.x + s.clip.width));
            const int y1 = static_cast<int>(std::ceil(s.clip.y + s.clip.height));
            d.clipX = x0;
            // Sprite clips count from the top, the device's from the bottom. In a picture 720
            // high, a clip from y 100 to 150 starts at 720 - 150 = 570.
            d.clipY = height_ - y1;
            d.clipWidth = std::max(0, x1 - x0);
            d.clipHeight = std::max(0, y1 - y0);
        }
        d.firstVertex = static_cast<uint32_t>(spriteVertices_.size());
        d.vertexCount = item.vertexCount;
        // The colour goes into the vertices, not the draw, so items that differ only in colour can
        // still share one draw.
        const uint8_t rgba[4] = {byteOf(s.color.r), byteOf(s.color.g), byteOf(s.color.b), byteOf(s.color.a)};
        for (uint32_t k = 0; k < item.vertexCount; ++k) {
            const BatchVertex& v = sprites_.vertices()[item.firstVertex + k];
            SpriteVertex out;
            out.position = v.position;
            out.uv = v.uv;
            std::copy(rgba, rgba + 4, out.rgba);
            spriteVertices_.push_back(out);
        }
        // Merges with the previous draw only, since reaching further back would change what covers
        // what. Two neighbours of 6 vertices with equal state become one draw of 12; textures A,
        // B, A stay three draws.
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
    // A minimised window can report a size of 0.
    windowWidth = std::max(1, windowWidth);
    windowHeight = std::max(1, windowHeight);
    ensureTargets();
    if (targetsSamples_ == 1 && windowWidth == width_ && windowHeight == height_) {
        // Nothing to resolve: the picture (upscaled by the copy at a render scale below 1) and
        // the sprites go straight to the window, one full-screen copy instead of two (a lot on
        // a software rasteriser). output_ is brought up to date only if readPixels() asks.
        if (composedPicture_ != pictureVersion_ || composedSprites_ != sprites_.revision()) {
            // Has to run before the batch is cleared below, because it reads the items from
            // sprites_.
            buildSprites();
            composedPicture_ = pictureVersion_;
            outputBehind_ = true;
        }
        copyPicture(0, windowWidth, windowHeight);
        device_->submitSprites(0, width_, height_, spriteVertices_, spriteDraws_);
    } else {
        // A multisampled picture or a window of another size goes through output_, so the sprites
        // are scaled together with the picture.
        compose();
        device_->blit(output_, width_, height_, 0, windowWidth, windowHeight);
    }
    // The revision is read after the clear, not before; otherwise compose() would take the emptied
    // batch for a new one and redraw the picture without its sprites.
    sprites_.clear();
    // What was presented stays the picture readPixels() answers until the next frame.
    composedSprites_ = sprites_.revision();
}

std::vector<uint8_t> RenderSystem::readPixels() {
    // Brings output_ up to date first, which costs nothing when it already is, and a copy plus the
    // sprites after a direct present.
    compose();
    return device_->readPixels(output_, width_, height_);
}

// ---- bounds

namespace {
void gatherBounds(const GameObject& o, Bounds& out, bool& any) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    for (Renderer* r : o.getComponents<Renderer>()) {
        if (!r->enabled() || r->isEffect()) continue;
        const Bounds b = r->bounds();
        // The first box replaces the starting one instead of joining it. For an object at 0 whose
        // only renderer spans 10 to 12, the result is 10 to 12, not 0 to 12.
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
