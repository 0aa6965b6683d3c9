// Geometry the physics builds on: procedural meshes (outward winding, normals, volume, size),
// terrain grids (heights on the physics' triangles, noise, refused grids) and terrain assets.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/procedural_mesh.h"
#include "platform/core/terrain_data.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

namespace physicstest {
namespace {

using platform::MeshData;
using platform::Vec3;
namespace mesh = platform::mesh;

// Volume enclosed by a closed mesh; positive when every face points outwards.
float signedVolume(const MeshData& m) {
    // Summed in double, because many small terms are added and the box is allowed a relative error
    // of only 1e-5.
    double v = 0;
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        const Vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]], c = m.positions[m.indices[k + 2]];
        // The signed volume of the tetrahedron between the origin and this triangle. Triangles
        // wound the other way count negative, so for a closed mesh the parts outside the solid
        // cancel out.
        v += dot(a, cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct MeshCase {
    const char* name;
    Vec3 size;
    float volume;     // of the exact solid
    float tolerance;  // relative, for the faceted mesh
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveTest : public testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveTest, FacesPointOutwardsNormalsAgreeAndTheSolidFillsItsSize) {
    const MeshCase& c = GetParam();
    const auto made = mesh::primitive(c.name, c.size);
    // An assertion, not an expectation: the result is dereferenced next.
    ASSERT_TRUE(made) << c.name;
    const MeshData& m = *made;
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Checked before the loops below use the indices to read positions and normals.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    // Convex solids: each face points away from the centre, and so do its vertices' normals.
    for (size_t k = 0; k < m.indices.size(); k += 3) {
        const Vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]], d = m.positions[m.indices[k + 2]];
        // The winding order decides the sign of this normal, so a triangle listed the wrong way
        // round fails the next check. That check relies on the solid being centred on the origin.
        const Vec3 face = cross(b - a, d - a).normalized();
        const Vec3 centroid = (a + b + d) / 3.0f;
        EXPECT_GT(dot(face, centroid), 0) << c.name << " triangle " << k / 3;
        // Rounded shapes share smooth normals that lean away from the flat face. The limit of 0.2
        // allows up to about 78 degrees, yet rejects a normal that points sideways or inwards.
        for (int j = 0; j < 3; ++j)
            EXPECT_GT(dot(m.normals[m.indices[k + j]], face), 0.2f) << c.name << " triangle " << k / 3;
    }
    // The tolerance is a share of the volume: 4 % of a sphere of about 4.19 allows 0.17, since
    // flat facets cannot fill a curved solid exactly.
    EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance) << c.name;
    const platform::Bounds b = m.bounds();
    EXPECT_NEAR(b.center.magnitude(), 0, 1e-4f) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i], c.size[i] / 2, 1e-3f) << c.name << " axis " << i;
}

constexpr float kPiF = 3.14159265f;

// Sizes are full widths, so radii are half of them. The 4 x 2 x 1 sphere has half axes 2, 1 and
// 0.5, whose product is 1, and so the same volume as the unit sphere. The wheel's axis is X: a
// radius of 0.6 gives 0.36, times its width of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    testing::Values(MeshCase{"box", {2, 3, 4}, 24, 1e-5f},
                    MeshCase{"sphere", {2, 2, 2}, 4 * kPiF / 3, 0.04f},
                    MeshCase{"sphere", {4, 2, 1}, 4 * kPiF / 3, 0.04f},
                    MeshCase{"cylinder", {2, 5, 2}, kPiF * 5, 0.02f},
                    MeshCase{"cone", {2, 3, 2}, kPiF * 3 / 3, 0.02f},
                    MeshCase{"wheel", {0.5f, 1.2f, 1.2f}, kPiF * 0.36f * 0.5f, 0.02f},
                    // A 2 x 2 x 2 box with 0.3 m rounded edges: the inner box, six slabs, twelve
                    // quarter cylinders and eight eighth spheres.
                    MeshCase{"roundedBox", {2, 2, 2},
                             1.4f * 1.4f * 1.4f + 0.6f * 3 * 1.96f + kPiF * 0.09f * 4.2f + 4 * kPiF * 0.027f / 3,
                             0.02f}),
    [](const testing::TestParamInfo<MeshCase>& info) {
        // The index keeps the names unique, because "sphere" appears twice.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(PrimitiveNamesTest, APlaneFacesUpAndUnknownNamesOrEmptySizesGiveNothing) {
    // A plane has no thickness, so a height of 0 is accepted here, while the box below is refused
    // for the same value.
    const auto plane = mesh::primitive("plane", {4, 0, 2});
    ASSERT_TRUE(plane);
    ASSERT_EQ(plane->triangleCount(), 2u);
    for (size_t k = 0; k < plane->indices.size(); k += 3) {
        const Vec3 a = plane->positions[plane->indices[k]], b = plane->positions[plane->indices[k + 1]],
                   c = plane->positions[plane->indices[k + 2]];
        // An upward cross product means the triangle is wound to face up.
        EXPECT_GT(cross(b - a, c - a).y, 0);
    }
    EXPECT_NEAR(plane->bounds().extents.x, 2, 1e-5f);
    EXPECT_FALSE(mesh::primitive("teapot", {1, 1, 1}));
    EXPECT_FALSE(mesh::primitive("box", {1, 0, 1}));
    EXPECT_FALSE(mesh::primitive("sphere", {1, -1, 1}));
    EXPECT_TRUE(mesh::isPrimitiveName("roundedBox"));
    EXPECT_FALSE(mesh::isPrimitiveName("teapot"));
}

