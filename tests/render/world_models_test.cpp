// The world's models against their table in content/models/world/README.md: the world generator
// copies the table's footprints and colliders into its description, so a model that drifts from
// its row puts colliders where nothing stands, or props in the air.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/model.h"
#include "platform/render/render_item.h"
#include "platform/render/texture.h"
#include "render_test_support.h"

namespace rendertest {
namespace {

using platform::Bounds;
using platform::Model;

const std::filesystem::path kWorldFolder = std::filesystem::path(CC_CONTENT_DIR) / "models" / "world";

// The kind starts as Unreadable, so text that fits no pattern fails the collider test instead of
// passing for a model without a collider.
struct Collider {
    enum Kind { None, Box, Capsule, SameAs, Unreadable } kind = Unreadable;
    Vec3 size;    // box: full size; capsule: (d, h, d)
    Vec3 centre;  // box only
    std::string sameAs;
};

// The numbers start at 0, so a cell that doesn't parse fails the size check: 0 is within tolerance
// only of an actual size up to about 0.011 m. The raw collider text is kept for the failure
// message.
struct Row {
    std::string name;
    float footprintX = 0, footprintZ = 0, height = 0;
    std::string colliderText;
    Collider collider;
};

// Tries each form in turn and accepts one only if all its values were read and the whole text was
// used up. "box 2 x 1 x 3 at (0, 0.5, 0)" gives six values and used == 28, its full length; with
// anything after the bracket, used falls short of n and the kind stays Unreadable.
Collider parseCollider(const std::string& text) {
    Collider c;
    float v[6];
    // Holds the 63 characters that %63[a-z_] may write, plus the terminating zero. Keep the two
    // numbers in step.
    char name[64];
    // Must start at 0: %n isn't counted in sscanf's result and is not reached if the closing
    // bracket is missing, so only used == n catches that case.
    int used = 0;
    const int n = static_cast<int>(text.size());
    if (text == "none") {
        c.kind = Collider::None;
    } else if (std::sscanf(text.c_str(), "box %f x %f x %f at (%f, %f, %f)%n", &v[0], &v[1], &v[2], &v[3], &v[4],
                           &v[5], &used) == 6 && used == n) {
        c.kind = Collider::Box;
        c.size = {v[0], v[1], v[2]};
        c.centre = {v[3], v[4], v[5]};
    } else if (std::sscanf(text.c_str(), "capsule d %f h %f%n", &v[0], &v[1], &used) == 2 && used == n) {
        c.kind = Collider::Capsule;
        // The diameter goes into both x and z, so size is a full extent per axis, as it is for a
        // box.
        c.size = {v[0], v[1], v[0]};
    } else if (std::sscanf(text.c_str(), "as %63[a-z_]%n", name, &used) == 1 && used == n) {
        c.kind = Collider::SameAs;
        c.sameAs = name;
    }
    return c;
}

// Strips spaces only, not tabs. " 4 x 8 " has a = 1 and b = 5, so five characters remain; a cell
// of nothing but spaces gives npos and becomes the empty string.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The table's rows: "| name | X x Z | height | collider | notes |".
std::vector<Row> readmeRows() {
    std::vector<Row> rows;
    // If the file can't be opened, the first getline fails and the result is an empty list, not an
    // error.
    std::ifstream in(kWorldFolder / "README.md");
    std::string line;
    while (std::getline(in, line)) {
        // Skips prose and the rule under the table's header. A row with three dashes in any cell,
        // notes included, would be skipped too.
        if (line.size() < 2 || line[0] != '|' || line.find("---") != std::string::npos) continue;
        std::vector<std::string> cells;
        // The leading bar is dropped so that cells[0] is the name and not an empty cell. "| x | 5
        // x 5 | 9 | none |" gives exactly four cells, as nothing follows the last bar.
        std::stringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(trim(cell));
        // The notes may be absent, but a row short of its collider cell is ignored here and then
        // shows up as a file without a row.
        if (cells.size() < 4 || cells[0] == "model") continue;
        Row row;
        row.name = cells[0];
        std::sscanf(cells[1].c_str(), "%f x %f", &row.footprintX, &row.footprintZ);
        // atof stops at the first character that isn't part of a number, so "9 m" reads as 9, and
        // text without a number as 0.
        row.height = static_cast<float>(std::atof(cells[2].c_str()));
        row.colliderText = cells[3];
        row.collider = parseCollider(cells[3]);
        rows.push_back(row);
    }
    return rows;
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The slack is taken from the actual size, so the order of the arguments matters. For an actual 5
// m it is 0.51 m, which admits 4.49 to 5.51; the extra centimetre keeps very thin models from
// failing on rounding.
bool within10Percent(float documented, float actual) { return std::abs(documented - actual) <= 0.1f * actual + 0.01f; }

// Models that may reach below the ground: a tuft sunk into it, a field whose soil is.
bool mayBeSunk(const std::string& name) {
    return name.rfind("grass_tuft", 0) == 0 || name.rfind("field_crops", 0) == 0;
}

class WorldModelTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { ensureRenderTestTypes(); }
    platform::ContentFiles content{CC_CONTENT_DIR};
    LogCapture errors;

    // A throw becomes a test failure that names the model, and null is returned. Callers must
    // therefore assert on the result before using it.
    Model* load(const std::string& name) {
        Model* m = nullptr;
        EXPECT_NO_THROW(m = platform::loadModel(content, "models/world/" + name + ".json")) << name;
        return m;
    }
};

TEST_P(WorldModelTest, LoadsStandsOnTheGroundAndMatchesItsRow) {
    const Row& row = GetParam();
    Model* model = load(row.name);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.text();
    for (int k = 0; k < model->partCount(); ++k) EXPECT_NE(model->partMesh(k), nullptr) << "part " << k;
    for (int k = 0; k < model->materialCount(); ++k) {
        const std::string& texture = model->material(k)->mainTexture;
        // An empty name means the material has no texture, so there is nothing to find.
        if (!texture.empty()) {
            EXPECT_NE(platform::findTexture(texture, &content), nullptr) << texture;
        }
    }

    const Bounds b = model->bounds();
    if (mayBeSunk(row.name)) {
        EXPECT_LE(b.min().y, 0.05f);
        EXPECT_GE(b.min().y, -0.2f) << "sunk, not buried";
    } else {
        EXPECT_NEAR(b.min().y, 0, 0.05f) << "stands on the ground";
    }
    EXPECT_PRED2(within10Percent, row.footprintX, b.size().x) << "footprint across X";
    EXPECT_PRED2(within10Percent, row.footprintZ, b.size().z) << "footprint across Z";
    // Height is measured from the ground, not from the model's lowest point: one reaching from
    // -0.1 to 0.5 counts as 0.5 high, not 0.6.
    EXPECT_PRED2(within10Percent, row.height, b.max().y) << "height";
    // The origin is on the base: a footprint off it would put the prop beside its spot.
    EXPECT_LE(std::abs(b.center.x), b.extents.x + 0.05f) << "the origin within the footprint across X";
    // The centre being no further from 0 than the half size means 0 lies between min and max. A
    // centre of 1.5 with extents of 2 spans -0.5 to 3.5 and passes.
    EXPECT_LE(std::abs(b.center.z), b.extents.z + 0.05f) << "the origin within the footprint along Z";
}

TEST_P(WorldModelTest, ItsColliderFitsTheModel) {
    const Row& row = GetParam();
    const Collider& c = row.collider;
    ASSERT_NE(c.kind, Collider::Unreadable) << "collider '" << row.colliderText << "'";
    Model* model = load(row.name);
    ASSERT_NE(model, nullptr);
    const Bounds b = model->bounds();
    // A tenth of the model's size plus 10 cm on each axis, so an 8 m wide model lets its box reach
    // 0.9 m past either side.
    const Vec3 slack = b.size() * 0.1f + Vec3{0.1f, 0.1f, 0.1f};
    switch (c.kind) {
        case Collider::Box: {
            const Vec3 lo = c.centre - c.size * 0.5f, hi = c.centre + c.size * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GT(c.size[axis], 0) << "axis " << axis;
                EXPECT_GE(lo[axis], b.min()[axis] - slack[axis]) << "axis " << axis << ": the box pokes out";
                EXPECT_LE(hi[axis], b.max()[axis] + slack[axis]) << "axis " << axis << ": the box pokes out";
            }
            EXPECT_NEAR(lo.y, 0, 0.1f) << "the box stands on the ground";
            break;
        }
        case Collider::Capsule:
            EXPECT_GT(c.size.x, 0);
            // Measured against the narrower side, so a capsule on a long, thin model can't stick
            // out across it.
            EXPECT_LE(c.size.x, std::min(b.size().x, b.size().z) + 0.1f) << "diameter";
            EXPECT_LE(c.size.y, b.max().y + slack.y) << "height";
            EXPECT_GE(c.size.y, c.size.x) << "a capsule at least as tall as it is wide";
            break;
        case Collider::SameAs:
            // "as pine" is accepted only in the row named pine_lod.
            EXPECT_EQ(row.name, c.sameAs + "_lod") << "only a stand-in borrows its model's collider";
            break;
        case Collider::None:
        case Collider::Unreadable:
            break;
    }
}

// gtest takes these as test names, which must be unique and made of letters, digits and
// underscores. A model name with a hyphen would stop the run before its first test.
std::string rowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Readme, WorldModelTest, ::testing::ValuesIn(readmeRows()), rowName);
// With no rows the suite would be empty, which gtest otherwise reports as a failure. The
// comparison of files with rows below still notices an empty table.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WorldModelTest);

