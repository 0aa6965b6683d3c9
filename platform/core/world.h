#pragma once
// World: the running game's scene objects, their lifecycle, the frame loop and the clock.
//
// Lifecycle of a component: awake (once, when it first exists in an active hierarchy), onEnable,
// start (once, before its first frame update), then per frame update, lateUpdate and per physics
// step fixedUpdate and the trigger and collision hooks, onDisable, onDestroy. Building a scene or
// instantiating a template runs awake and onEnable for every new active component first, in
// hierarchy order (parents before children), then start for all of them, before the next frame.
//
// A frame: poll input; the physics steps that scaled time owes (each: fixedUpdate, the physics
// backend's step with its trigger and collision callbacks); update; animation; routines; due
// delayed calls; lateUpdate; render; end-of-frame routines; deferred destruction; a requested
// scene change. While the application is paused a frame is held instead (setApplicationPaused).
//
// Files:
//   world.cpp            lifetime, objects (creating, attaching, reparenting, instantiating,
//                        destroying) and queries
//   world_lifecycle.cpp  activation, component states, the per-hook lists and the frame loop

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"

namespace platform {

// What the physics, input and render modules plug into the frame.
class FrameSubsystem {
public:
    virtual ~FrameSubsystem() = default;
    virtual void pollInput() {}
    // One fixed step of `dt` seconds, after every fixedUpdate of the step; delivers the step's
    // trigger and collision callbacks.
    virtual void physicsStep(float dt) {}
    // After every update of the frame, before routines and lateUpdate (animation runs here).
    virtual void afterUpdate() {}
    virtual void render() {}
    // Called when a frame has finished, after destruction (scene changes happen here).
    virtual void endFrame() {}
    // The application pause began (true) or ended, as the first frame it changes begins.
    virtual void applicationPause(bool paused) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world components live in; the newest world constructed. Throws when there is none.
    static World& current();
    static World* currentOrNull();

    // ---- objects
    // A new active object at the root of the running scene.
    GameObject* createObject(std::string name = "GameObject");
    // A new object outside any scene: no hooks run until it is attached. Templates and scenes
    // under construction are built this way.
    GameObject* createDetached(std::string name = "GameObject", Transform* parent = nullptr);
    // Detached roots join the running scene; then their lifecycle runs, all of them together:
    // awake and onEnable in hierarchy order, start later (flushStarts or the next frame).
    void attachToScene(GameObject* root);
    void attachToScene(const std::vector<GameObject*>& roots);
    // Clones `original` with its components, field values and children; references inside the
    // copied hierarchy are remapped to the copies.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Destroys a scene object (with its children) or a single component at the end of the
    // frame, or after `seconds` of scaled time.
    void destroy(Object* target, float seconds = 0);
    // Keeps a root object (the root of `object`) alive across scene loads.
    void dontDestroyOnLoad(GameObject* object);
    // Destroys every object of the running scene now, the last root first, keep-alive ones
    // excepted. Not for use inside a frame.
    void clearScene();

    const std::vector<GameObject*>& sceneRoots() const { return sceneRoots_; }
    const std::vector<GameObject*>& keepAliveRoots() const { return keepAliveRoots_; }
    size_t objectCount() const { return objects_.size(); }

