// The content check's drive along every level: from the start marker through the checkpoints
// in chain order to the finish (the chain's FinalPoint), on the ground of the terrains shown
// with the level, sampled every kSampleStep metres along the straight line between points.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "tools/content_check/content_checker.h"
#include "tools/content_check/scene_layout.h"
#include "tools/content_check/scene_lookup.h"

namespace {

using content_lookup::pathOf;
using platform::Vec3;

// Compares addresses, so it finds only objects built for this geometry. `count` must not exceed
// the number of built objects, as each index below it is looked up.
int indexOf(const SceneGeometry& geometry, size_t count, const platform::GameObject* o) {
    for (size_t k = 0; k < count; ++k)
        if (geometry.object(static_cast<int>(k)) == o) return static_cast<int>(k);
    return -1;
}

std::string at(float x, float z) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(x), static_cast<double>(z));
    return text;
}

// The unit is passed in because slopes use this too: 0.8 with "m" gives "0.80 m", and 14 with
// "degrees" gives "14.00 degrees".
std::string metres(float v, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(v), unit);
    return text;
}

struct Stop {
    std::string name;  // the object's path
    Vec3 position;
};

// The collider is borrowed from the built scene, so a Volume must not outlive the SceneGeometry.
// It must be set before contains() is called.
struct Volume {
    std::string name;
    std::string tag;
    const platform::Collider* collider = nullptr;

    // Inside the collider's own shape: a turned box's world bounds would reach over the road.
    bool contains(Vec3 p) const {
        // The point is moved into the box's own space, where the sides line up with the axes, and
        // compared with half the size. A box of size.x 4 with center.x 1 covers local x from -1 to
        // 3, both ends included.
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(collider)) {
            const Vec3 local = box->transform().inverseTransformPoint(p) - box->center;
            return std::fabs(local.x) <= box->size.x * 0.5f && std::fabs(local.y) <= box->size.y * 0.5f &&
                   std::fabs(local.z) <= box->size.z * 0.5f;
        }
        if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(collider)) {
            const Vec3 local = sphere->transform().inverseTransformPoint(p) - sphere->center;
            return local.x * local.x + local.y * local.y + local.z * local.z <= sphere->radius * sphere->radius;
        }
        // Other collider shapes fall back to their world box, which can reach beyond the shape
        // itself.
        return collider->bounds().contains(p);
    }
};

}  // namespace

