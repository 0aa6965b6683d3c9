#pragma once
// Sprite: a part of a texture an Image shows. Scenes refer to sprites as assets:
//   "sprite:ui/pedal.json"   a sprite file, every key but "texture" optional:
//        {"texture": "textures/ui.png", "rect": [x, y, w, h], "textureSize": [w, h],
//         "uv": [u0, v0, u1, v1], "border": [left, bottom, right, top]}
//     "rect" (pixels from the texture's top-left) or "uv" pick the part; the default is the
//     whole texture. "border" (pixels) is what a sliced image keeps unscaled. Over a picture
//     file (see render/texture.h) the texture's size is the picture's, and a "textureSize"
//     must agree with it; over anything else a "rect" needs "textureSize".
//   "sprite:textures/pedal.png"  the whole of a texture file, at its size when it is a picture.
// A picture a sprite names is checked when the sprite is: missing or broken, the scene that
// refers to the sprite does not load.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec4.h"

namespace platform {

class ContentFiles;
class JsonNode;

class Sprite : public Object {
public:
    static void describe(TypeBuilder<Sprite>& t);

    std::string name;
    std::string texture;        // a texture file below the content folder, or a render texture
    Vec4 uv{0, 0, 1, 1};        // u0, v0, u1, v1; v grows downwards
    Vec2 size{0, 0};            // its natural size in pixels; 0 when unknown
    Vec4 border{0, 0, 0, 0};    // left, bottom, right, top, in pixels
};

// What a sprite file says, checked (plain data: a loader thread may parse it).
struct SpriteData {
    std::string texture;
    Vec4 uv{0, 0, 1, 1};
    Vec2 size{0, 0};
    Vec4 border{0, 0, 0, 0};
};

// The size of the picture file a texture reference names, (0, 0) for none; throws SceneError
// for a missing or broken picture.
using PictureSizeOf = std::function<Vec2(const std::string& texture)>;

// Throws SceneError naming the file and the JSON path of the fault.
SpriteData parseSprite(const JsonNode& root, const std::string& file, const PictureSizeOf& pictureSize = {});
// The sprite of a file ("*.json") or of a whole texture, made once per content folder and kept
// for the life of the program. Main thread; throws SceneError.
Sprite* loadSprite(ContentFiles& files, const std::string& path);

// Registers the "sprite" asset kind (done by registerUiTypes).
void registerSpriteAssetKind();

}  // namespace platform
