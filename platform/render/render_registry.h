#pragma once
// RenderRegistry: the cameras, lights, renderers and render settings enabled in a world, in the
// order they were enabled. Components join in onEnable and leave in onDisable, so the render
// system never walks the scene.

#include <vector>

#include "platform/core/ref.h"

namespace platform {

class World;
class Camera;
class Light;
class Renderer;
class RenderSettings;

template <class T>
class EnabledList {
public:
    void add(T* item) {
        if (!contains(item)) items_.push_back(item);
    }
    void remove(T* item) {
        for (size_t k = 0; k < items_.size(); ++k)
            if (items_[k].get() == item) {
                items_.erase(items_.begin() + static_cast<long>(k));
                return;
            }
    }
    bool contains(const T* item) const {
        for (const Ref<T>& r : items_)
            if (r.get() == item) return true;
        return false;
    }
    // The live members, in order; drops entries whose component is gone.
    std::vector<T*> live() {
        std::vector<T*> out;
        out.reserve(items_.size());
        bool stale = false;
        for (const Ref<T>& r : items_) {
            if (T* t = r.get()) out.push_back(t);
            else stale = true;
        }
        if (stale) std::erase_if(items_, [](const Ref<T>& r) { return r.get() == nullptr; });
        return out;
    }
    size_t size() const { return items_.size(); }

private:
    std::vector<Ref<T>> items_;
};

struct RenderRegistry {
    EnabledList<Camera> cameras;
    EnabledList<Light> lights;
    EnabledList<Renderer> renderers;
    EnabledList<RenderSettings> settings;

    static RenderRegistry& of(const World& world);
};

}  // namespace platform
