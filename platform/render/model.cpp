/*
 * Turns a model's JSON into checked ModelData, builds a Model with meshes, placements and
 * materials resolved per part, and puts it on screen in one of two ways. Parsing does the
 * validation; the Model constructor relies on it, above all on parents coming before their
 * children. loadModel keeps one Model per content root and path, and the asset kind registered
 * here goes through it. ModelRenderer emits one render item per part from a single object, while
 * instantiateModel makes an object per part. Part indices are the shared key: parts, meshes and
 * matrices all line up by index.
 */
#include "platform/render/model.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/picture.h"
#include "platform/render/render_item.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// A plane may be flat: {10, 0, 10} passes as a plane but fails as a box, whose three sides must
// all exceed 0. A NaN side fails too, because its comparisons are false.
bool positiveSize(const std::string& primitive, Vec3 s) {
    if (primitive == "plane") return s.x > 0 && s.z > 0 && s.y >= 0;
    return s.x > 0 && s.y > 0 && s.z > 0;
}

}  // namespace

// Reads materials before parts, because parts name their materials and are resolved to slot
// numbers straight away. Each in.fail must not return: the code after it dereferences the pointer
// or iterator that was just found missing.
ModelData parseModel(const JsonNode& root, const std::string& file, ContentFiles* files) {
    ContentReader in(file);
    in.requireObject(root, "", "a model object");
    in.checkKeys(root, "", {"name", "materials", "parts"});
    ModelData model;
    model.name = std::filesystem::path(file).stem().string();
    if (const JsonNode* v = root.find("name")) model.name = in.nonEmptyString(*v, "/name");

    std::map<std::string, int> slots;
    if (const JsonNode* mats = root.find("materials")) {
        in.requireObject(*mats, "/materials", "an object of named materials");
        for (auto it = mats->begin(); it != mats->end(); ++it) {
            const std::string path = childPath("/materials", it.keyView());
            ModelMaterial m;
            m.name = it.key();
            if (it.value().is_string()) {
                m.file = in.nonEmptyString(it.value(), path);
                // Without `files` only the file name is kept and `data` stays at its defaults.
                if (files) {
                    try {
                        m.data = parseMaterial(*files, m.file);
                    } catch (const SceneError& e) {
                        // Reports the material file's error again at the place in this model that
                        // refers to it, so the message leads back to the reference.
                        in.fail(path, e.what());
                    }
                }
            } else {
                m.data = parseMaterial(it.value(), file, path);
                if (files) checkMaterialTexture(*files, m.data, file, path);
            }
            // The slot is the list's size before the push, so the first material gets 0. This must
            // come before the move, which empties m.name.
            slots[m.name] = static_cast<int>(model.materials.size());
            model.materials.push_back(std::move(m));
        }
    }

    const JsonNode* parts = root.find("parts");
    if (!parts) in.fail("", "a model needs \"parts\"");
    in.requireArray(*parts, "/parts", "an array of parts");
    if (parts->size() == 0) in.fail("/parts", "a model needs at least one part");
    std::map<std::string, int> partIndex;
    for (size_t k = 0; k < parts->size(); ++k) {
        const JsonNode& p = (*parts)[k];
        const std::string path = childPath("/parts", k);
        in.requireObject(p, path, "a part object");
        in.checkKeys(p, path, {"name", "primitive", "size", "position", "rotation", "scale", "material", "parent", "castShadows"});
        ModelPart part;
        part.name = "Part " + std::to_string(k);
        if (const JsonNode* v = p.find("name")) part.name = in.nonEmptyString(*v, path + "/name");
        // Checked after the default name is set, so defaults can clash as well: if part 0 is
        // called "Part 1" and part 1 has no name, part 1 is rejected. Parents and MeshFilter::part
        // refer to parts by name, so names must be unique.
        if (partIndex.count(part.name)) in.fail(path + "/name", "another part is already named '" + part.name + "'");
        const JsonNode* prim = p.find("primitive");
        if (!prim) in.fail(path, "a part needs a \"primitive\"");
        part.primitive = in.nonEmptyString(*prim, path + "/primitive");
        if (!isRenderPrimitive(part.primitive))
            in.fail(path + "/primitive", "unknown primitive '" + part.primitive +
                                             "' (known: box, sphere, cylinder, cone, plane, wheel, roundedBox, ring)");
        const JsonNode* size = p.find("size");
        if (!size) in.fail(path, "a part needs a \"size\"");
        part.size = in.vec3(*size, path + "/size");
        if (!positiveSize(part.primitive, part.size)) in.fail(path + "/size", "every side of a part must be above 0");
        if (const JsonNode* v = p.find("position")) part.position = in.vec3(*v, path + "/position");
        if (const JsonNode* v = p.find("rotation")) part.rotation = in.vec3(*v, path + "/rotation");
        if (const JsonNode* v = p.find("scale")) part.scale = in.vec3(*v, path + "/scale");
        if (const JsonNode* v = p.find("material")) {
            const std::string name = in.nonEmptyString(*v, path + "/material");
            auto it = slots.find(name);
            if (it == slots.end()) in.fail(path + "/material", "no material '" + name + "' in \"materials\"");
            part.material = it->second;
        } else if (!model.materials.empty()) {
            // With no materials at all the slot stays -1, for which Model::material returns null.
            part.material = 0;
        }
        if (const JsonNode* v = p.find("parent")) {
            const std::string name = in.nonEmptyString(*v, path + "/parent");
            auto it = partIndex.find(name);
            // Only parts already read are in partIndex, so a part can name neither itself nor a
            // later part. That rules out cycles and gives parent < k, which lets the Model
            // constructor and instantiateModel work in one pass.
            if (it == partIndex.end()) in.fail(path + "/parent", "no earlier part named '" + name + "'");
            part.parent = it->second;
        }
        if (const JsonNode* v = p.find("castShadows")) part.castShadows = in.boolean(*v, path + "/castShadows");
        // Registered only now, after the parent lookup, and before the move takes the name away.
        partIndex[part.name] = static_cast<int>(model.parts.size());
        model.parts.push_back(std::move(part));
    }
    return model;
}

