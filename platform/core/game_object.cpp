/*
 * Holds the state changes, parent walks, component attachment and property registration of scene
 * objects. The hierarchy lives in the transforms, so parent queries go through them. The world is
 * told when an object's own active flag flips and when a component is attached. Registered
 * properties use the same setters as C++ callers, so the layer check covers them too.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace platform {

// transform_ is still null here and must be set before anything that walks the hierarchy, such as
// parentObject() or path().
GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("layer " + std::to_string(layer) + " for '" + name_ + "' is outside 0 to 31");
        return;
    }
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    // Setting the same value again does not reach the world. On a real change the flag is stored
    // first, so the world already sees the new state.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->onActiveSelfChanged(*this);
}

bool GameObject::isInScene() const {
    // inScene_ is meaningful on roots, so the answer for a child comes from the top of its
    // hierarchy.
    const GameObject* root = this;
    while (GameObject* p = root->parentObject()) root = p;
    return root->inScene_ || root->keepAlive_;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

std::string GameObject::path() const {
    std::string result;
    // Builds from the leaf upwards by prepending: "/Child" first, then "/Root/Child".
    for (const GameObject* o = this; o; o = o->parentObject()) result = "/" + o->name_ + result;
    return result;
}

void GameObject::attachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    // typeid(*raw) gives the dynamic type, so the concrete component is found even through a
    // Component pointer. Owner, hooks and type info are all in place before the world hears of it.
    raw->typeInfo_ = registry().find(typeid(*raw));
    components_.push_back(std::move(component));
    world_->onComponentAdded(*raw);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        log::error("cannot add " + type.name + " to '" + name_ + "': not a concrete component type");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    attachComponent(std::move(c), type.hooks);
    return raw;
}

// object must not be null, since the last line dereferences it for its dynamic type.
std::string describeObject(const Object* object) {
    if (auto* go = dynamic_cast<const GameObject*>(object)) return go->path();
    if (auto* c = dynamic_cast<const Component*>(object))
        return c->gameObject().path() + ":" + c->typeName();
    return registry().nameOf(typeid(*object));
}

void GameObject::describe(TypeBuilder<GameObject>& t) {
    t.property<std::string>(
            "name", [](const GameObject& o) { return o.name(); },
            [](GameObject& o, const std::string& v) { o.setName(v); })
        .property<std::string>(
            "tag", [](const GameObject& o) { return o.tag(); },
            [](GameObject& o, const std::string& v) { o.setTag(v); })
        .property<int>(
            "layer", [](const GameObject& o) { return o.layer(); },
            [](GameObject& o, const int& v) { o.setLayer(v); })
        .property<bool>(
            "active", [](const GameObject& o) { return o.activeSelf(); },
            [](GameObject& o, const bool& v) { o.setActive(v); })
        .property<bool>("activeInHierarchy", [](const GameObject& o) { return o.activeInHierarchy(); })
        .property<Ref<Transform>>("transform",
                                  [](const GameObject& o) { return Ref<Transform>(&o.transform()); })
        .opFn<bool>("SetActive", [](GameObject& o, bool v) { o.setActive(v); });
}

}  // namespace platform
