/*
 * Builds a small world, draws it through a RenderSystem and lets a test look at the result. A
 * fixture's SetUp makes a device and hands it to start(); the test then fills the world with
 * camera(), box() and material() and runs frames. On the null device it inspects the recorded
 * passes, draws and copies, while on OpenGL ES it reads pixels back. Those pixels are cached:
 * draw() empties the cache and the next pixel() fills it, so a test that presents or adds sprites
 * after reading must fetch them again.
 */
#pragma once
// Shared by the render system tests: a world with a render system on the null device or on an
// offscreen GL context, and small scene builders (cameras, boxes, materials, pixels).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/null_device.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"
#include "platform/core/terrain_data.h"
#include "render_test_support.h"
#include "tests/support/must_run.h"

namespace rendertest {

using platform::Camera;
using platform::CameraClearFlags;
using platform::Color;
using platform::Material;
using platform::MeshFilter;
using platform::MeshRenderer;
using platform::RenderSystem;

// Channels from 0 to 255, kept as int so that they print as numbers and not as characters.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& s, const Rgba& c) {
    return s << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Compares each channel by itself and ignores alpha. The expected colour is rounded to whole
// steps: 0.5 becomes 128, so with the default tolerance 122 to 134 passes.
inline ::testing::AssertionResult closeTo(Rgba actual, Color expected, int tolerance = 6) {
    const int e[3] = {static_cast<int>(expected.r * 255 + 0.5f), static_cast<int>(expected.g * 255 + 0.5f),
                      static_cast<int>(expected.b * 255 + 0.5f)};
    if (std::abs(actual.r - e[0]) <= tolerance && std::abs(actual.g - e[1]) <= tolerance &&
        std::abs(actual.b - e[2]) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not close to rgb(" << e[0] << ", " << e[1] << ", " << e[2] << ")";
}

// A ground layer of a generator's texture, at the default tiling.
inline platform::TerrainLayer layer(const char* generator) {
    platform::TerrainLayer l;
    l.texture = platform::findTexture(generator);
    return l;
}

// Tests hold pixel positions and scaled sizes worked out from 64 x 48, so changing either number
// means going through those too.
inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;

inline platform::SpriteStyle spriteStyle(platform::SpriteKind kind, Color color, std::string texture = {}, int page = -1) {
    platform::SpriteStyle s;
    s.kind = kind;
    s.color = color;
    s.texture = std::move(texture);
    s.atlasPage = page;
    return s;
}

// Frames at 60 per second.
class RenderSystemTest : public RenderTest {
protected:
    RenderSystemTest() { frameTime = kFrame; }
    // The base class tears down while the render system still exists. The explicit reset then
    // makes the system go before the materials, which as a later member would otherwise be
    // destroyed first.
    void TearDown() override {
        RenderTest::TearDown();
        system.reset();
    }

    // May be called again to change devices: the new system is complete before the assignment
    // destroys the old one.
    void start(std::unique_ptr<platform::RenderDevice> device) {
        system = std::make_unique<RenderSystem>(*world, std::move(device), kWidth, kHeight);
    }

    // The fixture owns the material. The pointer stays valid as the vector grows, because the
    // vector holds unique_ptrs.
    Material* material(Color color, bool lit = false, bool transparent = false) {
        auto m = std::make_unique<Material>();
        m->color = color;
        m->lit = lit;
        m->transparent = transparent;
        materials.push_back(std::move(m));
        return materials.back().get();
    }

    Camera* camera(Vec3 position, Vec3 euler = {0, 0, 0}, float depth = 0, const char* name = "Camera") {
        GameObject* o = world->createObject(name);
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        auto* c = o->addComponent<Camera>();
        c->depth = depth;
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::black();
        return c;
    }

    // The position is the centre and the size the full edge lengths, so the near face is at z -
    // size.z / 2. A null material leaves the renderer's own setting alone.
    MeshRenderer* box(Vec3 position, Material* m, Vec3 size = {1, 1, 1}, const char* name = "Box") {
        GameObject* o = world->createObject(name);
        o->transform().setPosition(position);
        auto* f = o->addComponent<MeshFilter>();
        f->primitive = "box";
        f->size = size;
        auto* r = o->addComponent<MeshRenderer>();
        if (m) r->setSharedMaterial(m);
        return r;
    }

    std::unique_ptr<RenderSystem> system;
    std::vector<std::unique_ptr<Material>> materials;
};

class NullRenderTest : public RenderSystemTest {
protected:
    void SetUp() override {
        RenderSystemTest::SetUp();
        auto d = std::make_unique<platform::NullDevice>();
        // Taken before the move, as the system owns the device from then on. The pointer is good
        // until that system is replaced or torn down.
        device = d.get();
        start(std::move(d));
    }
    // The mesh draws (not the sky) that `camera` made in the last frame.
    std::vector<const platform::NullDevice::DrawRecord*> meshDraws(const Camera* camera) const {
        std::vector<const platform::NullDevice::DrawRecord*> out;
        for (const auto* d : device->drawsFor(camera))
            if (d->shader != platform::ShaderKind::Sky) out.push_back(d);
        return out;
    }
    // Adds up instances and not draws, so a single draw of four instances counts as 4.
    int instancesOf(const Camera* camera, const platform::Renderer* renderer) const {
        int n = 0;
        for (const auto* d : meshDraws(camera))
            if (d->renderer == renderer) n += static_cast<int>(d->instanceCount);
        return n;
    }

    platform::NullDevice* device = nullptr;
};

// One offscreen context for the whole test program.
inline platform::OffscreenContext* sharedGlContext(std::string* whyNot) {
    // Both statics are set up on the first call, so a failure is remembered as well: later calls
    // return null with the same reason and do not try again.
    static std::string reason;
    static std::unique_ptr<platform::OffscreenContext> context = platform::OffscreenContext::create(&reason);
    if (whyNot) *whyNot = reason;
    return context.get();
}

class GlRenderTest : public RenderSystemTest {
protected:
    void SetUp() override {
        RenderSystemTest::SetUp();
        std::string why;
        if (!sharedGlContext(&why)) CC_SKIP_UNLESS_CI("no OpenGL ES 3 context: " + why);
        // The device is new for each test, but the context under it is shared, and it has to exist
        // before the device is made.
        auto d = platform::GlesDevice::create(&why);
        if (!d) CC_SKIP_UNLESS_CI("no OpenGL ES 3 device: " + why);
        start(std::move(d));
    }

    Rgba pixel(int x, int y) {
        if (pixels.empty()) pixels = system->readPixels();
        // Four bytes a pixel, rows from the top: (4, 20) starts at (20 x 64 + 4) x 4 = 5136. x and
        // y must lie within the picture.
        const size_t k = (static_cast<size_t>(y) * system->width() + x) * 4;
        return {pixels[k], pixels[k + 1], pixels[k + 2], pixels[k + 3]};
    }
    void draw() {
        frame();
        pixels.clear();
    }

    std::vector<uint8_t> pixels;
};

}  // namespace rendertest
