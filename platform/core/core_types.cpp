// Registration of the core's own types, so scenes and scripts can reach their state.

#include "platform/core/animation_curve.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace platform {

void registerCoreTypes(TypeRegistry& r) {
    registerAnimationCurve(r);
    r.component<Component>("Component")
        .property<bool>(
            "enabled", [](const Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.setEnabled(v); })
        .property<Ref<GameObject>>("gameObject",
                                   [](const Component& c) { return Ref<GameObject>(&c.gameObject()); });

    r.objectType<GameObject>("GameObject")
        .property<std::string>(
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

    r.component<Transform>("Transform")
        .property<Vec3>(
            "position", [](const Transform& t) { return t.position(); },
            [](Transform& t, const Vec3& v) { t.setPosition(v); })
        .property<Vec3>(
            "localPosition", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, const Vec3& v) { t.setLocalPosition(v); })
        .property<Quat>(
            "rotation", [](const Transform& t) { return t.rotation(); },
            [](Transform& t, const Quat& v) { t.setRotation(v); })
        .property<Quat>(
            "localRotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, const Quat& v) { t.setLocalRotation(v); })
        .property<Vec3>(
            "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, const Vec3& v) { t.setEulerAngles(v); })
        .property<Vec3>(
            "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, const Vec3& v) { t.setLocalEulerAngles(v); })
        .property<Vec3>(
            "localScale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, const Vec3& v) { t.setLocalScale(v); })
        .property<Vec3>("forward", [](const Transform& t) { return t.forward(); })
        .property<int>("childCount", [](const Transform& t) { return t.childCount(); })
        .property<Ref<Transform>>("parent", [](const Transform& t) { return Ref<Transform>(t.parent()); });
}

}  // namespace platform
