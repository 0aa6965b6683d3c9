/*
 * Builds a running game from the options, runs it for a script or a fixed time, and takes it down
 * again. The constructor prepares the process-wide state first (data folder, log, store, types),
 * then the world, then the subsystems that are handed that world. runScript and runHeadless drive
 * the same world, one through a scenario runner and the other through a plain frame loop. The
 * destructor follows an order that lets objects still reach the subsystems.
 */
#include "app/game/session.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "app/game/content_folder.h"
#include "app/game/game_types.h"
#include "app/game/level_choice.h"
#include "app/scenario/input_command.h"
#include "app/scenario/press_command.h"
#include "app/scenario/runner.h"
#include "app/scenario/touch_command.h"
#include "menu/rate_us_prompt.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/net/http_client.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_device.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "platform/system/data_folder.h"
#include "platform/ui/ui_system.h"
#include "promo/promo_settings.h"

std::filesystem::path GameSession::defaultContentDir() { return chooseContentFolder({}, builtInContentPlaces()); }

std::filesystem::path GameSession::contentDir(const Options& options) {
    return chooseContentFolder(options.contentDir, builtInContentPlaces());
}

// A null device is allowed and leads to a NullDevice below. toGameplay_ is set only when no scene
// was named and at least one of the level options was given, so an explicit --scene wins.
GameSession::GameSession(const Options& options, std::unique_ptr<platform::RenderDevice> device, int width,
                         int height)
    : firstScene_(options.scene), toGameplay_(options.scene.empty() && options.choosesLevel()) {
    const std::filesystem::path data = platform::openDataFolder(options.dataDir);
    platform::setDataFolder(data);
    platform::log::setFile(data / "crude-courier.log");
    platform::setStore(platform::Store::open(data / "prefs.db"));
    registerGameTypes();
    // Per-run state that outlives scenes starts afresh with each run.
    RateUsPrompt::resetForAppStart();
    // Before any scene: the gameplay scene reads these when it is created.
    storeLevelChoice(options);

    world_ = std::make_unique<platform::World>();
    world_->random().setSeed(options.seed);
    // Nobody sits at a headless run or a script (watched in a window or not): it opens no
    // browser, its ads close on their own and its scenes load in a known frame.
    const bool unattended = options.headless || !options.script.empty();
    // The request is logged ("open ADDRESS") and that is all.
    if (unattended) platform::Application::setOpener([](const std::vector<std::string>&) { return true; });
    platform::PhysicsWorld::install(*world_);
    // The UI and the virtual input are built on input_, so it comes first here and goes last of
    // the three in the destructor.
    input_ = std::make_unique<platform::Input>(*world_);
    ui_ = std::make_unique<platform::UISystem>(
        *world_, *input_, platform::Vec2{static_cast<float>(width), static_cast<float>(height)});
    virtualInput_ = std::make_unique<platform::VirtualInput>(*world_, *input_);
    std::unique_ptr<platform::AudioBackend> sound;
    // A headless run never asks for an output device. Failing to open one is not fatal either:
    // `sound` stays null and the silent backend below takes its place, so audio_ is always given a
    // backend.
    if (!options.headless) {
        std::string error;
        sound = platform::openOutputDevice(error);
        if (sound)
            platform::log::info("audio: " + sound->name());
        else
            platform::log::info("audio: " + error + "; playing silent");
    }
    if (!sound) sound = std::make_unique<platform::SilentAudioBackend>();
    audio_ = std::make_unique<platform::AudioSystem>(*world_, std::move(sound));
    const std::filesystem::path content = contentDir(options);
    content_ = content;
    platform::log::info("content folder: " + content.string());
    // House ads.
    platform::ads::AdNetworkService::install(
        *world_, platform::ads::AdSettings::loadOrDefaults(content / "settings" / "ads.json"), unattended);
    // Downloads and picture decodes move on at the start of every frame, windowed or headless.
    platform::net::HttpClient::install(*world_, platform::net::HttpSettings::loadOrDefaults(content / "settings" / "net.json"));
    platform::PictureDecoder::install(*world_);
    scenes_ = std::make_unique<platform::SceneManager>(*world_, content);
    scenes_->setDeterministic(unattended);
    try {
        scenes_->loadBuildList();
        platform::setAppSettings(platform::AppSettings::loadOrDefaults(scenes_->files()));
        PromoSettings::setCurrent(PromoSettings::loadOrDefaults(scenes_->files()));
    } catch (const platform::SceneError& e) {
        throw std::runtime_error(std::string("cannot start: ") + e.what());
    }
    if (!device) {
        // Nobody sees a headless picture: draw twice a second of play, so scripts still run the
        // drawing code without it taking most of every frame.
        device = std::make_unique<platform::NullDevice>();
        world_->setDrawInterval(kHeadlessDrawInterval);
    }
    render_ = std::make_unique<platform::RenderSystem>(*world_, std::move(device), width, height);
    render_->setContentFiles(&scenes_->files());
    platform::RenderSystem* render = render_.get();
    // The listener holds a plain pointer to render_, so the destructor has to take it away before
    // render_ goes. It is in place before the stored level (2 when none is stored) is applied
    // below.
    platform::Application::setQualityListener([render](int level) { render->setQualityLevel(level); });
    platform::Application::SetQualityLevel(platform::store().getInt("Quality", 2));
}

