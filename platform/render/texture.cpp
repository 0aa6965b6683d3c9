/*
 * Turns a texture reference into a Texture with its mip chain and keeps the result. sourceOf
 * decides what a reference names; checkTextureReference follows that with parsing or decoding but
 * makes no texture, while findTexture takes the same path and then builds and caches one. The two
 * share the decoded picture entries, which a mutex and a once_flag guard, so a picture checked on
 * a loader thread is not decoded again on the main thread. The caches in findTexture and the list
 * of live textures have no lock and belong to the main thread.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/picture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

Texture::~Texture() {
    gpu_.releaseAll([](RenderDevice& d, GpuHandle h) { d.destroyTexture(h); });
}

// Level sizes are not stored, so they are worked out again with the halving setPixels uses; the
// two must stay in step. A 5 x 3 texture gives 5 x 3, 2 x 1, 1 x 1.
std::vector<TextureLevel> Texture::levels() const {
    std::vector<TextureLevel> out;
    int w = width_, h = height_;
    for (const auto& l : levels_) {
        out.push_back({w, h, l});
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return out;
}

void Texture::setPixels(int width, int height, TextureFormat format, std::vector<uint8_t> pixels, bool mipmaps) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    format_ = format;
    const int bpp = format == TextureFormat::R8 ? 1 : 4;
    // Makes the buffer exactly one level 0 image: short input is filled up with zero bytes and
    // long input is cut, so the averaging below stays within it.
    pixels.resize(static_cast<size_t>(width_) * height_ * bpp, 0);
    levels_.clear();
    levels_.push_back(std::move(pixels));
    int w = width_, h = height_;
    // Runs until both sides are 1, so a long thin image goes on halving its long side while the
    // short one stays at 1.
    while (mipmaps && (w > 1 || h > 1)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        // This reference points into levels_, and the push_back below may move its elements, so
        // src must not be used after it.
        const std::vector<uint8_t>& src = levels_.back();
        std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * bpp);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bpp; ++c) {
                    // The clamp matters once a side has reached 1: with w = 1, x0 and x1 are both
                    // 0 and that column counts twice. An odd side loses its last column or row: w
                    // = 5 gives nw = 2, which reads columns 0 to 3.
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    const int sum = src[(static_cast<size_t>(y0) * w + x0) * bpp + c] + src[(static_cast<size_t>(y0) * w + x1) * bpp + c] +
                                    src[(static_cast<size_t>(y1) * w + x0) * bpp + c] + src[(static_cast<size_t>(y1) * w + x1) * bpp + c];
                    // Adding 2 rounds to the nearest value, halves up: a sum of 6 gives 2, where
                    // plain division would give 1.
                    dst[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
        levels_.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
    // Lets a holder of a copy notice, by comparing revision(), that the image was replaced.
    ++revision_;
}

uint64_t Texture::hash() const {
    uint64_t h = 1469598103934665603ull;
    auto feed = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    // The size goes in first so that a 2 x 8 and a 4 x 4 image with equal bytes differ. Shifting
    // out the low byte first makes the result independent of the machine's byte order. Format and
    // smaller levels are left out.
    for (int v : {width_, height_})
        for (int k = 0; k < 4; ++k) feed(static_cast<uint8_t>(v >> (8 * k)));
    if (!levels_.empty())
        for (uint8_t b : levels_.front()) feed(b);
    return h;
}

std::unique_ptr<Texture> generateTexture(const TextureRecipe& recipe) {
    std::vector<uint8_t> pixels = generateTexturePixels(recipe);
    if (pixels.empty()) return nullptr;
    // Must pick the same size as generateTexturePixels, or setPixels would cut or pad the image.
    const int size = recipe.size > 0 ? recipe.size : defaultTextureSize(recipe.generator);
    auto t = std::make_unique<Texture>();
    t->name = recipe.generator;
    t->repeat = recipe.wrap < 0 ? defaultTextureRepeat(recipe.generator) : recipe.wrap == 1;
    t->setPixels(size, size, TextureFormat::RGBA8, std::move(pixels), true);
    return t;
}

namespace {

std::string knownGenerators() {
    std::string out;
    for (std::string_view n : textureGeneratorNames()) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// "textures/road.png" gives "road"; a bare "road" stays as it is.
std::string stemOf(const std::string& reference) { return std::filesystem::path(reference).stem().string(); }

// Whether something is at a file reference's path: anything counts (a directory, an unreadable
// file), so that reading it says what is wrong instead of a generator standing in.
bool somethingAt(ContentFiles& files, const std::string& reference) {
    // symlink_status does not follow links, so a dangling link counts as present. With an error
    // code it does not throw, and a failure other than "not found" gives another type, which also
    // counts as present.
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(files.resolve(reference), ec).type();
    return type != std::filesystem::file_type::not_found;
}

enum class Source { Generator, TextureFile, Picture, GeneratorByFileName };

// What a reference names, by the rules in texture.h; throws SceneError when it names nothing.
Source sourceOf(ContentFiles* files, const std::string& reference) {
    // Generator names come first, so "grass" is settled without touching the disk.
    if (isTextureGenerator(reference)) return Source::Generator;
    if (files && isTextureFileReference(reference) && somethingAt(*files, reference)) return Source::TextureFile;
    if (files && isPicturePath(reference) && somethingAt(*files, reference)) return Source::Picture;
    // Reached when no texture file or picture is at the path, or when there is no content folder;
    // the extension does not matter here.
    if (isTextureGenerator(stemOf(reference))) return Source::GeneratorByFileName;
    if (isPicturePath(reference)) throw SceneError(reference + ": there is no such picture file in the content folder");
    if (files && isTextureFileReference(reference))
        throw SceneError(reference + ": cannot read the file: there is no such file, and '" + stemOf(reference) +
                         "' is no texture generator (known: " + knownGenerators() + ")");
    throw SceneError(reference + ": /: unknown texture generator '" + stemOf(reference) + "' (known: " +
                     knownGenerators() + ")");
}

// A picture file, decoded once however many references and threads ask for it. Entries are
// never dropped, so references to them stay good.
struct PictureEntry {
    // Once call_once on this flag returns, the decode results are visible to the calling thread.
    // error, width and height do not change after that.
    std::once_flag decoded;
    std::string error;  // empty when it decoded
    int width = 0, height = 0;
    PicturePixels pixels;              // until the main thread makes the texture
    std::unique_ptr<Texture> texture;  // main thread only
};

PictureEntry& decodedPicture(ContentFiles& files, const std::string& reference) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<PictureEntry>> pictures;
    // Normalising makes "a/../logo.png" and "logo.png" share one entry. It works on the text of
    // the path alone, so links are not followed.
    const std::filesystem::path full = files.resolve(reference).lexically_normal();
    std::shared_ptr<PictureEntry> entry;
    {
        // The lock covers just the map lookup. Decoding happens outside it, so different pictures
        // can decode at the same time while threads wanting the same one wait at call_once.
        std::lock_guard lock(mutex);
        std::shared_ptr<PictureEntry>& slot = pictures[full.string()];
        if (!slot) slot = std::make_shared<PictureEntry>();
        entry = slot;
    }
    // A failed decode also completes the flag, so its error is kept and the file is not tried
    // again.
    std::call_once(entry->decoded, [&] {
        std::string error;
        if (decodePictureFilePixels(full, entry->pixels, error)) {
            entry->width = entry->pixels.width;
            entry->height = entry->pixels.height;
        } else {
            // An empty error means success to the callers, so a failure must leave some text.
            entry->error = error.empty() ? "cannot decode the picture" : error;
        }
    });
    // The static map holds its own pointer to the entry, so the reference outlives the local one.
    return *entry;
}

const PictureEntry& checkedPicture(ContentFiles& files, const std::string& reference) {
    const PictureEntry& e = decodedPicture(files, reference);
    if (!e.error.empty()) throw SceneError(reference + ": " + e.error);
    return e;
}

}  // namespace

// The length must exceed 5, so a bare ".json" is no reference. The comparison is case-sensitive.
bool isTextureFileReference(const std::string& reference) {
    return reference.size() > 5 && reference.compare(reference.size() - 5, 5, ".json") == 0;
}

TextureRecipe parseTextureFile(ContentFiles& files, const std::string& path) {
    auto doc = files.json(path);
    const JsonNode& root = doc->root();
    ContentReader in(path);
    in.requireObject(root, "", "a texture object");
    in.checkKeys(root, "", {"generator", "size", "seed", "tint", "wrap"});
    TextureRecipe recipe;
    const JsonNode* g = root.find("generator");
    // The code below dereferences g, so this relies on fail() throwing.
    if (!g) in.fail("", "a texture needs a \"generator\" (one of " + knownGenerators() + ")");
    recipe.generator = in.nonEmptyString(*g, "/generator");
    if (!isTextureGenerator(recipe.generator))
        in.fail("/generator", "unknown texture generator '" + recipe.generator + "' (known: " + knownGenerators() + ")");
    if (const JsonNode* v = root.find("size")) {
        recipe.size = in.integer(*v, "/size");
        // A power of two has a single bit set: 256 & 255 is 0, but 96 & 95 is 64. The range test
        // is needed too, because 0 would pass the bit test.
        if (recipe.size < 8 || recipe.size > 2048 || (recipe.size & (recipe.size - 1)) != 0)
            in.fail("/size", "expected a power of two from 8 to 2048, got " + std::to_string(recipe.size));
    }
    if (const JsonNode* v = root.find("seed")) {
        const int seed = in.integer(*v, "/seed");
        // Tested before the cast, which would turn -1 into 4294967295.
        if (seed < 0) in.fail("/seed", "expected a seed of 0 or more");
        recipe.seed = static_cast<uint32_t>(seed);
    }
    if (const JsonNode* v = root.find("tint")) recipe.tint = in.color(*v, "/tint");
    if (const JsonNode* v = root.find("wrap")) {
        const std::string w = in.string(*v, "/wrap");
        if (w != "repeat" && w != "clamp") in.fail("/wrap", "expected \"repeat\" or \"clamp\", got '" + w + "'");
        recipe.wrap = w == "repeat" ? 1 : 0;
    }
    return recipe;
}

// The switch runs for its exceptions alone; a parsed recipe is dropped and findTexture parses it
// again. Generators need no more, since sourceOf has already matched the name.
void checkTextureReference(ContentFiles* files, const std::string& reference) {
    switch (sourceOf(files, reference)) {
        case Source::TextureFile: parseTextureFile(*files, reference); break;
        case Source::Picture: checkedPicture(*files, reference); break;
        case Source::Generator:
        case Source::GeneratorByFileName: break;
    }
}

Vec2 pictureSize(ContentFiles& files, const std::string& reference) {
    // The path test comes first because sourceOf throws for a name it does not know, such as a
    // render texture's.
    if (!isPicturePath(reference) || sourceOf(&files, reference) != Source::Picture) return {0, 0};
    const PictureEntry& e = checkedPicture(files, reference);
    return {static_cast<float>(e.width), static_cast<float>(e.height)};
}


Texture* findTexture(const std::string& reference, ContentFiles* files) {
    static std::vector<std::unique_ptr<Texture>> generated;
    // Pointers here are not owned: generated textures belong to the vector above, picture textures
    // to their PictureEntry.
    static std::map<std::string, Texture*> cache;
    static std::set<std::string> refused;
    const bool inFolder = files && (isTextureFileReference(reference) || isPicturePath(reference));
    // The same file path in two content folders can name different images, so the folder is part
    // of the key. Plain generator names share one entry across folders.
    const std::string key = (inFolder ? files->root().string() + "\n" : std::string()) + reference;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // A reference refused once stays refused while the program runs, even if its file appears
    // later.
    if (refused.count(key)) return nullptr;
    try {
        TextureRecipe recipe;
        switch (sourceOf(files, reference)) {
            case Source::Picture: {
                PictureEntry& e = decodedPicture(*files, reference);
                if (!e.error.empty()) throw SceneError(reference + ": " + e.error);
                // Differently written paths have separate keys but can reach one entry; the first
                // to arrive makes the texture and gives it its name.
                if (!e.texture) {
                    e.texture = std::make_unique<Texture>();
                    e.texture->name = reference;
                    // Empties the entry's pixels, which is why the texture test above must guard
                    // it. The size is read from the entry's own fields, which pictureSize still
                    // needs afterwards.
                    e.texture->setPixels(e.width, e.height, TextureFormat::RGBA8, std::move(e.pixels.rgba), true);
                    e.pixels = {};
                }
                cache.emplace(key, e.texture.get());
                return e.texture.get();
            }
            case Source::TextureFile: recipe = parseTextureFile(*files, reference); break;
            case Source::Generator: recipe.generator = reference; break;
            case Source::GeneratorByFileName: recipe.generator = stemOf(reference); break;
        }
        // Not null here: each case above leaves a generator name that isTextureGenerator has
        // accepted.
        std::unique_ptr<Texture> t = generateTexture(recipe);
        t->name = reference;
        Texture* raw = t.get();
        generated.push_back(std::move(t));
        cache.emplace(key, raw);
        return raw;
    } catch (const SceneError& e) {
        // Other kinds of exception pass to the caller and leave the reference unmarked, so a later
        // call tries again.
        refused.insert(key);
        log::error(e.what());
        return nullptr;
    }
}

void registerTextureAssetKind() {
    AssetKind kind;
    kind.prefix = "texture";
    kind.type = typeid(Texture);
    kind.check = [](ContentFiles& files, const std::string& path) { checkTextureReference(&files, path); };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* { return findTexture(path, &files); };
    kind.pictureSize = [](ContentFiles& files, const std::string& path) { return pictureSize(files, path); };
    registerAssetKind(std::move(kind));
}

void Texture::describe(TypeBuilder<Texture>& t) {
    t.field("name", &Texture::name)
        .property<int>("width", [](const Texture& t) { return t.width(); })
        .property<int>("height", [](const Texture& t) { return t.height(); });
}

namespace {
std::vector<const Texture*>& liveTextures() {
    static std::vector<const Texture*> live;
    return live;
}
}  // namespace

void addLiveTexture(const Texture& texture) {
    // Removing first keeps a texture from being listed twice and moves one added again to the end,
    // where it counts as newest.
    removeLiveTexture(texture);
    liveTextures().push_back(&texture);
}

void removeLiveTexture(const Texture& texture) {
    std::vector<const Texture*>& live = liveTextures();
    // Compares addresses, not names, and does nothing for a texture that is not listed.
    live.erase(std::remove(live.begin(), live.end(), &texture), live.end());
}

const Texture* findLiveTexture(const std::string& name) {
    const std::vector<const Texture*>& live = liveTextures();
    // Searches from the newest back, so removing the newer of two equal names brings the older one
    // into use again. Names are read at search time, so a rename takes effect at once.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->name == name) return *it;
    return nullptr;
}

}  // namespace platform