void ContentChecker::checkRoutes(const platform::SceneData& data, const SceneGeometry& geometry,
                                 const SceneLayout& layout) {
    // The world's and the levels' water and fail volumes.
    std::vector<std::pair<int, Volume>> volumes;
    // Volumes are gathered once for all levels, with their object's index kept so that each level
    // can pick out those shown with it. An object with several colliders gives one volume for
    // each.
    for (size_t k = 0; k < data.objects.size(); ++k) {
        const std::string& tag = data.objects[k].tag;
        if (tag != "Water" && tag != "Fail") continue;
        for (platform::Collider* c : geometry.object(static_cast<int>(k))->getComponents<platform::Collider>())
            volumes.push_back({static_cast<int>(k), {pathOf(data, static_cast<int>(k)), tag, c}});
    }

    for (size_t i = 0; i < layout.levels.size(); ++i) {
        const int g = layout.levels[i];
        if (g < 0) continue;  // reported with the level controller
        ++levels;
        const std::string level = "level " + std::to_string(i + 1);
        auto problem = [&](const std::string& message) { problems_.push_back({data.file, level, message}); };
        const platform::GameObject* group = geometry.object(g);
        const auto* props = group->getComponent<LevelProperties>();
        if (!props || !props->playerposition) continue;  // reported with the level controller

        // Stops are kept in driving order: start marker, checkpoints, finish. Two checkpoints make
        // four stops and so three legs.
        std::vector<Stop> stops;
        const platform::GameObject* start = props->playerposition.get();
        stops.push_back({pathOf(data, indexOf(geometry, data.objects.size(), start)), start->transform().position()});
        const CheckpointController* chain = nullptr;
        int chainObject = -1;
        // The `!chain` in the condition ends the scan at the first chain in data order. levelOf
        // keeps it to objects that belong to this level.
        for (size_t c = static_cast<size_t>(g); c < data.objects.size() && !chain; ++c)
            if (layout.levelOf[c] == static_cast<int>(i))
                if ((chain = geometry.object(static_cast<int>(c))->getComponent<CheckpointController>()))
                    chainObject = static_cast<int>(c);
        if (!chain) {
            problem("no CheckpointController in '" + pathOf(data, g) + "': the level has no route to its finish");
            continue;
        }
        for (const auto& cp : chain->CheckpointsList) {
            // A missing entry is left out of the route, so the leg then runs straight from the
            // stop before it to the one after.
            if (!cp) continue;  // reported with the level controller
            const platform::GameObject& o = cp->gameObject();
            stops.push_back({pathOf(data, indexOf(geometry, data.objects.size(), &o)), o.transform().position()});
        }
        if (!chain->FinalPoint) {
            problem("the CheckpointController of '" + pathOf(data, chainObject) +
                    "' has no FinalPoint: the finish is not on the chain");
            continue;
        }
        const platform::GameObject* finish = chain->FinalPoint.get();
        stops.push_back({pathOf(data, indexOf(geometry, data.objects.size(), finish)), finish->transform().position()});

        const int env = layout.levelEnv.empty() ? -1 : layout.levelEnv[i];
        // With no environments listed, env is 0 here but envOf stays -1 for every object, so only
        // the level itself limits which terrains count.
        const std::vector<const SceneGeometry::Ground*> grounds = layout.grounds(geometry, env, static_cast<int>(i));
        if (grounds.empty()) {
            problem("no terrain is shown with the level");
            continue;
        }
        std::vector<const Volume*> hazards;
        for (const auto& [object, volume] : volumes)
            if (layout.shownWith(object, env, static_cast<int>(i))) hazards.push_back(&volume);

        // Each `break` below ends this leg alone: a leg reports at most one problem, and the
        // following legs are still driven.
        for (size_t leg = 1; leg < stops.size(); ++leg) {
            ++checks;
            const Vec3 a = stops[leg - 1].position, b = stops[leg].position;
            const std::string name =
                "leg " + std::to_string(leg) + " (" + stops[leg - 1].name + " -> " + stops[leg].name + ")";
            // Only x and z count. The stops' own heights are ignored, as a marker may hang above
            // the road; the height comes from the terrain at each sample.
            const float dx = b.x - a.x, dz = b.z - a.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            // Rounding up keeps samples no more than kSampleStep apart: a 5 m leg gets n = 3 and
            // steps of about 1.67 m. The minimum of 1 keeps the division by n valid when both
            // stops share a spot.
            const int n = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
            const float step = length / static_cast<float>(n);
            // The slope baseline counted in samples: 6 m over 2 m gives 3.
            const int window = std::max(1, static_cast<int>(std::lround(kSlopeBaseline / kSampleStep)));
            std::vector<float> heights;
            for (int s = 0; s <= n; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(n);
                const float x = a.x + dx * t, z = a.z + dz * t;
                float h = 0;
                if (!SceneGeometry::heightAt(grounds, x, z, h)) {
                    problem(name + ": leaves the terrain at " + at(x, z));
                    break;
                }
                // The probe sits kVolumeProbe above the ground, so a volume that ends lower than
                // that over the road is not hit.
                const Vec3 wheel{x, h + kVolumeProbe, z};
                const Volume* hit = nullptr;
                for (const Volume* v : hazards)
                    if (v->contains(wheel)) hit = v;
                if (hit) {
                    problem(name + ": runs through the \"" + hit->tag + "\" volume '" + hit->name + "' at " + at(x, z));
                    break;
                }
                // Every earlier exit leaves the loop, so heights[s] is always the height of sample
                // s; the look-backs below depend on that.
                heights.push_back(h);
                if (s == 0) continue;
                const float rise = h - heights[s - 1];
                if (std::fabs(rise) > kMaxStep) {
                    problem(name + ": a step of " + metres(std::fabs(rise), "m") + " at " + at(x, z) +
                            " (a gap or a wall; at most " + metres(kMaxStep, "m") + " between samples)");
                    break;
                }
                if (step <= 0) continue;  // two points on the same spot
                // Near the start there are fewer samples to look back over, so the baseline is
                // shorter. At 2 m steps a rise of 1.5 m over three samples is a grade of 0.25,
                // about 14.04 degrees, and fails. At the first step a rise of 0.6 m passes the
                // step limit, yet over 2 m it is about 16.7 degrees and fails too.
                const int back = std::min(s, window);
                const float grade = std::fabs(h - heights[s - back]) / (step * static_cast<float>(back));
                const float degrees = std::atan(grade) * 57.29578f;
                if (degrees > kMaxSlopeDegrees) {
                    problem(name + ": a slope of " + metres(degrees, "degrees") + " at " + at(x, z) + " (at most " +
                            metres(kMaxSlopeDegrees, "degrees") + ")");
                    break;
                }
            }
        }
    }
}