// The names the world generator places, by group.
const std::vector<std::string> kVegetation = {"broadleaf_tree", "pine", "snow_pine", "palm", "cactus", "dead_tree",
                                              "autumn_tree", "bush", "dry_bush", "snow_bush", "grass_tuft"};
const std::vector<std::string> kRocks = {"rock_small", "rock_large", "boulder", "cliff_block"};
const std::vector<std::string> kOthers = {
    "fence_wood", "fence_wire", "guard_rail", "sign_arrow", "sign_warning", "sign_town", "sign_speed",
    "lamp_post", "power_pole", "refinery_tank_big", "refinery_tank_small", "refinery_column",
    "refinery_pipes", "refinery_office", "refinery_flare", "parked_trailer", "container", "yard_shed",
    "lot_booth", "lot_light", "barn", "silo", "farmhouse", "hay_bale", "windmill", "field_crops", "house_a",
    "house_b", "house_c", "shop", "water_tower", "gas_station", "church", "jetty", "bridge_wood"};

TEST(WorldModelSetTest, EveryFileHasARowAndEveryNamedModelAFile) {
    std::set<std::string> files, rows;
    for (const auto& entry : std::filesystem::directory_iterator(kWorldFolder))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    // insert() returns false in second for a name already there, which the set alone would hide.
    for (const Row& row : readmeRows()) EXPECT_TRUE(rows.insert(row.name).second) << row.name << ": two rows";
    EXPECT_EQ(files, rows) << "the files under models/world and the README's rows";

    std::vector<std::string> expected = kOthers;
    for (const auto& list : {kVegetation, kRocks})
        for (const std::string& name : list) {
            expected.push_back(name);
            expected.push_back(name + "_lod");
        }
    // Checked one way only: a model outside these lists is fine as long as it has a row.
    for (const std::string& name : expected) EXPECT_TRUE(files.count(name)) << name << ".json is missing";
}

