#pragma once
// PromoFiles: the cache files of one promo handler class, directly in the app's data folder:
// its descriptor ("Orvanta_SelfCrossPromo.json", say) and one icon per list position
// ("SelfCrossPromo_0.png", ...), which holds the downloaded bytes whatever their format. File
// names come from the list position alone, never from what a descriptor says, and every write
// is atomic, so a failed write leaves the old file.
//
// The icon of a file becomes a texture of its own (no mipmaps) and a sprite over the whole of
// it; PromoSprite keeps both alive for as long as an image shows them.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"

struct PromoSprite {
    PromoSprite() = default;
    PromoSprite(const PromoSprite&) = delete;
    PromoSprite& operator=(const PromoSprite&) = delete;
    // The image draws the texture by its name while the sprite lives.
    ~PromoSprite() {
        if (texture) platform::removeLiveTexture(*texture);
    }

    std::unique_ptr<platform::Texture> texture;
    std::unique_ptr<platform::Sprite> sprite;
    // Where the sprite's pivot sits and how many texture pixels make one unit.
    platform::Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 40;
};

class PromoFiles {
public:
    PromoFiles(std::string descriptorFile, std::string iconPrefix);

    const std::string& descriptorFile() const { return descriptorFile_; }
    std::string imageName(int index) const;

    std::filesystem::path GetSettingsFilePath() const;
    bool ConfigFileExists() const;
    std::filesystem::path GetImagePath(int index) const;
    bool ImageExists(int index) const;

    // False with `error` naming the file (no data folder, unreadable, refused name).
    bool readDescriptor(std::string& text, std::string& error) const;
    bool writeDescriptor(const std::string& text, std::string& error) const;
    bool deleteDescriptor(std::string& error) const;
    bool writeImage(int index, std::span<const uint8_t> bytes, std::string& error) const;
    bool deleteImage(int index, std::string& error) const;

    // The icon of a list position as a sprite; null with the reason in `error` when the file is
    // missing or no picture.
    std::unique_ptr<PromoSprite> GetSprite(int index, std::string& error) const;
    static platform::DecodedPicture LoadPNG(const std::filesystem::path& filePath);
    // A copy of the texture without mipmaps and a sprite over the whole of it; null with
    // `error` for no texture.
    static std::unique_ptr<PromoSprite> SpriteFromTex2d(const platform::Texture* tex, std::string& error);
    // A sprite over the whole of a texture decoded for it (no copy: nobody else holds it).
    static std::unique_ptr<PromoSprite> SpriteOwning(std::unique_ptr<platform::Texture> tex);

private:
    std::string descriptorFile_;
    std::string iconPrefix_;
};
