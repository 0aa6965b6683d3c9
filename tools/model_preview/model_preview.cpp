/*
 * Loads a list of models, stands them in a row in a temporary world, points a camera at the row
 * and saves one rendered frame as a PNG. Loading comes first and records each model's bounds; the
 * spacing, ground size, shadow range and camera distance are all worked out from those boxes. The
 * GL context and device are made next, then the world and the render system built on it. A failed
 * step ends the call with false and a text in the caller's error string.
 */
#include "tools/model_preview/model_preview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/scene/content_files.h"
#include "platform/system/png_file.h"

using namespace platform;

namespace {
// Added between the boxes' widths along the row, not between their centres.
constexpr float kGap = 2.0f;  // metres between neighbouring models
}  // namespace

bool ModelPreview::render(ContentFiles& files, const std::vector<std::string>& models, const Options& options,
                          const std::string& outFile, std::string& error) {
    // The initialiser of a function-local static runs once, so later calls skip the registration.
    static const bool registered = [] {
        registerCoreTypes(registry());
        registerRenderTypes(registry());
        return true;
    }();
    (void)registered;

    // Cleared first so bounds() describes this call alone. If a load throws part way, the boxes of
    // the models before it stay.
    bounds_.clear();
    std::vector<Model*> loaded;
    try {
        for (const std::string& path : models) {
            loaded.push_back(loadModel(files, path));
            bounds_.push_back(loaded.back()->bounds());
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (loaded.empty()) {
        error = "no model to preview";
        return false;
    }

    auto context = OffscreenContext::create(&error);
    if (!context) return false;
    auto device = GlesDevice::create(&error);
    if (!device) return false;

    // One model asks for 360 and gets 640, three get 1080, seven ask for 2520 and get 2400. For
    // the height, 1080 wide gives 486, while 640 wide would give 288 and is raised to 480.
    const int width = options.width > 0 ? options.width
                                        : std::clamp(360 * static_cast<int>(loaded.size()), 640, 2400);
    const int height = options.height > 0 ? options.height : std::max(480, width * 9 / 20);
    auto world = std::make_unique<World>();
    {
        // The inner scope makes an early return destroy the render system before the world it
        // refers to, and both before the GL context.
        auto render = std::make_unique<RenderSystem>(*world, std::move(device), width, height);
        render->setQualityLevel(3);

        auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
        if (!settings->applySkyPreset(options.sky)) {
            error = "unknown sky preset '" + options.sky + "'";
            return false;
        }

        // The row runs along the camera's right, so every model is seen from the same three-quarter
        // angle and none hides another; the first model on the left.
        const float yaw = options.yaw * kPi / 180, pitch = options.pitch * kPi / 180;
        // From in front and to the model's right (+Z is a model's front; looking back at it, +X is
        // on the left of the screen).
        const Vec3 dir{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        // Perpendicular to dir on the ground: at yaw 0 the camera is towards +Z and this is (-1,
        // 0, 0).
        const Vec3 across{-std::cos(yaw), 0, std::sin(yaw)};  // screen right on the ground
        float along = 0, top = 0;
        std::vector<float> centres;
        for (size_t k = 0; k < loaded.size(); ++k) {
            const Vec3 size = bounds_[k].size();
            // The box's width as measured along the row. At yaw 35 a box 2 wide and 4 deep takes 2
            // * 0.82 + 4 * 0.57, about 3.9. The floor of half a metre keeps a slot for very thin
            // models.
            const float w = std::max(std::abs(size.x * across.x) + std::abs(size.z * across.z), 0.5f);
            if (k > 0) along += kGap;
            centres.push_back(along + w * 0.5f);
            along += w;
            top = std::max(top, bounds_[k].max().y);
        }
        // Starts as an upright line at the origin from the ground to the tallest top, then grows
        // to hold each placed box.
        Bounds row{{0, top * 0.5f, 0}, {0, top * 0.5f, 0}};
        std::vector<Bounds> placed;
        for (size_t k = 0; k < loaded.size(); ++k) {
            GameObject* o = world->createObject(models[k]);
            // Centres were measured from the row's left end, so half its length is taken off.
            // Widths 2 and 3 give centres 1 and 5.5 in a length of 7, hence slots at -2.5 and 2.
            const Vec3 slot = across * (centres[k] - along * 0.5f);
            // The bounds' centre over the slot, so lopsided models do not crowd a neighbour.
            const Vec3 at{slot.x - bounds_[k].center.x, 0, slot.z - bounds_[k].center.z};
            o->transform().setPosition(at);
            o->addComponent<ModelRenderer>()->model = loaded[k];
            placed.push_back(Bounds{bounds_[k].center + at, bounds_[k].extents});
            row.encapsulate(placed.back());
        }
        // The minimum of 4 keeps the ground, shadow range and far clip from shrinking with a tiny
        // model.
        const float extent = std::max({row.size().x, row.size().z, top, 4.0f});

        GameObject* ground = world->createObject("Ground");
        auto* filter = ground->addComponent<MeshFilter>();
        filter->primitive = "plane";
        filter->size = {extent * 6, 1, extent * 6};
        ground->addComponent<MeshRenderer>()->material()->color = {0.55f, 0.55f, 0.55f, 1};

        auto* sun = world->createObject("Sun")->addComponent<Light>();
        sun->transform().setEulerAngles({50, 150, 0});
        settings->shadowDistance = extent * 4;

        GameObject* camObject = world->createObject("Camera");
        auto* cam = camObject->addComponent<Camera>();
        cam->fieldOfView = 30;
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const float tanV = std::tan(cam->fieldOfView * 0.5f * kPi / 180), tanH = tanV * aspect;
        // dir points from the row to the camera. The sign of right does not matter, as the fit
        // below takes absolute values.
        const Vec3 right = Vec3::cross(Vec3::up(), dir).normalized();
        const Vec3 up = Vec3::cross(dir, right);
        // The nearest camera that keeps every corner of every model's box in view.
        float distance = 1;
        // c / 8 picks the model and the low three bits pick the corner: c = 13 is model 1 at +x,
        // -y, +z.
        for (int c = 0; c < 8 * static_cast<int>(placed.size()); ++c) {
            const Bounds& b = placed[c / 8];
            const Vec3 e = b.extents;
            const Vec3 p = b.center - row.center + Vec3{c & 1 ? e.x : -e.x, c & 2 ? e.y : -e.y, c & 4 ? e.z : -e.z};
            const float near = Vec3::dot(p, dir);
            // A corner lying `near` towards the camera is seen at depth distance - near, so its
            // sideways offset must fit in that depth times the tangent. An offset of 3 with
            // tangent 0.6 and near 1 needs 3 / 0.6 + 1 = 6.
            distance = std::max({distance, std::abs(Vec3::dot(p, right)) / tanH + near,
                                 std::abs(Vec3::dot(p, up)) / tanV + near});
        }
        // Leaves a margin round the fitted corners.
        distance *= 1.08f;
        camObject->transform().setPosition(row.center + dir * distance);
        camObject->transform().lookAt(row.center);
        cam->nearClip = std::max(0.1f, distance * 0.02f);
        cam->farClip = distance * 8 + extent * 6;

        world->runFrame(1.0 / 60);
        RgbaImage image;
        image.width = width;
        image.height = height;
        image.pixels = render->readPixels();
        // The pixels are already copied into the image. The render system goes first because it
        // was built on a reference to the world.
        render.reset();
        world.reset();
        if (!savePng(outFile, image, &error)) return false;
    }
    return true;
}
