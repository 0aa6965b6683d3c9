// The content check's look at what stands on the ground: every drawn object of a scene with a
// terrain, built by the engine so that its bounds are the ones the renderer uses.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/scatter_renderer.h"
#include "platform/scene/scene_error.h"
#include "tools/content_check/content_checker.h"
#include "tools/content_check/scene_layout.h"
#include "tools/content_check/scene_lookup.h"

namespace {

using content_lookup::componentOf;
using content_lookup::pathOf;

// Words of an object's name that say it is meant to be off the ground.
constexpr std::string_view kFloatingWords[] = {"Coin",   "Ring",  "Arrow", "Pointer", "Marker", "Effect", "Board",
                                               "Sign",   "Banner", "Lamp", "Light",   "Beacon", "Sky",    "Float",
                                               "Floats"};
// Words that say it is meant to be under it.
constexpr std::string_view kSunkenWords[] = {"Water", "Pond", "Pit", "Sunken"};

// "ArrowPost2" has the words "Arrow" and "Post": a capital, a digit or a non-letter starts one.
bool hasWord(const std::string& name, const std::string_view* words, size_t count) {
    for (size_t start = 0; start < name.size();) {
        size_t end = start + 1;
        while (end < name.size() && std::islower(static_cast<unsigned char>(name[end]))) ++end;
        const std::string_view word(name.data() + start, end - start);
        for (size_t k = 0; k < count; ++k)
            if (word == words[k]) return true;
        start = end;
        while (start < name.size() && !std::isalpha(static_cast<unsigned char>(name[start]))) ++start;
    }
    return false;
}

bool isTriggerVolume(const platform::GameObject& o) {
    for (const platform::Collider* c : o.getComponents<platform::Collider>())
        if (c->isTrigger) return true;
    return false;
}

// The object or one of its ancestors says the object may float.
bool mayFloat(const platform::SceneData& data, const SceneGeometry& geometry, int index) {
    for (int k = index; k >= 0; k = data.objects[k].parent) {
        const platform::ObjectData& od = data.objects[k];
        const platform::GameObject& o = *geometry.object(k);
        if (od.tag == "coin" || od.tag == "CheckPoint") return true;
        if (hasWord(od.name, kFloatingWords, std::size(kFloatingWords))) return true;
        if (isTriggerVolume(o) || o.getComponent<platform::ParticleSystem>() || o.getComponent<platform::Rigidbody>() ||
            componentOf(od, "Checkpoint"))
            return true;
    }
    return false;
}

bool maySink(const platform::SceneData& data, const SceneGeometry& geometry, int index) {
    for (int k = index; k >= 0; k = data.objects[k].parent) {
        const platform::ObjectData& od = data.objects[k];
        if (od.tag == "Water" || od.tag == "Fail") return true;
        if (hasWord(od.name, kSunkenWords, std::size(kSunkenWords))) return true;
        if (isTriggerVolume(*geometry.object(k))) return true;
    }
    return false;
}

std::string metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(v));
    return text;
}

}  // namespace

void ContentChecker::checkGeometry(platform::AssetCache& assets, const platform::SceneData& data) {
    bool hasTerrain = false;
    for (const platform::ObjectData& o : data.objects) hasTerrain = hasTerrain || componentOf(o, "TerrainCollider");
    if (!hasTerrain) return;
    try {
        const SceneGeometry geometry(assets, data);
        const SceneLayout layout(data, geometry);
        checkRoutes(data, geometry, layout);
        checkGround(data, geometry, layout);
    } catch (const platform::SceneError& e) {
        problems_.push_back({data.file, "/", std::string("cannot build the scene to check its ground: ") + e.what()});
    }
}

void ContentChecker::checkScattered(const platform::SceneData& data, const SceneGeometry& geometry,
                                    const SceneLayout& layout, int index, const platform::ScatterRenderer& scatter) {
    const platform::GameObject& o = *geometry.object(index);
    const std::vector<const SceneGeometry::Ground*> grounds =
        layout.grounds(geometry, layout.envShownWith(index), layout.levelOf[static_cast<size_t>(index)]);
    // A model drawn below its origin is made to be set into the ground that deep.
    const float planted = scatter.model ? std::max(0.0f, -scatter.model->bounds().min().y) : 0.0f;
    for (size_t k = 0; k < scatter.instances.size(); ++k) {
        const platform::ScatterInstance& copy = scatter.instances[k];
        const platform::Vec3 at = o.transform().transformPoint(copy.position);
        float ground = 0;
        if (!SceneGeometry::heightAt(grounds, at.x, at.z, ground)) continue;
        ++checks;
        const float sunk = kMaxSunken + planted * copy.scale;
        std::string what;
        if (at.y < ground - sunk)
            what = "below the terrain: its foot is " + metres(ground - at.y) + " under the ground (at most " +
                   metres(sunk) + ")";
        else if (at.y > ground + kMaxFloating)
            what = "floating: its foot is " + metres(at.y - ground) + " over the ground (at most " +
                   metres(kMaxFloating) + ")";
        if (!what.empty())
            problems_.push_back({data.file, pathOf(data, index) + " copy " + std::to_string(k), what});
    }
}

