#pragma once
// Material: how a surface is drawn: a colour, a main texture by name, lit or unlit, opaque or
// transparent, and per-texture offsets and scales (scrolling roads, belts, water).
//
// Material files ("material:materials/road.json"), every key optional:
//   {"color": [1, 1, 1, 1] or "#RRGGBB[AA]", "mainTexture": "textures/road.png",
//    "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "lit": true, "transparent": false}

#include <map>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"

namespace platform {

class ContentFiles;
class JsonNode;

class Material : public Object {
public:
    static void describe(TypeBuilder<Material>& t);

    static constexpr const char* kMainTexture = "_MainTex";

    std::string name;
    Color color = Color::white();
    std::string mainTexture;  // a texture file below the content folder; empty for none
    bool lit = true;
    bool transparent = false;

    Vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTexture, offset); }
    Vec2 mainTextureScale() const { return textureScale(kMainTexture); }
    void setMainTextureScale(Vec2 scale) { setTextureScale(kMainTexture, scale); }

    // Any texture slot by name; unset slots read as offset (0, 0) and scale (1, 1).
    Vec2 textureOffset(const std::string& slot) const;
    void setTextureOffset(const std::string& slot, Vec2 offset);
    Vec2 textureScale(const std::string& slot) const;
    void setTextureScale(const std::string& slot, Vec2 scale);

    // A new material with the same settings ("<name> (Instance)"); the caller owns it.
    std::unique_ptr<Material> clone() const;

private:
    std::map<std::string, Vec2, std::less<>> offsets_;
    std::map<std::string, Vec2, std::less<>> scales_;
};

// What a material file says, checked (plain data: a loader thread may parse it).
struct MaterialData {
    Color color = Color::white();
    std::string mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    bool lit = true;
    bool transparent = false;
};

// Throws SceneError naming the file and the JSON path of the fault.
MaterialData parseMaterial(const JsonNode& root, const std::string& file);
// A material object inside another file (a model's materials), at JSON path `path`.
MaterialData parseMaterial(const JsonNode& node, const std::string& file, const std::string& path);
// A material file; a picture it names (see texture.h) is checked with it.
MaterialData parseMaterial(ContentFiles& files, const std::string& path);
// A material that names a file for its texture (a texture file "textures/x.json" or a picture,
// see texture.h) is checked with it: a fault in that file is a SceneError at `path`/mainTexture
// of `file`.
void checkMaterialTexture(ContentFiles& files, const MaterialData& m, const std::string& file,
                          const std::string& path = "");
// The material of a file, made once per content folder and kept for the life of the program.
// Main thread; throws SceneError.
Material* loadMaterial(ContentFiles& files, const std::string& path);

// A new material with the settings of `data`.
std::unique_ptr<Material> makeMaterial(const MaterialData& data, std::string name);

// Registers the "material" asset kind (done by registerRenderTypes).
void registerMaterialAssetKind();

}  // namespace platform
