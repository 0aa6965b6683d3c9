/*
 * Turns the particle list of the ParticleSystem on the same object into one world-space mesh and
 * hands it over as a single RenderItem. collect() orders the particles, writes four vertices and
 * six indices for each, loads them into mesh_ and describes the draw. mesh_ and order_ are mutable
 * because the const collect() rewrites them on each drawing call, so an item's mesh pointer shows
 * whatever the latest call built.
 */
#include "platform/render/particle_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"

namespace platform {

ParticleRenderer::~ParticleRenderer() = default;

Bounds ParticleRenderer::bounds() const {
    const ParticleSystem* ps = getComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return Renderer::bounds();
    const auto& list = ps->particles();
    // Starting from the first particle's position, with no extent, keeps the world origin out of
    // the box.
    Bounds b{list.front().position, Vec3::zero()};
    for (const Particle& p : list) {
        const float h = p.size * 0.5f;
        b.encapsulate(Bounds{p.position, {h, h, h}});
    }
    return b;
}

void ParticleRenderer::collect(const RenderView& view, std::vector<RenderItem>& out) const {
    if (view.shadowPass) return;
    const ParticleSystem* ps = getComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return;
    const auto& list = ps->particles();
    // Indices are sorted instead of particles, so the system's own list keeps its order.
    order_.resize(list.size());
    for (uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    if (blend == ParticleBlend::Alpha) {
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            // Depth is measured along the view direction, farthest first: depths 2, 9 and 5 give
            // the order 1, 2, 0.
            return Vec3::dot(list[a].position - view.position, view.forward) >
                   Vec3::dot(list[b].position - view.position, view.forward);
        });
    }
    MeshData m;
    std::vector<Color> colors;
    m.positions.reserve(list.size() * 4);
    m.normals.reserve(list.size() * 4);
    m.uvs.reserve(list.size() * 4);
    colors.reserve(list.size() * 4);
    m.indices.reserve(list.size() * 6);
    const Vec3 normal = -view.forward;
    for (uint32_t k : order_) {
        const Particle& p = list[k];
        const float h = p.size * 0.5f;
        const Vec3 r = view.right * h, u = view.up * h;
        Color c = p.color;
        // With lifetime 5 and fadeOut 0.3 the fade takes the last 1.5 s, so at age 4.25 alpha is
        // multiplied by 0.75 / 1.5 = 0.5. The two tests avoid dividing by zero.
        if (fadeOut > 0 && p.lifetime > 0) c.a *= std::clamp((p.lifetime - p.age) / (fadeOut * p.lifetime), 0.0f, 1.0f);
        // Read before the corners go in: the second particle has base 4 and indices 4 5 6, 4 6 7.
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        // Corners clockwise as the camera sees them: bottom-left, top-left, top-right, bottom-right.
        m.positions.insert(m.positions.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i = 0; i < 4; ++i) m.normals.push_back(normal), colors.push_back(c);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!mesh_) {
        mesh_ = std::make_unique<Mesh>();
        mesh_->name = "Particles";
        mesh_->dynamic = true;
    }
    mesh_->setData(std::move(m), std::move(colors));
    RenderItem item;
    item.mesh = mesh_.get();
    // The vertices are already in world space; the object's own matrix would move them a second
    // time.
    item.world = Mat4::identity();
    item.bounds = bounds();
    item.material = materialToDraw(0);
    item.renderer = this;
    item.castShadows = false;
    item.receiveShadows = false;
    item.effect = true;
    item.effectBlend = blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
    out.push_back(item);
}

void ParticleRenderer::describe(TypeBuilder<ParticleRenderer>& t) {
    t.field("blend", &ParticleRenderer::blend)
        .field("fadeOut", &ParticleRenderer::fadeOut);
}

}  // namespace platform
