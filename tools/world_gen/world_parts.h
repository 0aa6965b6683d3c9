#pragma once
// The building blocks of the world's objects: models and primitive props standing on the
// generated ground, placed in a landmark's own frame.

#include <string>

#include "tools/expander/json_parts.h"
#include "tools/world_gen/world_description.h"
#include "tools/world_gen/world_terrain.h"

namespace world_gen {

using content_json::Json;

constexpr double kPi = 3.14159265358979323846;

// A ModelRenderer of content/models/<file>.json.
Json modelRenderer(const std::string& file);
Json boxCollider(Json size, Json center, bool trigger = false);
Json capsuleCollider(double radius, double height, Json center);

// A frame on the ground: `yaw` degrees (0 = +Z, 90 = +X) about (x, z).
struct Frame {
    const WorldTerrain& ground;
    double x = 0, z = 0, yaw = 0;
    // The world place `right` metres to the right and `ahead` metres ahead of the origin.
    P2 at(double right, double ahead) const;
    // An object standing on the ground there, turned `turn` degrees from the frame.
    Json stand(const std::string& name, double right, double ahead, double turn, double lift = 0) const;
    // The same at the height of the frame's origin (a flat site).
    Json level(const std::string& name, double right, double ahead, double turn, double lift = 0) const;
};

// A model object standing at (right, ahead) in `f`.
Json modelAt(const Frame& f, const std::string& name, const std::string& model, double right, double ahead, double turn);
// A primitive prop (MeshFilter + MeshRenderer with content/materials/<material>.json), its base on
// the ground: the mesh's centre rides half its height up.
Json propAt(const Frame& f, const std::string& name, const char* primitive, double sx, double sy, double sz,
            const std::string& material, double right, double ahead, double turn, bool solid = true);

// The landmarks' objects, one group per landmark.
Json buildLandmark(const Landmark& l, const WorldTerrain& ground);

}  // namespace world_gen
