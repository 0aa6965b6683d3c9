#pragma once
// PictureDecoder: PNG and JPEG pictures (downloaded icons, cached files) decoded on a worker
// thread of its own, so a frame never pays for a decode.
//
// decode() and decodeFile() queue the work and return at once; the worker decodes the pixels
// (decodePicturePixels, one picture at a time, in the order asked); poll(), on the main thread,
// makes the Texture of each finished picture and calls its completion. Bytes that are not a
// PNG or JPEG picture, or that do not decode, complete with the error and no texture. The
// texture is made without mipmaps unless asked (the chain is then built in poll()).
//
// Installed in a world (install()), the decoder polls itself at the start of every frame, held
// frames included. Destroying the decoder drops what is queued and waits for the picture being
// decoded at that moment; the completions of dropped work are not called. A completion that
// throws is caught and logged; it never leaves poll().

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/picture.h"

namespace platform {

class PictureDecoder : public FrameSubsystem {
public:
    using JobId = uint64_t;
    // Called once per job on the polling thread; `picture.texture` is null and `picture.error`
    // says why when it failed (a file's error names the file). The texture is the caller's.
    using Completion = std::function<void(DecodedPicture& picture)>;

    PictureDecoder();
    ~PictureDecoder() override;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // A decoder owned by `world` that polls at the start of each of its frames; one per world
    // (a second install returns the first).
    static PictureDecoder& install(World& world);
    static PictureDecoder* of(const World& world);
    // The decoder of World::currentOrNull(), or null.
    static PictureDecoder* current();

    // Queues a decode of `bytes` (copied) into a texture named `name`. The id is never 0.
    JobId decode(std::span<const uint8_t> bytes, std::string name, Completion done, bool mipmaps = false);
    JobId decode(std::vector<uint8_t>&& bytes, std::string name, Completion done, bool mipmaps = false);
    // The same for a file, read on the worker too; the texture is named after the file.
    JobId decodeFile(std::filesystem::path file, Completion done, bool mipmaps = false);
    // Drops a job; its completion is not called. False when it is not waiting or running.
    bool cancel(JobId id);
    // Jobs queued, being decoded, or decoded and waiting for poll().
    size_t pending() const;

    // Makes the textures of the finished jobs and calls their completions; never waits for the
    // worker. Returns how many completions it called.
    size_t poll();

    void pollInput() override { poll(); }

private:
    struct Job {
        JobId id = 0;
        std::vector<uint8_t> bytes;
        std::filesystem::path file;  // empty: decode `bytes`
        std::string name;
        bool mipmaps = false;
        Completion done;
        PicturePixels pixels;
        std::string error;
    };
    JobId enqueue(Job job);
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;        // waiting for the worker
    JobId running_ = 0;            // the job the worker holds, 0 when none
    bool runningCancelled_ = false;
    std::deque<Job> finished_;     // decoded, waiting for poll()
    bool stopping_ = false;
    JobId nextId_ = 1;
    std::thread worker_;  // started on the first job
    // Cleared by the destructor, so a poll whose completion destroyed the decoder stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
