/*
 * Maps a descriptor and list positions to files in the data folder, and turns a cached icon into
 * something an image can draw. Reads, writes and deletes go through withFiles, which stops with an
 * error while there is no data folder. GetSprite follows the drawing path: the file is decoded,
 * its pixels are copied into a texture with a unique name, and texture and sprite leave together
 * in a PromoSprite. That name is registered as a live texture here and unregistered by
 * PromoSprite's destructor.
 */
#include "promo/promo_files.h"

#include "platform/net/data_files.h"
#include "platform/system/data_folder.h"

namespace {

// The data folder's files; false with `error` when the app has none yet.
bool withFiles(std::string& error, const auto& use) {
    // Asked for on each call, so file access works once dataFolder() gives a path, even if the
    // PromoFiles object was made earlier.
    const std::filesystem::path& folder = platform::dataFolder();
    if (folder.empty()) {
        error = "no data folder";
        return false;
    }
    return use(platform::net::DataFiles(folder));
}

}  // namespace

PromoFiles::PromoFiles(std::string descriptorFile, std::string iconPrefix)
    : descriptorFile_(std::move(descriptorFile)), iconPrefix_(std::move(iconPrefix)) {}

std::string PromoFiles::imageName(int index) const { return iconPrefix_ + std::to_string(index) + ".png"; }

std::filesystem::path PromoFiles::GetSettingsFilePath() const { return platform::dataFolder() / descriptorFile_; }

std::filesystem::path PromoFiles::GetImagePath(int index) const { return platform::dataFolder() / imageName(index); }

// No data folder counts as no cached descriptor; the reason is dropped, as the answer is a plain
// yes or no.
bool PromoFiles::ConfigFileExists() const {
    std::string error;
    return withFiles(error, [&](const platform::net::DataFiles& f) { return f.exists(descriptorFile_); });
}

bool PromoFiles::ImageExists(int index) const {
    std::string error;
    return withFiles(error, [&](const platform::net::DataFiles& f) { return f.exists(imageName(index)); });
}

bool PromoFiles::readDescriptor(std::string& text, std::string& error) const {
    return withFiles(error, [&](const platform::net::DataFiles& f) { return f.readText(descriptorFile_, text, error); });
}

bool PromoFiles::writeDescriptor(const std::string& text, std::string& error) const {
    return withFiles(error,
                     [&](const platform::net::DataFiles& f) { return f.writeText(descriptorFile_, text, error); });
}

bool PromoFiles::deleteDescriptor(std::string& error) const {
    return withFiles(error, [&](const platform::net::DataFiles& f) { return f.remove(descriptorFile_, error); });
}

bool PromoFiles::writeImage(int index, std::span<const uint8_t> bytes, std::string& error) const {
    return withFiles(error,
                     [&](const platform::net::DataFiles& f) { return f.writeBytes(imageName(index), bytes, error); });
}

bool PromoFiles::deleteImage(int index, std::string& error) const {
    return withFiles(error, [&](const platform::net::DataFiles& f) { return f.remove(imageName(index), error); });
}

platform::DecodedPicture PromoFiles::LoadPNG(const std::filesystem::path& filePath) {
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing; it is reported as a
    // missing file instead.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        platform::DecodedPicture none;
        none.error = filePath.string() + ": no such file";
        return none;
    }
    return platform::decodePictureFile(filePath, false);
}

namespace {
// A name of its own for each icon texture (the renderer keeps what a name drew), added to the
// textures drawn by name.
void makeDrawable(PromoSprite& s) {
    // One counter serves all handlers, so loading the same icon file again still gets a new name:
    // a texture named "a" that is the third to pass here becomes "promo-icon:3:a".
    static uint64_t serial = 0;
    s.texture->name = "promo-icon:" + std::to_string(++serial) + ":" + s.texture->name;
    s.sprite->texture = s.texture->name;
    // Registered last, once the name is final, because the sprite finds the texture by that name.
    platform::addLiveTexture(*s.texture);
}
}  // namespace

std::unique_ptr<PromoSprite> PromoFiles::SpriteFromTex2d(const platform::Texture* tex, std::string& error) {
    if (!tex) {
        error = "no texture to make a sprite of";
        return nullptr;
    }
    auto out = std::make_unique<PromoSprite>();
    out->texture = std::make_unique<platform::Texture>();
    out->texture->name = tex->name;
    // Only level 0 is copied, and the result does not depend on tex, which the caller may free
    // afterwards.
    out->texture->setPixels(tex->width(), tex->height(), tex->format(), tex->pixels(0), false);
    out->sprite = std::make_unique<platform::Sprite>();
    out->sprite->name = tex->name;
    out->sprite->texture = tex->name;
    out->sprite->uv = {0, 0, 1, 1};
    out->sprite->size = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    makeDrawable(*out);
    return out;
}

// The texture must not be null: it is read without a check.
std::unique_ptr<PromoSprite> PromoFiles::SpriteOwning(std::unique_ptr<platform::Texture> tex) {
    auto out = std::make_unique<PromoSprite>();
    out->sprite = std::make_unique<platform::Sprite>();
    out->sprite->name = tex->name;
    out->sprite->texture = tex->name;
    out->sprite->size = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // Name and size are read before this move, which leaves tex null.
    out->texture = std::move(tex);
    makeDrawable(*out);
    return out;
}

std::unique_ptr<PromoSprite> PromoFiles::GetSprite(int index, std::string& error) const {
    platform::DecodedPicture picture = LoadPNG(GetImagePath(index));
    if (!picture) {
        error = picture.error;
        return nullptr;
    }
    return SpriteFromTex2d(picture.texture.get(), error);
}
