/*
 * Gives each device a serial when it is built and keeps a mutex-guarded table from serial to
 * pointer, so that a resource can name its device by number and later learn whether it still
 * lives. GpuCopies stores such serials beside GPU handles, with at most one copy per device.
 */
#include "platform/render/render_device.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {
std::mutex& liveMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<uint32_t, RenderDevice*>& liveDevices() {
    static std::unordered_map<uint32_t, RenderDevice*> devices;
    return devices;
}
uint32_t nextSerial = 1;
}  // namespace

const char* shaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return "lit";
        case ShaderKind::Unlit: return "unlit";
        case ShaderKind::Terrain: return "terrain";
        case ShaderKind::Shadow: return "shadow";
        case ShaderKind::Sky: return "sky";
    }
    return "?";
}

RenderDevice::RenderDevice() {
    std::lock_guard lock(liveMutex());
    serial_ = nextSerial++;
    liveDevices()[serial_] = this;
}

RenderDevice::~RenderDevice() {
    std::lock_guard lock(liveMutex());
    liveDevices().erase(serial_);
}

RenderDevice* RenderDevice::live(uint32_t serial) {
    std::lock_guard lock(liveMutex());
    auto it = liveDevices().find(serial);
    return it == liveDevices().end() ? nullptr : it->second;
}

GpuCopies::Copy* GpuCopies::find(const RenderDevice& device) {
    for (Copy& c : copies_)
        if (c.device == device.serial()) return &c;
    return nullptr;
}

GpuCopies::Copy& GpuCopies::add(const RenderDevice& device, GpuHandle handle, uint64_t revision) {
    // Dropping an earlier entry first keeps one per device. Only the record goes: the old GPU
    // handle is not destroyed here. The returned reference holds until the list next changes.
    remove(device);
    copies_.push_back({device.serial(), handle, revision});
    return copies_.back();
}

void GpuCopies::remove(const RenderDevice& device) {
    std::erase_if(copies_, [&](const Copy& c) { return c.device == device.serial(); });
}

}  // namespace platform