ModelData parseModel(ContentFiles& files, const std::string& path) {
    auto doc = files.json(path);
    return parseModel(doc->root(), path, &files);
}

// Fills materials_ with one entry per slot, whatever its source. Materials from files are borrowed
// from loadMaterial; inline ones are owned by ownedMaterials_. The raw pointers stay good while
// that vector grows, since each Material has its own heap allocation.
Model::Model(ModelData data, ContentFiles* files) : data_(std::move(data)) {
    for (const ModelMaterial& m : data_.materials) {
        if (!m.file.empty() && files) {
            materials_.push_back(loadMaterial(*files, m.file));
            continue;
        }
        // The result is not used here; the lookup runs before makeMaterial, which is not handed
        // `files`.
        if (files && isPicturePath(m.data.mainTexture)) findTexture(m.data.mainTexture, files);
        ownedMaterials_.push_back(makeMaterial(m.data, data_.name + "/" + m.name));
        materials_.push_back(ownedMaterials_.back().get());
    }
    bool first = true;
    for (const ModelPart& p : data_.parts) {
        // A null mesh is stored as well, to keep meshes_ in step with data_.parts.
        meshes_.push_back(primitiveMesh(p.primitive, p.size));
        Mat4 local = Mat4::trs(p.position, Quat::euler(p.rotation), p.scale);
        // The parent's matrix already includes its own parents, so one product is enough. With no
        // rotation or scale, a parent at (0, 1, 0) and a child at (2, 0, 0) put the child at (2,
        // 1, 0).
        if (p.parent >= 0) local = matrices_[p.parent] * local;
        matrices_.push_back(local);
        if (const Mesh* m = meshes_.back()) {
            const Bounds b = transformBounds(local, m->bounds());
            // The first box replaces bounds_ instead of being merged, so the default value cannot
            // widen the result.
            if (first) bounds_ = b, first = false;
            else bounds_.encapsulate(b);
        }
    }
}

Model::~Model() = default;

int Model::findPart(const std::string& name) const {
    for (size_t k = 0; k < data_.parts.size(); ++k)
        if (data_.parts[k].name == name) return static_cast<int>(k);
    return -1;
}

// Out-of-range indices give null here, whereas partMatrix does no range check.
const Mesh* Model::partMesh(int part) const {
    return part >= 0 && part < partCount() ? meshes_[part] : nullptr;
}

Material* Model::material(int slot) const {
    return slot >= 0 && slot < materialCount() ? materials_[slot] : nullptr;
}

// The root is part of the key, so the same path under two content folders gives two models. A
// parse error leaves before the emplace, so a failure is not cached and the next call reads the
// file again. Entries are not removed, which keeps returned pointers valid.
Model* loadModel(ContentFiles& files, const std::string& path) {
    static std::map<std::string, std::unique_ptr<Model>> cache;
    const std::string key = files.root().string() + "\n" + path;
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto model = std::make_unique<Model>(parseModel(files, path), &files);
    Model* raw = model.get();
    cache.emplace(key, std::move(model));
    return raw;
}

