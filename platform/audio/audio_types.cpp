/*
 * Connects "clip:" scene references to decoded sounds in two steps. checkClip() decodes a file and
 * parks the samples; loadClip() takes them, or decodes the file itself when none wait, and turns
 * them into a clip that the library owns. Both use the same normalized path as key and share one
 * mutex-guarded library. A bad file makes the check throw SceneError, while the load logs it and
 * returns null.
 */
#include "platform/audio/audio_types.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// Clips that scenes load, one per file, kept for the rest of the program: scenes, prefab
// templates and playing sources refer to them by handle.
struct ClipLibrary {
    // Guards both maps. Decoding runs without it, so a slow file does not block work on other
    // clips.
    std::mutex mutex;
    std::map<std::string, ClipSamples> checked;  // decoded by a check, waiting for the load
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
};

ClipLibrary& library() {
    static ClipLibrary l;
    return l;
}

// Purely textual: "sounds/a/../click.wav" and "sounds/click.wav" share a key, but links are not
// followed.
std::string keyOf(const std::filesystem::path& file) { return file.lexically_normal().string(); }

// Throws SceneError naming the file (as the scene names it).
ClipSamples decode(ContentFiles& files, const std::string& path) {
    const std::string bytes = readContentFile(files, path);
    try {
        return decodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), path);
    } catch (const AudioFileError& e) {
        throw SceneError(e.what());
    }
}

void checkClip(ContentFiles& files, const std::string& path) {
    const std::filesystem::path file = files.resolve(path);
    const std::string key = keyOf(file);
    ClipLibrary& lib = library();
    {
        std::lock_guard lock(lib.mutex);
        // A file that is already loaded or waiting is not read again, so later changes on disk go
        // unseen here.
        if (lib.clips.count(key) || lib.checked.count(key)) return;
    }
    ClipSamples samples = decode(files, path);
    std::lock_guard lock(lib.mutex);
    // If two checks decode the same file at once, emplace keeps the first result and drops the
    // second.
    lib.checked.emplace(key, std::move(samples));
}

Object* loadClip(ContentFiles& files, const std::string& path) {
    ClipLibrary& lib = library();
    std::filesystem::path file;
    std::string key;
    try {
        file = files.resolve(path);
        key = keyOf(file);
    } catch (const SceneError& e) {
        log::error(e.what());
        return nullptr;
    }
    std::optional<ClipSamples> samples;
    {
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.clips.find(key); it != lib.clips.end()) return it->second.get();
        if (auto it = lib.checked.find(key); it != lib.checked.end()) {
            // The samples move out and the emptied entry goes, so the decoded data is held once.
            samples = std::move(it->second);
            lib.checked.erase(it);
        }
    }
    if (!samples) {
        try {
            samples = decode(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            return nullptr;
        }
    }
    auto clip = std::make_unique<AudioClip>(file.stem().string(), std::move(*samples));
    AudioClip* raw = clip.get();
    std::lock_guard lock(lib.mutex);
    lib.clips.emplace(key, std::move(clip));
    return raw;
}

}  // namespace

void registerAudioTypes(TypeRegistry& r) {
    // If beginModule() refuses, nothing below is registered, the asset kind included.
    if (!r.beginModule("audio")) return;
    r.objectType<AudioClip>("AudioClip");
    r.component<AudioSource>("AudioSource");
    r.component<AudioListener>("AudioListener");
    AssetKind clips;
    clips.prefix = "clip";
    clips.type = typeid(AudioClip);
    clips.check = checkClip;
    clips.load = loadClip;
    registerAssetKind(std::move(clips));
}

}  // namespace platform
