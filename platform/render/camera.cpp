/*
 * Turns a camera's settings into matrices, pixel rectangles and viewport points, and picks a
 * world's main camera. The matrices are computed afresh on each call, so nothing has to be
 * invalidated when a field or the transform changes. Enabling and disabling keep the camera in the
 * world's RenderRegistry, the list that main() searches.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/render_registry.h"

namespace platform {

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    // The clip planes are forced apart, since a perspective matrix divides by their distance: near
    // 0.3 with far 0.1 gives far 0.3003.
    const float n = std::max(1e-3f, nearClip);
    const float f = std::max(n * 1.001f, farClip);
    return Mat4::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), std::max(1e-4f, aspectRatio), n, f);
}

void Camera::pixelRect(int screenWidth, int screenHeight, int& x, int& y, int& width, int& height) const {
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    // Both edges are rounded and the size is their difference, so neighbouring rects share an
    // edge: the halves of a 101-pixel screen get 51 and 50 pixels, with no gap.
    x = static_cast<int>(std::lround(x0 * screenWidth));
    y = static_cast<int>(std::lround(y0 * screenHeight));
    width = static_cast<int>(std::lround(x1 * screenWidth)) - x;
    height = static_cast<int>(std::lround(y1 * screenHeight)) - y;
}

float Camera::aspect(int screenWidth, int screenHeight) const {
    int x, y, w, h;
    pixelRect(screenWidth, screenHeight, x, y, w, h);
    return h > 0 && w > 0 ? static_cast<float>(w) / h : 1.0f;
}

Vec3 Camera::worldToViewportPoint(Vec3 world, float aspectRatio) const {
    const Vec3 view = viewMatrix().transformPoint(world);
    const Mat4 proj = projectionMatrix(aspectRatio);
    const Vec4 clip = proj * Vec4{view.x, view.y, view.z, 1};
    // A point in the camera's own plane has no projection, so it gets the viewport's centre.
    if (std::fabs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

Camera* Camera::main(const World& world) {
    std::vector<Camera*> cams = RenderRegistry::of(world).cameras.live();
    for (Camera* c : cams)
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    Camera* best = nullptr;
    // The strict comparison lets the first in the list win among equal depths.
    for (Camera* c : cams)
        if (c->isActiveAndEnabled() && !c->targetTexture.get() && (!best || c->depth < best->depth)) best = c;
    return best;
}

void Camera::onEnable() { RenderRegistry::of(world()).cameras.add(this); }
void Camera::onDisable() { RenderRegistry::of(world()).cameras.remove(this); }

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("cullingMask", &Camera::cullingMask);
}

}  // namespace platform
