#pragma once
// ParticleRenderer: draws the live particles of the ParticleSystem on its object as
// camera-facing squares of the particle's size and colour, times material slot 0's colour and
// texture (a soft round dot when the material has none). Alpha blending sorts the particles
// back to front; additive blending (fire, sparks, nitrous) needs no order. Particles fade out
// over the last `fadeOut` (a fraction) of their lives. Drawn unlit and after every opaque
// object, casting no shadow; an effect, so left out of combined bounds.

#include <memory>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/render_item.h"
#include "platform/render/renderer.h"

namespace platform {

class Mesh;
class ParticleSystem;

CC_ENUM(ParticleBlend, Alpha, Additive)

class ParticleRenderer : public Renderer {
public:
    static void describe(TypeBuilder<ParticleRenderer>& t);

    ParticleBlend blend = ParticleBlend::Alpha;
    float fadeOut = 0.3f;

    bool isEffect() const override { return true; }
    Bounds bounds() const override;
    void collect(const RenderView& view, std::vector<RenderItem>& out) const override;
    ~ParticleRenderer() override;

private:
    mutable std::unique_ptr<Mesh> mesh_;
    mutable std::vector<uint32_t> order_;
};

}  // namespace platform