TEST(TerrainDataTest, HeightsLieOnTheCellsTwoTrianglesSplitFromXPlusOneToZPlusOne) {
    platform::TerrainData t;
    // One cell, 4 m x 2 m, corners at heights 0 (0,0), 1 (1,0), 2 (0,1), 5 (1,1), scaled by 2.
    ASSERT_TRUE(t.setGrid(2, 2, {0, 1, 2, 5}));
    ASSERT_TRUE(t.setSize({4, 2}));
    ASSERT_TRUE(t.setHeightScale(2));
    struct Point {
        float x, z, h;
    };
    // Expected heights include the scale of 2. At (1, 0.5), a quarter along both sides, the first
    // triangle gives (0.25 * 1 + 0.25 * 2) * 2 = 1.5. At the centre the diagonal joins heights 1
    // and 2, so the result is 3; blending all four corners would give 4. At (3, 1.5) the second
    // triangle gives (5 - 0.25 * 3 - 0.25 * 4) * 2 = 6.5.
    for (const Point& p : {Point{0, 0, 0}, Point{4, 0, 2}, Point{0, 2, 4}, Point{4, 2, 10},
                           Point{2, 0, 1}, Point{0, 1, 2}, Point{1, 0.5f, 1.5f},  // first triangle
                           Point{2, 1, 3},                                        // on the diagonal
                           Point{3, 1.5f, 6.5f}, Point{4, 1, 6}}) {          // second triangle
        EXPECT_NEAR(t.heightAt(p.x, p.z), p.h, 1e-5f) << p.x << ", " << p.z;
    }
    EXPECT_NEAR(t.heightAt(-5, -5), 0, 1e-6f) << "clamped to the grid";
    EXPECT_EQ(t.minHeight(), 0);
    EXPECT_EQ(t.maxHeight(), 10);
    const Vec3 n = t.normalAt(1, 0.5f);  // first triangle: slopes 0.5 along X, 2 along Z
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(dot(n, Vec3{-0.5f, 1, -2}.normalized()), 1, 1e-5f);
}

TEST(TerrainDataTest, RefusesBadGridsAndKeepsTheOldOne) {
    platform::TerrainData t(3, 3, {10, 10}, 1);
    const uint64_t revision = t.revision();
    std::string why;
    // The number of heights is right for 1 x 5, so it is the shape that is refused: a single
    // column encloses no cell.
    EXPECT_FALSE(t.setGrid(1, 5, std::vector<float>(5), &why));
    EXPECT_FALSE(t.setGrid(3, 3, std::vector<float>(8), &why));
    EXPECT_NE(why.find("needs 9 heights, got 8"), std::string::npos) << why;
    // One value that is not a number is enough to refuse the whole grid.
    EXPECT_FALSE(t.setGrid(2, 2, {0, 0, NAN, 0}, &why));
    EXPECT_FALSE(t.setSize({0, 3}, &why));
    EXPECT_EQ(t.columns(), 3);
    // An unchanged revision shows that none of the refused calls touched the data. The accepted
    // change of scale then has to raise it.
    EXPECT_EQ(t.revision(), revision);
    EXPECT_TRUE(t.setHeightScale(4));
    EXPECT_GT(t.revision(), revision);
}

TEST(TerrainDataTest, NoiseIsTheSameForASeedAndStaysInZeroToOne) {
    platform::TerrainData a(65, 65, {500, 500}, 30), b(65, 65, {500, 500}, 30), c(65, 65, {500, 500}, 30);
    a.generateNoise({42, 4, 0.01f, 0.5f});
    b.generateNoise({42, 4, 0.01f, 0.5f});
    c.generateNoise({43, 4, 0.01f, 0.5f});
    // Exact comparison: the same seed has to give the same floats, and a seed one higher a
    // different grid.
    EXPECT_EQ(a.heights(), b.heights());
    EXPECT_NE(a.heights(), c.heights());
    for (float h : a.heights()) {
        EXPECT_GE(h, 0);
        EXPECT_LE(h, 1);
    }
    // The stored heights lie between 0 and 1, while minHeight and maxHeight include the scale of
    // 30. A spread of 5 is therefore a sixth of the possible range.
    EXPECT_GT(a.maxHeight() - a.minHeight(), 5);  // it is not flat
}

