#pragma once
// Procedural meshes, centred on the origin, in metres. Every generator returns flat-shaded faces
// where edges are sharp and smooth normals on curved surfaces, with UVs in 0..1.

#include <optional>
#include <string_view>

#include "platform/core/mesh_data.h"

namespace platform::mesh {

// A box of the given full size.
MeshData box(Vec3 size);
// A cylinder along +Y with closed caps.
MeshData cylinder(float radius, float height, int segments = 24);
// A UV sphere: `segments` around, `rings` from pole to pole.
MeshData sphere(float radius, int segments = 24, int rings = 16);
// A cone along +Y: the apex at +height/2, the closed base at -height/2.
MeshData cone(float radius, float height, int segments = 24);
// A flat rectangle in the XZ plane facing +Y (single-sided).
MeshData plane(float width, float depth);
// A wheel: a cylinder whose axle is the X axis (vehicles drive along +Z), `width` across.
MeshData wheel(float radius, float width, int segments = 24);
// A box of the given full size whose edges and corners are rounded with `radius`
// (clamped to half the smallest side).
MeshData roundedBox(Vec3 size, float radius, int cornerSegments = 4);

// A primitive by name ("box", "sphere", "cylinder", "cone", "plane", "wheel", "roundedBox")
// filling a box of `size`: curved primitives are stretched to it, a plane spans size.x by
// size.z, a wheel's axle runs along X. Empty for an unknown name or a size that is not
// positive.
std::optional<MeshData> primitive(std::string_view name, Vec3 size);
bool isPrimitiveName(std::string_view name);

}  // namespace platform::mesh