// The order matters: scenes_ goes first, then the objects while the subsystems still stand, then
// the subsystems, and world_ after the parts that were built on it. The log file is let go last,
// so messages written during the teardown can still reach it.
GameSession::~GameSession() {
    scenes_.reset();
    // Objects go before the subsystems they may still call while being destroyed.
    world_->clearScene();
    platform::Application::setQualityListener(nullptr);
    render_.reset();
    audio_.reset();
    ui_.reset();
    virtualInput_.reset();
    input_.reset();
    world_.reset();
    platform::log::setFile({});
}

int GameSession::runScript(const std::string& file, std::ostream& out) {
    scenario::Script script;
    try {
        // A script that does not load returns 2 before a runner exists; otherwise the runner's own
        // result is passed on.
        script = scenario::Script::load(file);
    } catch (const std::exception& e) {
        out << e.what() << "\n";
        return 2;
    }
    return runScript(script, out);
}

int GameSession::runScript(const scenario::Script& script, std::ostream& out,
                           const std::function<void(scenario::Runner&)>& prepare) {
    scenario::Runner runner(*world_, *scenes_, out);
    scenario::addInputCommand(runner);
    scenario::addPressCommand(runner);
    scenario::addTouchCommand(runner);
    // `prepare` gets a runner that already has the input, press and touch commands, and can add to
    // it before the script runs.
    if (prepare) prepare(runner);
    return runner.run(script);
}

void GameSession::loadFirstScene() {
    // The files in the message are the content folder's: say which folder that is.
    try {
        if (firstScene_.empty()) {
            scenes_->loadNow(0);
            if (toGameplay_) scenes_->loadNow(kGameplayScene);
            return;
        }
        const bool index = std::all_of(firstScene_.begin(), firstScene_.end(),
                                       [](unsigned char c) { return std::isdigit(c); });
        // At most five digits are read as an index, which keeps stoi within range: "12" is index
        // 12, while "123456" is looked up as a name. The empty string was dealt with above; all_of
        // would have called it all digits.
        if (index && firstScene_.size() < 6)
            scenes_->loadNow(std::stoi(firstScene_));
        else
            scenes_->loadNow(firstScene_);
    } catch (const platform::SceneError& e) {
        throw platform::SceneError("in the content folder " + content_.string() + ": " + e.what());
    }
}

void GameSession::resizeScreen(int width, int height) {
    render_->resize(width, height);
    // The UI takes the size render_ reports after the resize, not the arguments, so the two agree.
    ui_->setScreenSize({static_cast<float>(render_->width()), static_cast<float>(render_->height())});
}

int GameSession::runHeadless(double seconds, std::ostream& out) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= 0 && seconds <= kMaxRunSeconds)) {
        out << "a headless run lasts from 0 to " << kMaxRunSeconds << " seconds (a day), not " << seconds << "\n";
        return 2;
    }
    try {
        loadFirstScene();
    } catch (const platform::SceneError& e) {
        out << (firstScene_.empty() ? std::string("the start-up scene") : "scene '" + firstScene_ + "'")
            << " did not load: " << e.what() << "\n";
        return 1;
    }
    const double frameTime = 1.0 / 60.0;
    // Rounds up to whole frames. The 1e-6 keeps a rounding error in the division from adding a
    // frame: 5 s gives 300, not 301, while 0.01 s (0.6 of a frame) gives 1 and 0 s gives none. The
    // longest run, 86400 s, is 5184000 frames, which fits even a 32-bit long.
    const long frames = static_cast<long>(std::ceil(seconds / frameTime - 1e-6));
    for (long k = 0; k < frames; ++k) world_->runFrame(frameTime);
    out << "ran " << frames << " frames (" << seconds << " s); running scene: '" << scenes_->activeSceneName()
        << "' with " << world_->sceneRoots().size() << " root objects, " << world_->keepAliveRoots().size()
        << " kept alive\n";
    for (platform::GameObject* root : world_->sceneRoots())
        out << "  " << root->path() << (root->activeSelf() ? "" : " (inactive)") << "\n";
    for (platform::GameObject* root : world_->keepAliveRoots()) out << "  " << root->path() << " (kept alive)\n";
    return 0;
}