// Far stand-ins swap in for their model: the same size, few parts, the same materials (so the
// world's foliage tint reaches both).
TEST(WorldModelSetTest, StandInsMatchTheirModels) {
    ensureRenderTestTypes();
    platform::ContentFiles content(CC_CONTENT_DIR);
    for (const auto& list : {kVegetation, kRocks})
        for (const std::string& name : list) {
            SCOPED_TRACE(name);
            Model* full = nullptr;
            Model* far = nullptr;
            ASSERT_NO_THROW(full = platform::loadModel(content, "models/world/" + name + ".json"));
            ASSERT_NO_THROW(far = platform::loadModel(content, "models/world/" + name + "_lod.json"));
            EXPECT_GE(far->partCount(), 1);
            EXPECT_LE(far->partCount(), 3);
            EXPECT_LT(far->partCount(), std::max(full->partCount(), 2));
            const Vec3 a = full->bounds().size(), b = far->bounds().size();
            for (int axis = 0; axis < 3; ++axis) EXPECT_PRED2(within10Percent, b[axis], a[axis]) << "axis " << axis;
            std::set<std::string> fullMaterials;
            for (const auto& m : full->data().materials) fullMaterials.insert(m.name);
            for (const auto& m : far->data().materials) {
                EXPECT_TRUE(fullMaterials.count(m.name)) << m.name << ": not a material of the model";
                for (const auto& f : full->data().materials)
                    if (f.name == m.name) {
                        EXPECT_EQ(f.data.color, m.data.color) << m.name << ": another colour";
                    }
            }
        }
}

