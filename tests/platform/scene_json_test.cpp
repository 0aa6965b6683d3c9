// The JSON tree content files are read into, and how the loader copes with awkward JSON:
// empty containers, repeated keys, deep nesting.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "scene_test_support.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_parser.h"

namespace scenetest {
namespace {

using platform::JsonDocument;
using platform::JsonNode;
using Kind = JsonNode::value_t;

TEST(SceneJsonTree, HoldsValuesOfEveryKind) {
    auto doc = JsonDocument::parse(R"({"t": true, "f": false, "z": null, "i": -5, "u": 18446744073709551615,
        "big": 9223372036854775807, "x": 2.5, "s": "caf\u00e9\n", "a": [1, "two", [3]], "o": {"k": "v"}})");
    const JsonNode& r = doc->root();
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.size(), 10u);
    std::vector<std::string> keys;
    // Members must come back in the order of the text; a sorted container would start with a.
    for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, testing::ElementsAre("t", "f", "z", "i", "u", "big", "x", "s", "a", "o"));

    EXPECT_TRUE(r["t"].boolean());
    EXPECT_FALSE(r["f"].boolean());
    EXPECT_TRUE(r["z"].is_null());
    EXPECT_EQ(r["i"].integer(), -5);
    // A number that does not fit falls back to a float rather than wrapping round or failing the
    // parse.
    EXPECT_EQ(r["u"].type(), Kind::number_float) << "too big for an integer";
    EXPECT_EQ(r["big"].integer(), INT64_MAX);
    EXPECT_TRUE(r["big"].is_number_integer());
    EXPECT_DOUBLE_EQ(r["x"].number(), 2.5);
    EXPECT_FALSE(r["x"].is_number_integer());
    EXPECT_EQ(r["s"].string(), "caf\xC3\xA9\n");
    ASSERT_EQ(r["a"].size(), 3u);
    EXPECT_EQ(r["a"][size_t{0}].integer(), 1);
    EXPECT_EQ(r["a"][size_t{1}].string(), "two");
    EXPECT_EQ(r["a"][size_t{2}][size_t{0}].integer(), 3);
    EXPECT_EQ(r["o"]["k"].string(), "v");
    // find answers null for a missing key, which keeps it apart from z, a key that is present and
    // holds JSON null.
    EXPECT_EQ(r.find("missing"), nullptr);
    EXPECT_EQ(r["a"].find("k"), nullptr) << "arrays have no members";
}

TEST(SceneJsonTree, EmptyContainersAnywhere) {
    struct Case {
        const char* text;
        Kind root;
        size_t size;
    };
    // size counts direct children only, so [[], {}] has size 2 although both children are empty.
    const Case cases[] = {
        {"{}", Kind::object, 0}, {"[]", Kind::array, 0},        {"[[], {}]", Kind::array, 2},
        {"[{}]", Kind::array, 1}, {"{\"a\": {}}", Kind::object, 1}, {"  \n[ ]\n", Kind::array, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = JsonDocument::parse(c.text);
        EXPECT_EQ(doc->root().type(), c.root);
        EXPECT_EQ(doc->root().size(), c.size);
    }
}

TEST(SceneJsonTree, ATreeHoldsMemoryInProportionToItsText) {
    // The game keeps a tree per content file: a small file's costs little, a large one's
    // spans many blocks and reads back whole.
    for (int count : {1, 40, 60000}) {
        std::string text = "[";
        for (int k = 0; k < count; ++k)
            text += (k ? "," : "") + std::string(R"({"id": )") + std::to_string(k) + R"(, "name": "n)" +
                    std::to_string(k) + R"(", "v": [1.5, true]})";
        text += "]";
        auto doc = JsonDocument::parse(text);
        const JsonNode& root = doc->root();
        ASSERT_EQ(root.size(), static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            ASSERT_EQ(root[k]["id"].get<int>(), k);
            ASSERT_EQ(root[k]["name"].get<std::string>(), "n" + std::to_string(k));
            ASSERT_EQ(root[k]["v"][size_t{0}].get<double>(), 1.5);
        }
        // The 2048-byte floor leaves room for the fixed cost of a small tree. One object makes 43
        // characters, and 8 times that is 344, so the floor applies; 40 objects make 1741
        // characters, so the limit is 13928 bytes.
        EXPECT_LE(doc->bytesHeld(), std::max<size_t>(2048, text.size() * 8)) << count << " objects";
    }
}

TEST(SceneJsonTree, RepeatedKeyTheLastCounts) {
    auto doc = JsonDocument::parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_NE(doc->root().find("a"), nullptr);
    // Only the lookup is fixed here: it must give the later 3, not 1. Whether the tree still holds
    // the earlier entry is not tested.
    EXPECT_EQ(doc->root().find("a")->integer(), 3);
}

TEST(SceneJsonTree, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\n  \"a\": ,\n}", "line 2, column 8"},
        {"{\"a\": 1}\n x", "line 2, column 2"},
        {"{\n  \"a\": [1, 2\n", "line 3, column 1"},
        {"", "line 1, column 1"},
        {"[1,\r\n 2,,]", "line 2, column 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        try {
            JsonDocument::parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::StartsWith(std::string("invalid JSON at ") + c.where));
        }
    }
}

// Repeated keys in a scene: the last one counts for every key alike.
TEST_F(SceneTest, RepeatedKeysInASceneTheLastCounts) {
    scenes->loadNow("DuplicateKeys");
    ASSERT_EQ(world->sceneRoots().size(), 1u);
    GameObject* o = world->sceneRoots()[0];
    EXPECT_EQ(o->name(), "Last");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->getComponent<Marker>(), nullptr);
    ASSERT_NE(o->getComponent<Probe>(), nullptr);
    EXPECT_EQ(o->getComponent<Probe>()->count, 2);
    EXPECT_EQ(o->getComponent<Probe>()->label, "dup");
}

TEST_F(SceneTest, EmptyPrefabFileIsAPlainObject) {
    scenes->loadNow("EmptyPrefab");
    GameObject* blank = object("/Blank");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->components().size(), 1u) << "its transform only";
    EXPECT_NE(object("/Next"), nullptr);
}

// Untyped values nest as deep as the file says; past a bound that is an error, not a crash.
TEST(SceneParserLimits, DeeplyNestedValueIsAnError) {
    ensureSceneTestTypes();
    // The process id keeps test processes that run side by side from writing to, or removing, each
    // other's folder.
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / ("scene_deep_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    {
        // The brackets balance, so the text is valid JSON and only the nesting bound can reject
        // it. The enclosing block matters too: the stream's destructor flushes and closes the file
        // before the parser opens it.
        const int depth = 100000;
        std::ofstream out(root / "deep.json");
        out << R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "fields": {"anything": )";
        out << std::string(depth, '[') << std::string(depth, ']') << "}}]}]}";
    }
    platform::ContentFiles files(root);
    platform::AssetCache assets(files);
    platform::SceneParser parser(files, assets);
    try {
        parser.parseScene("deep.json");
        ADD_FAILURE() << "accepted";
    } catch (const platform::SceneError& e) {
        // Each nested array has a single element, so the path grows by /0 per level. Only its
        // start and the end of the message are compared, which leaves the exact level of the
        // report open.
        EXPECT_THAT(e.what(), testing::StartsWith("deep.json: /objects/0/components/0/fields/anything/0/0/"));
        EXPECT_THAT(e.what(), testing::EndsWith("values nest deeper than 200"));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace scenetest
