#pragma once
// Camera: draws what its object sees. It looks along its object's +Z with a vertical
// `fieldOfView` in degrees, from `nearClip` to `farClip` metres. Cameras draw in order of
// `depth`, lower first (ties: the one enabled first), each into its `rect` of the screen (or of
// its `targetTexture`), given as (x, y, width, height) in 0..1 from the bottom-left corner.
// `clearFlags` says what it clears its rect to first; `cullingMask` has a bit per object layer
// (bit n draws layer n). A camera with a `targetTexture` draws into that texture instead of the
// screen (the minimap).

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/mat4.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec4.h"
#include "platform/render/render_texture.h"

namespace platform {

CC_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Vec4 rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Ref<RenderTexture> targetTexture;
    int cullingMask = -1;  // every layer

    // The world-to-view matrix (the inverse of the object's pose, scale left out).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Width over height of its rect on a screen (or its target texture) of that size.
    float aspect(int screenWidth, int screenHeight) const;
    // Its rect in pixels of a screen (or its target) of that size: x, y from the bottom-left.
    void pixelRect(int screenWidth, int screenHeight, int& x, int& y, int& width, int& height) const;
    // A world point in its viewport: x and y in 0..1 from the bottom-left, z the distance in
    // metres in front of the camera (negative behind it).
    Vec3 worldToViewportPoint(Vec3 world, float aspect) const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

    // The enabled camera tagged "MainCamera", else the enabled screen camera of lowest depth.
    static Camera* main(const World& world);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
