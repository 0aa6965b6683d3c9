/*
 * Turns parsed scene data into live game objects in three passes: first the objects with their
 * parents and components, then a table of reference targets, then the field values. A field may
 * refer to an object or component that comes later in the file, so the targets must all be there
 * before the first field is set. The passes are tied together by position: the lists built here
 * line up index by index with those in the scene data.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/asset_cache.h"

namespace platform {

namespace {

void resolve(Value& v, const std::vector<Object*>& targets) {
    switch (v.kind()) {
        case Value::Kind::Object:
            // A pending reference carries an index into targets, so index 2 becomes targets[2]; a
            // negative index leaves the value as it is.
            if (int ref = v.pendingRefIndex(); ref >= 0) v = Value(targets[ref]);
            break;
        case Value::Kind::List:
            for (Value& item : v.items()) resolve(item, targets);
            break;
        case Value::Kind::Record:
            for (NamedValue& f : v.fields()) resolve(f.value, targets);
            break;
        default: break;
    }
}

}  // namespace

std::vector<GameObject*> SceneBuilder::build(const SceneData& data) {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
    std::vector<GameObject*> roots;
    objects.reserve(data.objects.size());
    components.reserve(data.objects.size());

    for (const ObjectData& od : data.objects) {
        GameObject* o = world_.createDetached(od.name);
        o->setTag(od.tag);
        o->setLayer(od.layer);
        o->setActive(od.active);
        Transform& t = o->transform();
        t.setLocalPosition(od.position);
        t.setLocalRotation(od.rotation);
        t.setLocalScale(od.scale);
        // Objects come parents first, so objects[od.parent] has been filled in by an earlier turn
        // of this loop.
        if (od.parent >= 0)
            t.setParent(&objects[od.parent]->transform(), false);
        else
            roots.push_back(o);
        auto& list = components.emplace_back();
        for (const ComponentData& cd : od.components) {
            Component* c = o->addComponent(*cd.type);
            if (c) c->setEnabled(cd.enabled);
            // A null component is stored too, to keep the indices matching: if component 0 is
            // null, component 1 still sits in slot 1.
            list.push_back(c);
        }
        objects.push_back(o);
    }

    std::vector<Object*> targets;
    targets.reserve(data.refs.size());
    for (const RefTarget& r : data.refs) {
        if (!r.assetKind.empty())
            targets.push_back(assets_.load(world_, r.assetKind, r.assetPath));
        else if (r.component >= 0)
            targets.push_back(components[r.object][r.component]);
        else
            targets.push_back(objects[r.object]);
    }

    for (size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectData& od = data.objects[i];
        for (size_t k = 0; k < od.components.size(); ++k) {
            Component* c = components[i][k];
            if (!c) continue;
            for (const auto& [field, value] : od.components[k].fields) {
                // The scene data is const, so references are resolved in a copy.
                Value v = value;
                resolve(v, targets);
                std::string err;
                if (!field->set(c, v, err))
                    log::error(data.file + ": " + od.name + ":" + od.components[k].type->name + "." +
                               field->name + ": " + err);
            }
        }
    }
    return roots;
}

}  // namespace platform
