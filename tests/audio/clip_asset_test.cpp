// The "clip" asset kind: scenes over tests/audio/data refer to sounds as "clip:sounds/x.wav";
// each file is checked while the scene is read and loaded once; bad files refuse the scene.

#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace audiotest {
namespace {

// Loads whole scenes from the test data folder and checks what the sound references in them turn
// into: shared clips with the right properties, plays logged at wake, or a refused scene. The
// fixture puts a SceneManager on the world that AudioTest provides, and sources are then looked up
// by object path. Good loads, blocking or in the background, are judged by one shared check of the
// Radio scene. The table of bad scenes loads Radio first, so a refusal can be shown to leave it
// running.
class ClipAssetTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }
    void TearDown() override {
        // The manager was built on *world, so it is released before the base class tears down.
        scenes.reset();
        AudioTest::TearDown();
    }
    // Empty means the scene loaded; an exception of another type passes through and fails the
    // test.
    std::string loadError(const std::string& scene) {
        try {
            scenes->loadNow(scene);
        } catch (const platform::SceneError& e) {
            return e.what();
        }
        return {};
    }
    AudioSource* sourceOn(const std::string& path) {
        GameObject* o = world->find(path);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }
    // A failed ASSERT here returns from this helper alone, and the calling test carries on.
    void expectRadioScene() {
        AudioSource* radio = sourceOn("/Radio");
        AudioSource* shelf = sourceOn("/Shelf");
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(shelf, nullptr);
        ASSERT_NE(radio->clip.get(), nullptr);
        EXPECT_EQ(radio->clip.get(), shelf->clip.get()) << "one clip per file";
        EXPECT_EQ(radio->clip->name(), "beep");
        EXPECT_FLOAT_EQ(radio->clip->length(), 0.25f);
        EXPECT_FLOAT_EQ(radio->volume, 0.5f);
        EXPECT_TRUE(radio->loop);
        EXPECT_TRUE(radio->isPlaying()) << "playOnAwake";
        EXPECT_FALSE(shelf->isPlaying());
    }

    std::unique_ptr<platform::SceneManager> scenes;
};

using audio_clip_asset = ClipAssetTest;

TEST_F(audio_clip_asset, ASceneSourceGetsItsClipAndPlaysOnAwake) {
    scenes->loadNow("Radio");
    expectRadioScene();
    // Radio and Shelf share the clip, but one event is logged because Shelf does not play on
    // awake.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].clip, "beep");
    EXPECT_FLOAT_EQ(events()[0].pitch, 1.25f);
    // Three frames are 0.06 s, well inside the 0.2 s that the 0.25 s clip lasts at pitch 1.25.
    frames(3, 0.02);
    // The file: a 1 kHz square wave at a quarter of full scale, played at half volume.
    EXPECT_FLOAT_EQ(peak(left()), 0.125f);
}

TEST_F(audio_clip_asset, BackgroundLoadsChecksClipsOnTheLoaderThread) {
    auto load = scenes->loadSceneAsync("Radio");
    // The load moves on while frames run; the cap makes one that never finishes fail instead of
    // hang.
    for (int k = 0; k < 100000 && !load->isDone(); ++k) frame();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->error(), "");
    expectRadioScene();
}

TEST_F(audio_clip_asset, ReloadingTheSceneReusesTheClip) {
    scenes->loadNow("Radio");
    const AudioClip* first = sourceOn("/Radio")->clip.get();
    scenes->loadNow("Radio");
    EXPECT_EQ(sourceOn("/Radio")->clip.get(), first);
}

TEST_F(audio_clip_asset, ClipsShowTheirPropertiesToScripts) {
    scenes->loadNow("Radio");
    const AudioClip* clip = sourceOn("/Radio")->clip.get();
    const platform::TypeInfo* type = platform::registry().find("AudioClip");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->findField("name")->get(clip).asString(), "beep");
    EXPECT_FLOAT_EQ(type->findField("length")->get(clip).asFloat(), 0.25f);
    EXPECT_EQ(type->findField("frequency")->get(clip).asInt(), 8000);
    EXPECT_EQ(type->findField("channels")->get(clip).asInt(), 1);
    // 2000 samples at 8000 Hz give the 0.25 s length above.
    EXPECT_EQ(type->findField("samples")->get(clip).asInt(), 2000);
}

struct BadScene {
    const char* name;
    const char* scene;
    const char* message;
};

void PrintTo(const BadScene& b, std::ostream* os) { *os << b.scene; }

const BadScene kBadScenes[] = {
    {"TruncatedFile", "bad/broken_clip", "sounds/broken.wav: truncated: the data chunk holds 100 of 2000 bytes"},
    {"MissingFile", "bad/missing_clip", "sounds/missing.wav: cannot read the file"},
    {"OutsideTheContent", "bad/escaping_clip", "'../outside.wav' leaves the content folder"},
    {"ClipIntoASourceField", "bad/clip_into_source_field", "expected a AudioSource, got a clip asset"},
};

class audio_clip_asset_bad : public ClipAssetTest, public testing::WithParamInterface<BadScene> {};

TEST_P(audio_clip_asset_bad, RefusesTheSceneNamingTheFileAndKeepsTheRunningOne) {
    scenes->loadNow("Radio");
    // Taken before the bad load, to show that the refusal changes none of the roots.
    const auto roots = world->sceneRoots();
    const std::string error = loadError(GetParam().scene);
    EXPECT_THAT(error, testing::HasSubstr(std::string("scenes/") + GetParam().scene + ".json"));
    EXPECT_THAT(error, testing::HasSubstr(GetParam().message));
    EXPECT_EQ(world->sceneRoots(), roots);
    EXPECT_TRUE(sourceOn("/Radio")->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, audio_clip_asset_bad, testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace audiotest
