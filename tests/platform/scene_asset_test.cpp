// Asset references of kinds other than prefabs ("kind:path"): checked while the file is read,
// possibly on the loader thread, and loaded on the main thread when the scene is built.

#include <gmock/gmock.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <ios>
#include <mutex>
#include <sstream>
#include <thread>

#include "scene_test_support.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"

namespace scenetest {
namespace {

class Note : public platform::Object {
public:
    std::string text;
};

// Covers three ways to hold an asset: a typed reference, a list of them, and a reference to the
// base Object, which can take any kind of asset.
class Reader : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Reader>& t) {
        t.field("note", &Reader::note)
            .field("notes", &Reader::notes)
            .field("anything", &Reader::anything);
    }

    Ref<Note> note;
    std::vector<Ref<Note>> notes;
    Ref<platform::Object> anything;
};

// What the note asset kind saw, and the notes it made (they live as long as the test program).
struct NoteModule {
    // Guards the members below, because the check may run on the loader thread while the test
    // reads them on the main one.
    std::mutex mutex;
    std::vector<std::thread::id> checkThreads;
    std::vector<std::thread::id> loadThreads;
    // A deque keeps its elements in place when it grows at the end, so the pointers handed out by
    // load stay valid. A vector could move the notes and leave those references dangling.
    std::deque<Note> notes;
};

// Built on first use and then shared by every test in the program, which is why the fixture has to
// clear the thread lists.
NoteModule& module() {
    static NoteModule m;
    return m;
}

void ensureAssetTestTypes() {
    ensureSceneTestTypes();
    static std::once_flag once;
    // The registry and the asset kinds are global, while this function runs before each test, so
    // the registration itself must happen only once.
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        r.objectType<Note>("TestNote");
        r.component<Reader>("TestReader");
        platform::AssetKind kind;
        kind.prefix = "testnote";
        kind.type = typeid(Note);
        kind.check = [](platform::ContentFiles& files, const std::string& path) {
            {
                // The inner block releases the lock before the file is looked up, so neither the
                // disk access nor the throw happens while it is held.
                std::lock_guard lock(module().mutex);
                module().checkThreads.push_back(std::this_thread::get_id());
            }
            if (!std::filesystem::exists(files.resolve(path))) throw platform::SceneError(path + ": cannot read the note");
        };
        // Makes a new Note on each call and does not look for an earlier one with the same path,
        // so three references to one file give three loads. The lock is held throughout because
        // the deque grows here too.
        kind.load = [](platform::ContentFiles& files, const std::string& path) -> platform::Object* {
            std::lock_guard lock(module().mutex);
            module().loadThreads.push_back(std::this_thread::get_id());
            std::ifstream in(files.resolve(path));
            std::stringstream text;
            text << in.rdbuf();
            Note& n = module().notes.emplace_back();
            n.text = text.str();
            return &n;
        };
        platform::registerAssetKind(std::move(kind));
        // A module whose check fails with something other than a SceneError (a stream's
        // exception, say).
        platform::AssetKind fragile;
        fragile.prefix = "testfragile";
        fragile.type = typeid(Note);
        fragile.check = [](platform::ContentFiles&, const std::string&) {
            throw std::ios_base::failure("basic_filebuf::underflow error reading the file");
        };
        platform::registerAssetKind(std::move(fragile));
    });
}

class SceneAssetTest : public SceneTest {
protected:
    void SetUp() override {
        // The types and asset kinds are registered before the base fixture is set up and before
        // any scene is read.
        ensureAssetTestTypes();
        SceneTest::SetUp();
        std::lock_guard lock(module().mutex);
        // Left over from earlier tests otherwise, which would spoil the counts. The notes
        // themselves are kept.
        module().checkThreads.clear();
        module().loadThreads.clear();
    }
    // A failed ASSERT only leaves this helper and marks the test as failed; the calling test still
    // goes on with its next line.
    void expectReaderLoaded() {
        GameObject* o = object("/Reader");
        ASSERT_NE(o, nullptr);
        Reader* r = o->getComponent<Reader>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->note.get(), nullptr);
        EXPECT_EQ(r->note->text, "hello from the depot\n");
        ASSERT_EQ(r->notes.size(), 2u);
        ASSERT_NE(r->notes[0].get(), nullptr);
        EXPECT_EQ(r->notes[0]->text, "hello from the depot\n");
        // An empty entry keeps its place in the list and needs no load.
        EXPECT_EQ(r->notes[1].get(), nullptr);
        EXPECT_NE(dynamic_cast<Note*>(r->anything.get()), nullptr);
    }
};

