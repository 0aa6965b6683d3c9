#include "platform/render/texture.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/animation/content_reader.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

Texture::~Texture() {
    gpu_.releaseAll([](RenderDevice& d, GpuHandle h) { d.destroyTexture(h); });
}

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
    pixels.resize(static_cast<size_t>(width_) * height_ * bpp, 0);
    levels_.clear();
    levels_.push_back(std::move(pixels));
    int w = width_, h = height_;
    while (mipmaps && (w > 1 || h > 1)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<uint8_t>& src = levels_.back();
        std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * bpp);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bpp; ++c) {
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    const int sum = src[(static_cast<size_t>(y0) * w + x0) * bpp + c] + src[(static_cast<size_t>(y0) * w + x1) * bpp + c] +
                                    src[(static_cast<size_t>(y1) * w + x0) * bpp + c] + src[(static_cast<size_t>(y1) * w + x1) * bpp + c];
                    dst[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
        levels_.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
    ++revision_;
}

uint64_t Texture::hash() const {
    uint64_t h = 1469598103934665603ull;
    auto feed = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int v : {width_, height_})
        for (int k = 0; k < 4; ++k) feed(static_cast<uint8_t>(v >> (8 * k)));
    if (!levels_.empty())
        for (uint8_t b : levels_.front()) feed(b);
    return h;
}

std::unique_ptr<Texture> generateTexture(const TextureRecipe& recipe) {
    std::vector<uint8_t> pixels = generateTexturePixels(recipe);
    if (pixels.empty()) return nullptr;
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

std::string stemOf(const std::string& reference) { return std::filesystem::path(reference).stem().string(); }

bool isFileReference(const std::string& reference) {
    return reference.size() > 5 && reference.compare(reference.size() - 5, 5, ".json") == 0;
}

}  // namespace

TextureRecipe parseTextureFile(ContentFiles& files, const std::string& path) {
    auto doc = files.json(path);
    const JsonNode& root = doc->root();
    ContentReader in(path);
    in.requireObject(root, "", "a texture object");
    in.checkKeys(root, "", {"generator", "size", "seed", "tint", "wrap"});
    TextureRecipe recipe;
    const JsonNode* g = root.find("generator");
    if (!g) in.fail("", "a texture needs a \"generator\" (one of " + knownGenerators() + ")");
    recipe.generator = in.nonEmptyString(*g, "/generator");
    if (!isTextureGenerator(recipe.generator))
        in.fail("/generator", "unknown texture generator '" + recipe.generator + "' (known: " + knownGenerators() + ")");
    if (const JsonNode* v = root.find("size")) {
        recipe.size = in.integer(*v, "/size");
        if (recipe.size < 8 || recipe.size > 2048 || (recipe.size & (recipe.size - 1)) != 0)
            in.fail("/size", "expected a power of two from 8 to 2048, got " + std::to_string(recipe.size));
    }
    if (const JsonNode* v = root.find("seed")) {
        const int seed = in.integer(*v, "/seed");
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

void checkTextureReference(ContentFiles* files, const std::string& reference) {
    if (isTextureGenerator(reference)) return;
    if (isFileReference(reference) && files) {
        const std::filesystem::path full = files->resolve(reference);
        if (std::filesystem::exists(full)) {
            parseTextureFile(*files, reference);
            return;
        }
    }
    if (isTextureGenerator(stemOf(reference))) return;
    throw SceneError(reference + ": /: unknown texture generator '" + stemOf(reference) + "' (known: " +
                     knownGenerators() + ")");
}

Texture* findTexture(const std::string& reference, ContentFiles* files) {
    static std::map<std::string, std::unique_ptr<Texture>> cache;
    static std::set<std::string> refused;
    const std::string key = (files && isFileReference(reference) ? files->root().string() + "\n" : std::string()) + reference;
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (refused.count(key)) return nullptr;
    try {
        checkTextureReference(files, reference);
        TextureRecipe recipe;
        if (isTextureGenerator(reference)) {
            recipe.generator = reference;
        } else if (files && isFileReference(reference) && std::filesystem::exists(files->resolve(reference))) {
            recipe = parseTextureFile(*files, reference);
        } else {
            recipe.generator = stemOf(reference);
        }
        std::unique_ptr<Texture> t = generateTexture(recipe);
        t->name = reference;
        Texture* raw = t.get();
        cache.emplace(key, std::move(t));
        return raw;
    } catch (const SceneError& e) {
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
    registerAssetKind(std::move(kind));
}

void Texture::describe(TypeBuilder<Texture>& t) {
    t.field("name", &Texture::name)
        .property<int>("width", [](const Texture& t) { return t.width(); })
        .property<int>("height", [](const Texture& t) { return t.height(); });
}

}  // namespace platform
