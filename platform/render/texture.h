#pragma once
// Texture: an image the renderer samples, with its mip chain. A texture is either made by code
// or decoded from a picture file. A generator (grass, road, stop sign, ...) paints it from a
// seed, using integer arithmetic only, so the same generator, size and seed give the same bytes
// in every run and on every platform. Pictures are PNG or JPEG files (see picture.h).
//
// Texture references (a material's mainTexture, the "texture" asset kind, sprite textures),
// tried in this order:
//   "grass"                  a generator by name, at its default size and seed 1;
//   "textures/grass.json"    a texture file below the content folder:
//       {"generator": "grass", "size": 256, "seed": 1, "tint": "#FFFFFF", "wrap": "repeat"}
//       every key but "generator" optional; size is a power of two from 8 to 2048; wrap is
//       "repeat" or "clamp" (signs default to clamp);
//   "textures/logo.png"      a .png, .jpg or .jpeg file below the content folder: that picture,
//       RGBA8 with mipmaps, repeating; one texture per file and content folder, however it is
//       named; a missing or undecodable picture is refused when the scene that names it loads;
//   "textures/road.png"      a path that is no file there but whose file name (without folder
//       and extension) is a generator's name: that generator at its defaults (a stand-in until
//       the picture exists).
// Anything else is refused. Pixel rows are stored top row first.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/render/render_device.h"

namespace platform {

class ContentFiles;

class Texture final : public Object {
public:
    static void describe(TypeBuilder<Texture>& t);

    std::string name;
    bool repeat = true;
    bool linear = true;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // Level 0 first; one level when made without mipmaps.
    int levelCount() const { return static_cast<int>(levels_.size()); }
    const std::vector<uint8_t>& pixels(int level = 0) const { return levels_[level]; }
    std::vector<TextureLevel> levels() const;
    // Replaces the image; `mipmaps` builds the chain down to 1 x 1 by 2 x 2 averages.
    void setPixels(int width, int height, TextureFormat format, std::vector<uint8_t> pixels, bool mipmaps);
    // FNV-1a over the size and the bytes of level 0.
    uint64_t hash() const;
    uint64_t revision() const { return revision_; }

    GpuCopies& gpu() const { return gpu_; }
    ~Texture() override;

private:
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    std::vector<std::vector<uint8_t>> levels_;
    uint64_t revision_ = 0;
    mutable GpuCopies gpu_;
};

struct TextureRecipe {
    std::string generator;
    int size = 0;  // 0: the generator's default
    uint32_t seed = 1;
    Color tint = Color::white();
    int wrap = -1;  // -1: the generator's default, 0: clamp, 1: repeat
};

std::span<const std::string_view> textureGeneratorNames();
bool isTextureGenerator(std::string_view name);
int defaultTextureSize(std::string_view generator);
// Tiling textures repeat; signs and the particle dot clamp.
bool defaultTextureRepeat(std::string_view generator);
// RGBA pixels, rows top first, size * size * 4 bytes; empty for an unknown generator.
std::vector<uint8_t> generateTexturePixels(const TextureRecipe& recipe);
// A new texture with mipmaps; null for an unknown generator.
std::unique_ptr<Texture> generateTexture(const TextureRecipe& recipe);

// A texture file, checked. Throws SceneError naming the file and the JSON path.
TextureRecipe parseTextureFile(ContentFiles& files, const std::string& path);
// Whether a reference names a texture file ("textures/x.json") rather than a generator.
bool isTextureFileReference(const std::string& reference);
// Checks a reference (decoding a picture it names, once per file) without making a texture:
// loader threads call it. Throws SceneError naming the reference.
void checkTextureReference(ContentFiles* files, const std::string& reference);
// The size in pixels of the picture file a reference names, checked as above; (0, 0) for a
// reference that names no picture file (a generator, a texture file, a render texture).
// Throws SceneError for a picture reference that is missing or does not decode.
Vec2 pictureSize(ContentFiles& files, const std::string& reference);
// The texture a reference names, made once and kept for the program's life. Null, with one
// error logged per reference, when it names nothing. Main thread.
Texture* findTexture(const std::string& reference, ContentFiles* files = nullptr);

// Textures made at run time (a downloaded icon, say) for sprites and images to name: while one is
// added, a texture reference equal to its name draws it. Its owner removes it before the texture
// goes; of two with one name the newer wins. Main thread.
void addLiveTexture(const Texture& texture);
void removeLiveTexture(const Texture& texture);
const Texture* findLiveTexture(const std::string& name);

// Registers the "texture" asset kind (done by registerRenderTypes).
void registerTextureAssetKind();

}  // namespace platform
