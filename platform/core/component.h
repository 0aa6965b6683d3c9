#pragma once
// Component: the unit of game behaviour. The engine calls its hooks in the order the engine
// contract fixes (see World); a component type overrides only the hooks it needs, and the
// engine only schedules per-frame and per-step work for types that override them.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class GameObject;
class Transform;
class World;
struct TypeInfo;
class Collider;
struct Collision;

// Which optional hooks a component type overrides; the engine keeps per-hook lists.
enum HookBits : uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
};

// The world's per-hook lists: the components that override each optional hook.
enum class HookList : uint8_t { Update, LateUpdate, FixedUpdate };
inline constexpr int kHookListCount = 3;

class Component : public Object {
public:
    static void describe(TypeBuilder<Component>& t);

    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_ || pendingDestroy_; }

    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string typeName() const;

    // Lifecycle hooks, called by the engine only.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}

    // Component lookup on the same object and around it.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    // Routines owned by this component. They stop for good when its object is deactivated or
    // destroyed; disabling the component alone does not stop them.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls: run the registered operation `op` of this component after `seconds` of
    // scaled time. Dropped if the component is destroyed first.
    void invoke(std::string_view op, float seconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;     // awake() has run
    bool enabledState_ = false; // onEnable() ran without a matching onDisable()
    bool startQueued_ = false;
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    int32_t listIndex_[kHookListCount] = {-1, -1, -1};  // position in each of the world's hook lists
    uint32_t routineCount_ = 0;             // routines this component owns
    friend class RoutineScheduler;
};

template <class T>
constexpr uint8_t hookMaskOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        mask |= kHookFixedUpdate;
    return mask;
}

}  // namespace platform