    // The first active object with the tag, scene roots first, depth-first.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    // "/Root/Child/Leaf" (active or not), or a plain name (the first active object so named).
    GameObject* find(std::string_view pathOrName) const;
    // Visits every object of the running scene and the keep-alive roots, depth-first.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachUntil([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            found = o.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* t : o.getComponents<T>()) out.push_back(t);
        });
        return out;
    }

    // ---- time and the frame loop
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    void setTimeScale(float scale);
    // Runs one frame of `realSeconds` of unscaled time; held while the application is paused.
    void runFrame(double realSeconds);
    // The application pause: what a phone does to an app while another screen covers it (a
    // full-screen ad, say). While it holds, each frame is held: it moves the real clock
    // (Clock::realtime, not unscaledTime) and runs the subsystems' pollInput and render, then
    // the deferred destruction, so input, the covering screen's clock and buttons and the
    // drawing go on; no physics, hooks, routines, delayed calls, starts, scaled time or frame
    // count. A change takes effect as the next frame begins, when every subsystem hears of it
    // (applicationPause).
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return pauseRequested_; }
    // The subsystems' render phase runs on one frame in `frames` (1, the default: every frame),
    // the first frame included. A run that nobody watches (headless) keeps its drawing code
    // running without letting it cost most of every frame.
    void setDrawInterval(int frames);
    int drawInterval() const { return drawInterval_; }
    bool frameHeld() const { return clock_.held; }
    bool inFrame() const { return inFrame_; }
    void addSubsystem(FrameSubsystem* subsystem);
    // Safe during a phase: the leaving subsystem gets no further calls, the others all do.
    void removeSubsystem(FrameSubsystem* subsystem);
    // A subsystem the world owns: it joins the frame now and is freed after the world's objects.
    FrameSubsystem& adoptSubsystem(std::unique_ptr<FrameSubsystem> subsystem);
    template <class T>
    T* findSubsystem() const {
        for (FrameSubsystem* s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    Random& random() { return random_; }

    // Runs start for every component waiting for it (also done at the points the frame fixes).
    void flushStarts();
    // Frees what destroy() queued (also done at the end of each frame).
    void flushDestroyed();

    // ---- used by GameObject, Component and Transform
    void onActiveSelfChanged(GameObject& object);
    bool reparent(Transform& child, Transform* newParent, bool worldPositionStays);
    void onComponentEnabledChanged(Component& component);
    void onComponentAdded(Component& component);

private:
    enum class Placement { Detached, Scene, KeepAlive };
    GameObject* newObject(std::string name, Placement placement);
    std::vector<GameObject*>* rootList(Placement placement);
    Placement placementOf(const GameObject& o) const;
    void refreshHierarchy(GameObject& top);
    void collectActivation(GameObject& top, std::vector<GameObject*>& changed);
    void applyActivation(const std::vector<GameObject*>& changed);
    void refreshComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToHookLists(Component& c);
    void removeFromHookLists(Component& c);
    void compactHookLists();
    void runHookList(HookList list);
    void markDestroyed(GameObject& o);
    void destroyNow(GameObject& o);
    GameObject* cloneTree(const GameObject& source, std::vector<std::pair<Object*, Object*>>& pairs);
    GameObject* copyWithFields(const GameObject& original);
    void destroyComponentNow(Component& c);
    void freeObject(GameObject* o);
    bool forEachUntil(const std::function<bool(GameObject&)>& visit) const;
    void applyApplicationPause();
    void runHeldFrame(double raw);
    // Subsystems may join or leave while a phase runs: leavers are blanked, not erased, until
    // the phase is over.
    template <class F>
    void forEachSubsystem(F&& f) {
        ++iteratingSubsystems_;
        for (size_t i = 0; i < subsystems_.size(); ++i)
            if (subsystems_[i]) f(*subsystems_[i]);
        if (--iteratingSubsystems_ == 0) std::erase(subsystems_, nullptr);
    }

    Clock clock_;
    RoutineScheduler routines_{clock_};
    DelayedCalls delayedCalls_;
    Random random_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> sceneRoots_;
    std::vector<GameObject*> keepAliveRoots_;
    std::vector<GameObject*> detachedRoots_;

    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> hookLists_[kHookListCount];  // by HookList
    bool hookListDirty_[kHookListCount] = {false, false, false};
    int iteratingHooks_ = 0;

    std::vector<Ref<Object>> destroyQueue_;
    std::vector<FrameSubsystem*> subsystems_;
    std::vector<std::unique_ptr<FrameSubsystem>> ownedSubsystems_;
    int iteratingSubsystems_ = 0;
    bool inFrame_ = false;
    bool pauseRequested_ = false;
    bool pauseApplied_ = false;
    int drawInterval_ = 1;
    uint64_t drawTick_ = 0;  // frames since the last render phase, held ones included
    void renderPhase();
    int64_t heldSince_ = 0;
    World* previous_ = nullptr;

    friend class GameObject;
};

}  // namespace platform
