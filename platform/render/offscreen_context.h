#pragma once
// OffscreenContext: an OpenGL ES 3 context with no window, for tests, benchmarks and headless
// screenshots. It uses EGL on Mesa's surfaceless platform, or a 1 x 1 pbuffer on the default
// display where that platform is missing. Render into targets; there is no default framebuffer.

#include <memory>
#include <string>

namespace platform {

class OffscreenContext {
public:
    // A new context, current on the calling thread; null with the reason when none can be made.
    static std::unique_ptr<OffscreenContext> create(std::string* whyNot = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool makeCurrent();

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace platform
