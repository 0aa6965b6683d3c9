#include "app/game/session.h"

#include <cmath>
#include <stdexcept>

#include "app/game/game_types.h"
#include "app/scenario/input_command.h"
#include "app/scenario/press_command.h"
#include "app/scenario/runner.h"
#include "app/scenario/touch_command.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/packages/joystick/virtual_joystick.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "platform/system/data_folder.h"

#ifndef CC_CONTENT_DIR
#define CC_CONTENT_DIR "content"
#endif

std::filesystem::path GameSession::defaultContentDir() { return CC_CONTENT_DIR; }

GameSession::GameSession(const Options& options) {
    const std::filesystem::path data = platform::openDataFolder(options.dataDir);
    platform::setDataFolder(data);
    platform::log::setFile(data / "crude-courier.log");
    platform::setStore(platform::Store::open(data / "prefs.db"));
    registerGameTypes();

    world_ = std::make_unique<platform::World>();
    world_->random().setSeed(options.seed);
    platform::PhysicsWorld::install(*world_);
    input_ = std::make_unique<platform::Input>(*world_);
    ui_ = std::make_unique<platform::UISystem>(*world_, *input_, platform::UISystem::kHeadlessScreen);
    joystick_ = std::make_unique<platform::VirtualJoystick>(*world_, *input_);
    std::unique_ptr<platform::AudioBackend> sound;
    if (!options.headless) {
        std::string error;
        sound = platform::SdlAudioBackend::open(error);
        if (sound)
            platform::log::info("audio: " + sound->name());
        else
            platform::log::info("audio: " + error + "; playing silent");
    }
    if (!sound) sound = std::make_unique<platform::SilentAudioBackend>();
    audio_ = std::make_unique<platform::AudioSystem>(*world_, std::move(sound));
    const std::filesystem::path content =
        options.contentDir.empty() ? defaultContentDir() : std::filesystem::path(options.contentDir);
    scenes_ = std::make_unique<platform::SceneManager>(*world_, content);
    scenes_->setDeterministic(options.headless);
    try {
        scenes_->loadBuildList();
    } catch (const platform::SceneError& e) {
        throw std::runtime_error(std::string("cannot start: ") + e.what());
    }
}

GameSession::~GameSession() {
    scenes_.reset();
    // Objects go before the subsystems they may still call while being destroyed.
    world_->clearScene();
    platform::PhysicsWorld::uninstall(*world_);
    audio_.reset();
    ui_.reset();
    joystick_.reset();
    input_.reset();
    world_.reset();
    platform::log::setFile({});
}

int GameSession::runScript(const std::string& file, std::ostream& out) {
    scenario::Script script;
    try {
        script = scenario::Script::load(file);
    } catch (const std::exception& e) {
        out << e.what() << "\n";
        return 2;
    }
    scenario::Runner runner(*world_, *scenes_, out);
    scenario::addInputCommand(runner);
    scenario::addPressCommand(runner);
    scenario::addTouchCommand(runner);
    return runner.run(script);
}

int GameSession::runHeadless(double seconds, std::ostream& out) {
    try {
        scenes_->loadNow(0);
    } catch (const platform::SceneError& e) {
        out << "the start-up scene did not load: " << e.what() << "\n";
        return 1;
    }
    const double frameTime = 1.0 / 60.0;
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