class TerrainAssetTest : public PhysicsTest {
protected:
    // Declared before the cache, which is constructed from it; members are initialised in this
    // order.
    platform::ContentFiles files{CC_TEST_DATA_DIR "/content"};
    platform::AssetCache assets{files};
};

TEST_F(TerrainAssetTest, LoadsAGridOfHeightsOrNoiseOnceAndKeepsIt) {
    assets.check("terrain", "terrains/steps.json");
    auto* steps = dynamic_cast<platform::TerrainData*>(assets.load(*world, "terrain", "terrains/steps.json"));
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->columns(), 3);
    EXPECT_EQ(steps->rows(), 2);
    EXPECT_EQ(steps->size().x, 20);
    EXPECT_NEAR(steps->heightAt(10, 0), 5, 1e-5f);  // height 0.5, scale 10
    // The same pointer comes back, so objects naming the same file share one terrain.
    EXPECT_EQ(assets.load(*world, "terrain", "terrains/steps.json"), steps);
    auto* hills = dynamic_cast<platform::TerrainData*>(assets.load(*world, "terrain", "terrains/hills.json"));
    ASSERT_TRUE(hills);
    EXPECT_EQ(hills->columns(), 33);
    EXPECT_GT(hills->maxHeight(), hills->minHeight());
}

TEST_F(TerrainAssetTest, CarriesPaintedLayerWeightsPerSample) {
    auto* painted = dynamic_cast<platform::TerrainData*>(assets.load(*world, "terrain", "terrains/painted.json"));
    ASSERT_TRUE(painted);
    // One Vec4 per sample, holding the weights of four layers.
    ASSERT_EQ(painted->weights().size(), 6u);
    // Row by row along Z, X fastest, like the heights.
    EXPECT_EQ(painted->weights()[1].y, 1);
    EXPECT_EQ(painted->weights()[3].w, 1);
    EXPECT_EQ(painted->weights()[4].x, 0.5f);
    auto* steps = dynamic_cast<platform::TerrainData*>(assets.load(*world, "terrain", "terrains/steps.json"));
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->weights().empty()) << "none painted, none carried";

    // A grid of another size drops weights that no longer fit; a wrong count is refused.
    platform::TerrainData data(3, 2, {20, 10}, 1);
    std::string error;
    // Five weights for a 3 x 2 grid: the count has to match the grid already set.
    EXPECT_FALSE(data.setWeights(std::vector<platform::Vec4>(5), &error));
    EXPECT_NE(error.find("needs 6 weights, got 5"), std::string::npos) << error;
    ASSERT_TRUE(data.setWeights(std::vector<platform::Vec4>(6, {0, 1, 0, 0})));
    const uint64_t before = data.layersRevision();
    // A 2 x 2 grid has four samples, so the six weights no longer match any of them and are
    // dropped.
    ASSERT_TRUE(data.setGrid(2, 2, {0, 0, 0, 0}));
    EXPECT_TRUE(data.weights().empty());
    EXPECT_GT(data.layersRevision(), before) << "a terrain drawing them must rebuild";
}

struct BadTerrain {
    const char* file;
    const char* message;
};

void PrintTo(const BadTerrain& c, std::ostream* os) { *os << c.file; }

class BadTerrainTest : public TerrainAssetTest, public testing::WithParamInterface<BadTerrain> {};

TEST_P(BadTerrainTest, AFaultyTerrainFileIsRefusedNamingTheFileAndTheKey) {
    const BadTerrain& c = GetParam();
    // FAIL is reached only if check returns normally. An exception of another type is not caught
    // here and fails the test too.
    try {
        assets.check("terrain", std::string("terrains/") + c.file);
        FAIL() << c.file << " was accepted";
    } catch (const platform::SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.file), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// Messages are matched as substrings. Weights are numbered flat, four per sample, so weights[21]
// is the second weight of the sixth sample. The misspelt "heigths" is the key in the file: an
// unknown key is refused, not skipped. For the missing file only its name is expected.
INSTANTIATE_TEST_SUITE_P(Files, BadTerrainTest,
                         testing::Values(BadTerrain{"bad_count.json", "heights: a 3 x 2 grid needs 6 heights, got 5"},
                                         BadTerrain{"bad_weights_count.json",
                                                    "weights: a 3 x 2 grid needs 24 weights (four per sample), got 8"},
                                         BadTerrain{"bad_weight.json", "weights[21]: expected a number, 0 or more"},
                                         BadTerrain{"bad_key.json", "heigths: unknown key"},
                                         BadTerrain{"bad_size.json", "size[1]: expected a positive number"},
                                         BadTerrain{"bad_both.json", "give heights or noise, not both"},
                                         BadTerrain{"bad_resolution.json", "resolution: expected a whole number"},
                                         BadTerrain{"missing.json", "missing.json"}),
                         [](const testing::TestParamInfo<BadTerrain>& info) {
                             // Test names may not contain a dot, so the extension is cut off:
                             // "bad_key.json" becomes "bad_key".
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace physicstest