TEST_F(SceneAssetTest, FieldsHoldWhatTheAssetKindLoads) {
    scenes->loadNow("Assets");
    expectReaderLoaded();
    std::lock_guard lock(module().mutex);
    EXPECT_EQ(module().checkThreads.size(), 1u) << "one check per asset";
    // One load for each reference that names the asset: note, the first entry of notes, and
    // anything. The empty list entry adds none.
    EXPECT_EQ(module().loadThreads.size(), 3u);
}

TEST_F(SceneAssetTest, BackgroundLoadChecksOnTheLoaderAndLoadsOnTheMainThread) {
    auto load = scenes->loadSceneAsync("Assets");
    // frame() lets the main thread do its share of the load. The limit turns a loader that never
    // finishes into a failed test instead of one that hangs.
    for (int k = 0; k < 1000000 && !load->isDone(); ++k) frame();
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->error().empty()) << load->error();
    expectReaderLoaded();
    std::lock_guard lock(module().mutex);
    ASSERT_EQ(module().checkThreads.size(), 1u);
    EXPECT_NE(module().checkThreads[0], std::this_thread::get_id());
    ASSERT_EQ(module().loadThreads.size(), 3u);
    for (std::thread::id id : module().loadThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

struct BadAsset {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* scene;
    const char* message;
};

// Found by GoogleTest through the argument type, it makes failure output show the scene instead of
// the raw bytes of the struct.
void PrintTo(const BadAsset& b, std::ostream* os) { *os << b.scene; }

// Each message gives the file, the JSON path of the field and then the reason. In the row with the
// stream error the reason starts with the full asset reference, because the exception itself does
// not say which asset it was about.
const BadAsset kBadAssets[] = {
    {"AssetCheckFails", "bad/asset_missing",
     "scenes/bad/asset_missing.json: /objects/1/components/0/fields/note: notes/missing.txt: cannot read the note"},
    {"UnknownAssetKind", "bad/asset_unknown_kind",
     "scenes/bad/asset_unknown_kind.json: /objects/0/components/0/fields/note: unknown asset kind 'sound' in 'sound:horn.ogg'"},
    {"AssetIntoComponentField", "bad/asset_into_component_field",
     "scenes/bad/asset_into_component_field.json: /objects/0/components/0/fields/peer: expected a TestProbe, got a testnote asset"},
    {"AssetCheckThrowsSomethingElse", "bad/asset_check_throws",
     "scenes/bad/asset_check_throws.json: /objects/0/components/0/fields/anything: testfragile:notes/hello.txt: "
     "basic_filebuf::underflow error reading the file"},
    {"ObjectIntoAssetField", "bad/object_into_asset_field",
     "scenes/bad/object_into_asset_field.json: /objects/0/components/0/fields/note: 'R' has no TestNote"},
};

class SceneAssetErrorTest : public SceneAssetTest, public testing::WithParamInterface<BadAsset> {};

TEST_P(SceneAssetErrorTest, NamesFileAndPathAndKeepsTheScene) {
    scenes->loadNow("Base");
    // Taken while Base is loaded, so the comparison below shows that the failed load neither
    // removed nor added a root.
    const auto roots = world->sceneRoots();
    EXPECT_THAT(loadError(GetParam().scene), testing::HasSubstr(GetParam().message));
    EXPECT_EQ(world->sceneRoots(), roots);
    EXPECT_EQ(scenes->activeSceneName(), "Base");
    std::lock_guard lock(module().mutex);
    // An empty list shows that the file was rejected before any asset was loaded, so a failure
    // leaves no half-built assets behind.
    EXPECT_TRUE(module().loadThreads.empty()) << "nothing is loaded for a file that fails";
}

INSTANTIATE_TEST_SUITE_P(SceneAssets, SceneAssetErrorTest, testing::ValuesIn(kBadAssets),
                         [](const testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenetest
