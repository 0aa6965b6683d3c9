#pragma once
// Model files ("model:models/tanker_truck.json"): a prop built of primitive parts.
//
//   {"name": "Tanker truck",
//    "materials": {                       named materials, in slot order
//      "paint": {"color": "#C62828"},     a material object (the keys of material files), or
//      "road": "materials/road.json"},    a material file
//    "parts": [
//      {"name": "Cab", "primitive": "roundedBox", "size": [2.4, 2.2, 2.0],
//       "position": [0, 1.6, 2.9], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//       "material": "paint", "parent": "Chassis", "castShadows": true}]}
//
// Every part needs "primitive" (see mesh.h: box, sphere, cylinder, cone, plane, wheel,
// roundedBox, ring) and "size"; "name" (unique; default "Part N"), "position", "rotation"
// (Euler degrees), "scale", "material" (default: the first material, or plain white),
// "parent" (an earlier part, whose placement applies first) and "castShadows" are optional.
// A model's origin is its object's origin; the game's vehicles have +Z forward.
//
// ModelRenderer draws a whole model from one object: part i uses the material of its slot,
// the renderer's own materials (Renderer::materials, filled from the model when empty)
// first. instantiateModel() builds the model as a hierarchy of objects instead, one
// MeshFilter + MeshRenderer per part, for props whose parts move (wheels, the gate's arm).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/mat4.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

class ContentFiles;
class GameObject;
class JsonNode;
class Transform;
class World;

struct ModelPart {
    std::string name;
    std::string primitive;
    Vec3 size{1, 1, 1};
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    int material = -1;  // slot; -1 for none
    int parent = -1;    // an earlier part, or -1
    bool castShadows = true;
};

struct ModelMaterial {
    std::string name;
    MaterialData data;
    std::string file;  // the material file it came from, or empty for an inline material
};

struct ModelData {
    std::string name;
    std::vector<ModelMaterial> materials;
    std::vector<ModelPart> parts;
};

// Throws SceneError naming the file and the JSON path of the fault. `files` checks material
// files a model refers to (when null they are not looked at).
ModelData parseModel(const JsonNode& root, const std::string& file, ContentFiles* files = nullptr);
ModelData parseModel(ContentFiles& files, const std::string& path);

class Model final : public Object {
public:
    static void describe(TypeBuilder<Model>& t);

    explicit Model(ModelData data, ContentFiles* files = nullptr);
    ~Model() override;

    const std::string& name() const { return data_.name; }
    const ModelData& data() const { return data_; }
    int partCount() const { return static_cast<int>(data_.parts.size()); }
    // -1 when there is no part of that name.
    int findPart(const std::string& name) const;
    const Mesh* partMesh(int part) const;
    // The part's placement relative to the model's origin (its parents' placements included).
    const Mat4& partMatrix(int part) const { return matrices_[part]; }
    int materialCount() const { return static_cast<int>(materials_.size()); }
    Material* material(int slot) const;
    // The box around every part, relative to the model's origin.
    const Bounds& bounds() const { return bounds_; }

private:
    ModelData data_;
    std::vector<const Mesh*> meshes_;
    std::vector<Mat4> matrices_;
    std::vector<Material*> materials_;
    std::vector<std::unique_ptr<Material>> ownedMaterials_;
    Bounds bounds_;
};

// The model of a file, made once per content folder and kept for the program's life. Throws
// SceneError. Main thread.
Model* loadModel(ContentFiles& files, const std::string& path);
void registerModelAssetKind();

class ModelRenderer : public Renderer {
public:
    static void describe(TypeBuilder<ModelRenderer>& t);

    Ref<Model> model;
    bool castShadows = true;
    bool receiveShadows = true;
    // Metres from the camera beyond which it is not drawn; 0: where the fog hides it.
    float cullDistance = 0;

    // The material part slots draw with: this renderer's own, else the model's.
    const Material* slotMaterial(int slot) const;
    Bounds bounds() const override;
    void collect(const RenderView& view, std::vector<RenderItem>& out) const override;
    void onEnable() override;
};

// Builds `model` as objects: a root (named after the model, at the origin of `parent`) with a
// child per part. Parts with a parent part are children of that part's object.
GameObject* instantiateModel(World& world, const Model& model, Transform* parent = nullptr);

}  // namespace platform