// The sizes the world's layout is planned around: sections that join end to end, decks that
// roads meet, pads that tanks fill.
TEST(WorldModelSetTest, ModelsHaveTheSizesTheLayoutCountsOn) {
    ensureRenderTestTypes();
    platform::ContentFiles content(CC_CONTENT_DIR);
    struct Case {
        const char* name;
        float x, z, top;  // 0: any
        float tolerance;
    };
    const Case cases[] = {
        {"cliff_block", 8, 8, 6, 0.02f},  // stacks and tiles exactly
        {"fence_wood", 4, 0, 0, 0.02f},   {"fence_wire", 4, 0, 0, 0.02f}, {"guard_rail", 4, 0, 0, 0.02f},
        {"refinery_pipes", 12, 0, 0, 0.05f}, {"refinery_tank_big", 14, 14, 0, 0.05f},
        {"refinery_tank_small", 7, 7, 0, 0.05f}, {"container", 0, 6, 0, 0.1f},
        {"field_crops", 20, 20, 0, 0.05f},  {"jetty", 0, 10, 0, 0.05f},
        {"bridge_wood", 8, 24, 0, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model* m = nullptr;
        ASSERT_NO_THROW(m = platform::loadModel(content, std::string("models/world/") + c.name + ".json"));
        const Bounds b = m->bounds();
        if (c.x > 0) {
            EXPECT_NEAR(b.size().x, c.x, c.tolerance) << "across X";
        }
        if (c.z > 0) {
            EXPECT_NEAR(b.size().z, c.z, c.tolerance) << "along Z";
        }
        if (c.top > 0) {
            // Compares the highest point above the origin, not the extent along Y, since things
            // are stacked from the ground up.
            EXPECT_NEAR(b.max().y, c.top, c.tolerance) << "top";
        }
    }

    // The bridge's deck: its top at 3 m over the whole 24 m, so the road meets it at both ends.
    Model* bridge = platform::loadModel(content, "models/world/bridge_wood.json");
    const int deck = bridge->findPart("Deck");
    ASSERT_GE(deck, 0);
    // A mesh's bounds are in the part's own space. The part matrix brings them into the model's,
    // where a height of 3 means 3 m above the base.
    const Bounds top = platform::transformBounds(bridge->partMatrix(deck), bridge->partMesh(deck)->bounds());
    EXPECT_NEAR(top.max().y, 3, 0.01f);
    EXPECT_NEAR(top.size().z, 24, 0.01f);
    EXPECT_NEAR(top.size().x, 8, 0.01f);
}

TEST(WorldModelSetTest, VegetationNamesItsLeavesFoliageAndItsWoodBark) {
    ensureRenderTestTypes();
    platform::ContentFiles content(CC_CONTENT_DIR);
    for (const std::string& name : kVegetation) {
        Model* m = nullptr;
        ASSERT_NO_THROW(m = platform::loadModel(content, "models/world/" + name + ".json")) << name;
        bool tintable = false;
        for (const auto& material : m->data().materials) {
            // Only the exact names count here, while the check below also admits any name starting
            // with "foliage". A plant with just "foliage_dark" and "snow" would pass that check
            // and still fail as not tintable.
            tintable = tintable || material.name == "foliage" || material.name == "bark";
            EXPECT_TRUE(material.name == "foliage" || material.name == "bark" || material.name == "snow" ||
                        material.name.rfind("foliage", 0) == 0)
                << name << ": material '" << material.name << "'";
        }
        EXPECT_TRUE(tintable) << name;
    }
}

}  // namespace
}  // namespace rendertest