void ContentChecker::checkGround(const platform::SceneData& data, const SceneGeometry& geometry,
                                 const SceneLayout& layout) {
    std::vector<char> drawnAbove(data.objects.size(), 0);
    std::vector<std::vector<int>> children(data.objects.size());
    for (size_t k = 0; k < data.objects.size(); ++k)
        if (data.objects[k].parent >= 0) children[data.objects[k].parent].push_back(static_cast<int>(k));

    // The topmost drawn objects over a terrain (a prop with its parts).
    struct Prop {
        int index;
        int env, level;
        platform::Bounds bounds;
        bool grounded;  // stands on the ground, or on something that does
        float above;    // how far its lowest point is over the ground
    };
    std::vector<Prop> props;
    for (size_t k = 0; k < data.objects.size(); ++k) {
        const int index = static_cast<int>(k);
        const int parent = data.objects[k].parent;
        platform::Bounds own;
        const bool drawn = geometry.drawnBounds(index, own);
        const bool top = drawn && (parent < 0 || !drawnAbove[parent]);
        drawnAbove[k] = drawn || (parent >= 0 && drawnAbove[parent]);
        if (!top) continue;
        ++objects;
        if (const auto* scatter = geometry.object(index)->getComponent<platform::ScatterRenderer>()) {
            // Its bounds span a whole zone: each copy stands on the ground under it instead.
            checkScattered(data, geometry, layout, index, *scatter);
            continue;
        }

        platform::Bounds b = own;
        std::vector<int> below = children[k];
        while (!below.empty()) {
            const int c = below.back();
            below.pop_back();
            platform::Bounds part;
            if (geometry.drawnBounds(c, part)) b.encapsulate(part);
            below.insert(below.end(), children[c].begin(), children[c].end());
        }

        const int env = layout.envShownWith(index);
        const std::vector<const SceneGeometry::Ground*> grounds = layout.grounds(geometry, env, layout.levelOf[k]);
        // The ground under the footprint's centre and corners.
        const platform::Vec3 lo = b.min(), hi = b.max(), mid = b.center;
        const float xs[] = {mid.x, lo.x, lo.x, hi.x, hi.x}, zs[] = {mid.z, lo.z, hi.z, lo.z, hi.z};
        float lowest = 0, highest = 0;
        bool any = false;
        for (size_t p = 0; p < std::size(xs); ++p) {
            float h = 0;
            if (!SceneGeometry::heightAt(grounds, xs[p], zs[p], h)) continue;
            if (!any) lowest = highest = h, any = true;
            lowest = std::min(lowest, h), highest = std::max(highest, h);
        }
        if (!any) continue;  // off every terrain: nothing to stand on
        ++checks;
        // A model drawn below its origin is made to be set into the ground that deep.
        float planted = 0;
        if (const auto* model = geometry.object(index)->getComponent<platform::ModelRenderer>(); model && model->model)
            planted = std::max(0.0f, -model->model->bounds().min().y * geometry.object(index)->transform().lossyScale().y);
        if (lo.y < lowest - kMaxSunken - planted && !maySink(data, geometry, index))
            problems_.push_back({data.file, pathOf(data, index),
                                 "below the terrain: its lowest point is " + metres(lowest - lo.y) +
                                     " under the ground (at most " + metres(kMaxSunken + planted) + ")"});
        const bool grounded = lo.y <= highest + kMaxFloating || mayFloat(data, geometry, index);
        props.push_back({index, env, layout.levelOf[k], b, grounded, lo.y - highest});
    }

    // What rests on or hangs from a grounded prop (their bounds touch) is grounded too.
    const platform::Vec3 touch{kTouching, kTouching, kTouching};
    for (bool changed = true; changed;) {
        changed = false;
        for (Prop& p : props) {
            if (p.grounded) continue;
            const platform::Bounds grown{p.bounds.center, p.bounds.extents + touch};
            for (const Prop& q : props)
                if (q.grounded && layout.shownWith(q.index, p.env, p.level) && grown.intersects(q.bounds)) {
                    p.grounded = changed = true;
                    break;
                }
        }
    }
    for (const Prop& p : props)
        if (!p.grounded)
            problems_.push_back({data.file, pathOf(data, p.index),
                                 "floating: its lowest point is " + metres(p.above) + " above the ground (at most " +
                                     metres(kMaxFloating) + ")"});
}
