/*
 * Moves each job from queue_ through the worker to finished_, with one mutex guarding all three
 * stages. enqueue() adds at the back, work() takes from the front and decodes with the mutex
 * released, and poll() makes textures and calls completions on its caller's thread. Completions
 * also run without the mutex, so they may call decode(), cancel() or pending() without deadlock.
 */
#include "platform/render/picture_decoder.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace platform {

PictureDecoder::PictureDecoder() = default;

// Clearing alive_ tells a poll() further up the stack to stop. stopping_ is set under the mutex so
// the worker cannot miss it between its test and its sleep, and the join comes before the members
// it uses are destroyed.
PictureDecoder::~PictureDecoder() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

PictureDecoder& PictureDecoder::install(World& world) {
    if (PictureDecoder* existing = of(world)) return *existing;
    return static_cast<PictureDecoder&>(world.adoptSubsystem(std::make_unique<PictureDecoder>()));
}

PictureDecoder* PictureDecoder::of(const World& world) { return world.findSubsystem<PictureDecoder>(); }

PictureDecoder* PictureDecoder::current() {
    World* world = World::currentOrNull();
    return world ? of(*world) : nullptr;
}

PictureDecoder::JobId PictureDecoder::decode(std::span<const uint8_t> bytes, std::string name, Completion done,
                                             bool mipmaps) {
    // The copy lets the caller free its bytes at once, as the worker may read them much later.
    return decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(name), std::move(done), mipmaps);
}

PictureDecoder::JobId PictureDecoder::decode(std::vector<uint8_t>&& bytes, std::string name, Completion done,
                                             bool mipmaps) {
    Job job;
    job.bytes = std::move(bytes);
    job.name = std::move(name);
    job.done = std::move(done);
    job.mipmaps = mipmaps;
    return enqueue(std::move(job));
}

PictureDecoder::JobId PictureDecoder::decodeFile(std::filesystem::path file, Completion done, bool mipmaps) {
    Job job;
    // Taken before file is moved from on the next line.
    job.name = file.filename().string();
    job.file = std::move(file);
    job.done = std::move(done);
    job.mipmaps = mipmaps;
    return enqueue(std::move(job));
}

PictureDecoder::JobId PictureDecoder::enqueue(Job job) {
    JobId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = job.id = nextId_++;
        queue_.push_back(std::move(job));
        // Started under the mutex, so two first calls cannot both create a thread; the new worker
        // blocks until this scope ends.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return id;
}

// A waiting or finished job is erased at once. A running decode cannot be interrupted, so it is
// only flagged, and cancelling it a second time returns false.
bool PictureDecoder::cancel(JobId id) {
    std::lock_guard lock(mutex_);
    auto drop = [id](std::deque<Job>& jobs) {
        for (auto it = jobs.begin(); it != jobs.end(); ++it)
            if (it->id == id) {
                jobs.erase(it);
                return true;
            }
        return false;
    };
    if (drop(queue_) || drop(finished_)) return true;
    if (running_ == id && !runningCancelled_) {
        runningCancelled_ = true;  // the worker drops it when done
        return true;
    }
    return false;
}

size_t PictureDecoder::pending() const {
    std::lock_guard lock(mutex_);
    // Two queued, one running and one finished make 4; cancelling the running one makes it 3 at
    // once, though its decode goes on.
    return queue_.size() + finished_.size() + (running_ != 0 && !runningCancelled_ ? 1 : 0);
}

void PictureDecoder::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        // The condition is tested before sleeping and after each wake, so earlier jobs are seen
        // and spurious wakes do no harm.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = job.id;
        runningCancelled_ = false;
        // The job is now local to this thread, so callers can queue, cancel and poll during the
        // decode.
        lock.unlock();

        bool ok = false;
        if (job.file.empty()) {
            ok = decodePicturePixels(job.bytes, job.pixels, job.error);
        } else {
            ok = decodePictureFilePixels(job.file, job.pixels, job.error);
            if (!ok) job.error = job.file.string() + ": " + job.error;
        }
        if (!ok) job.pixels = {};
        job.bytes.clear();
        // clear() alone keeps the capacity, and the job may wait in finished_ for some time.
        job.bytes.shrink_to_fit();

        lock.lock();
        // Moving the job and resetting running_ under one lock keeps pending() from counting it
        // twice or missing it. A cancelled job is dropped here, its completion uncalled.
        if (!runningCancelled_ && !stopping_) finished_.push_back(std::move(job));
        running_ = 0;
        runningCancelled_ = false;
    }
}

size_t PictureDecoder::poll() {
    size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        waiting = finished_.size();
    }
    // One job at a time, so a completion may cancel a later one; what finishes meanwhile waits
    // for the next poll.
    const std::shared_ptr<bool> alive = alive_;
    size_t called = 0;
    for (size_t k = 0; k < waiting; ++k) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            // Completions called earlier in this loop may have cancelled jobs that were counted in
            // waiting.
            if (finished_.empty()) break;
            job = std::move(finished_.front());
            finished_.pop_front();
        }
        DecodedPicture picture;
        // Copied because the texture takes job.name, and the log messages below still need it.
        const std::string name = job.name;
        if (job.error.empty()) {
            picture.texture = std::make_unique<Texture>();
            picture.texture->name = std::move(job.name);
            picture.texture->setPixels(job.pixels.width, job.pixels.height, TextureFormat::RGBA8,
                                       std::move(job.pixels.rgba), job.mipmaps);
        } else {
            picture.error = std::move(job.error);
        }
        ++called;
        if (!job.done) continue;
        try {
            // Passed by reference so the completion can move the texture out; one left behind is
            // destroyed at the end of this turn.
            job.done(picture);
        } catch (const std::exception& e) {
            log::error("PictureDecoder: the completion for " + name + " threw: " + e.what());
        } catch (...) {
            log::error("PictureDecoder: the completion for " + name + " threw");
        }
        // alive is a local share of the flag, so it can still be read once the decoder is gone; no
        // member may be used between the completion and this test.
        if (!*alive) break;  // the completion destroyed the decoder
    }
    return called;
}

}  // namespace platform