void registerModelAssetKind() {
    AssetKind kind;
    kind.prefix = "model";
    kind.type = typeid(Model);
    // Parses afresh, past the cache, and drops the result; a SceneError goes on to the caller.
    // `load` below instead logs it and returns null.
    kind.check = [](ContentFiles& files, const std::string& path) { parseModel(files, path); };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* {
        try {
            return loadModel(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            return nullptr;
        }
    };
    registerAssetKind(std::move(kind));
}

// ---- ModelRenderer

void ModelRenderer::onEnable() {
    Renderer::onEnable();
    // Slots start as the model's materials, so material(slot) copies the model's look.
    if (const Model* m = model.get(); m && materials.empty())
        for (int k = 0; k < m->materialCount(); ++k) setSharedMaterial(m->material(k), k);
}

// Falls back slot by slot, so a renderer that overrides only some slots still gets the model's
// material for the others. The result can be null, as for a part with slot -1 when neither source
// has a material.
const Material* ModelRenderer::slotMaterial(int slot) const {
    if (const Material* own = materialToDraw(slot)) return own;
    const Model* m = model.get();
    return m ? m->material(slot) : nullptr;
}

// Transforms the one box around the whole model; collect gives each item its own part's box
// instead.
Bounds ModelRenderer::bounds() const {
    const Model* m = model.get();
    if (!m) return Renderer::bounds();
    return transformBounds(transform().localToWorldMatrix(), m->bounds());
}

// Appends to `out` without clearing it. A part casts a shadow only if both the renderer and the
// part allow it: with the part's flag off, it is still emitted in the colour pass but left out of
// the shadow pass.
void ModelRenderer::collect(const RenderView& view, std::vector<RenderItem>& out) const {
    const Model* m = model.get();
    if (!m) return;
    if (view.shadowPass && !castShadows) return;
    const Mat4& objectMatrix = transform().localToWorldMatrix();
    for (int k = 0; k < m->partCount(); ++k) {
        const Mesh* mesh = m->partMesh(k);
        const ModelPart& part = m->data().parts[k];
        if (!mesh || (view.shadowPass && !part.castShadows)) continue;
        RenderItem item;
        item.mesh = mesh;
        // The part's placement applies first, then the object's.
        item.world = objectMatrix * m->partMatrix(k);
        item.bounds = transformBounds(item.world, mesh->bounds());
        item.material = slotMaterial(part.material);
        item.renderer = this;
        item.castShadows = castShadows && part.castShadows;
        item.receiveShadows = receiveShadows;
        item.cullDistance = cullDistance;
        out.push_back(item);
    }
}

GameObject* instantiateModel(World& world, const Model& model, Transform* parent) {
    GameObject* root = world.createObject(model.name());
    if (parent) root->transform().setParent(parent, false);
    std::vector<GameObject*> objects;
    for (int k = 0; k < model.partCount(); ++k) {
        const ModelPart& p = model.data().parts[k];
        GameObject* o = world.createObject(p.name);
        // objects[k] belongs to part k, and a parent's index is lower than its child's, so the
        // parent object already exists.
        Transform* above = p.parent >= 0 ? &objects[p.parent]->transform() : &root->transform();
        o->transform().setParent(above, false);
        // Set after parenting, so these values are relative to the parent object. `size` is not
        // applied here because the part's mesh is already built to that size; only `scale` goes on
        // the transform.
        o->transform().setLocalPosition(p.position);
        o->transform().setLocalRotation(Quat::euler(p.rotation));
        o->transform().setLocalScale(p.scale);
        auto* filter = o->addComponent<MeshFilter>();
        filter->model = const_cast<Model*>(&model);
        filter->part = p.name;
        auto* renderer = o->addComponent<MeshRenderer>();
        renderer->castShadows = p.castShadows;
        if (Material* m = model.material(p.material)) renderer->setSharedMaterial(m);
        objects.push_back(o);
    }
    return root;
}

void Model::describe(TypeBuilder<Model>& t) {
    t.property<std::string>("name", [](const Model& m) { return m.name(); })
        .property<int>("partCount", [](const Model& m) { return m.partCount(); });
}

void ModelRenderer::describe(TypeBuilder<ModelRenderer>& t) {
    t.field("model", &ModelRenderer::model)
        .field("castShadows", &ModelRenderer::castShadows)
        .field("receiveShadows", &ModelRenderer::receiveShadows)
        .field("cullDistance", &ModelRenderer::cullDistance);
}

}  // namespace platform
