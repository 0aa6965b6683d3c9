#pragma once
// RenderTexture: a picture a camera draws into (the minimap) that materials and the UI can show.
// It has a colour buffer and, with `depth`, a depth buffer. Materials and sprites refer to it by
// its name (a material's mainTexture, a UI image's texture); names are unique among the live
// render textures, the newest one winning.
//
// The "renderTexture" asset kind: "renderTexture:minimap" (a 256 x 256 texture with depth named
// "minimap"), or "renderTexture:textures/minimap.json", a file
//     {"width": 512, "height": 512, "depth": true}
// named by its path. Assets live for the program's life.

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/render_device.h"

namespace platform {

class ContentFiles;

class RenderTexture final : public Object {
public:
    static void describe(TypeBuilder<RenderTexture>& t);

    RenderTexture() = default;
    RenderTexture(int width, int height, bool depth = true, std::string name = {});
    ~RenderTexture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    bool depth() const { return depth_; }
    // Sizes are clamped to 1..4096.
    void setSize(int width, int height);
    void setDepth(bool depth);
    const std::string& name() const { return name_; }
    void setName(std::string name);

    // The live render texture with that name, else null.
    static RenderTexture* find(const std::string& name);

    uint64_t revision() const { return revision_; }
    // Bumped each time a camera finishes drawing into it.
    uint64_t contentVersion() const { return contentVersion_; }
    void markDrawn() { ++contentVersion_; }
    GpuCopies& gpu() const { return gpu_; }

private:
    int width_ = 256, height_ = 256;
    bool depth_ = true;
    std::string name_;
    uint64_t revision_ = 1;
    uint64_t contentVersion_ = 0;
    mutable GpuCopies gpu_;
};

struct RenderTextureRecipe {
    int width = 256, height = 256;
    bool depth = true;
};
// Throws SceneError naming the file and the JSON path.
RenderTextureRecipe parseRenderTextureFile(ContentFiles& files, const std::string& path);
void registerRenderTextureAssetKind();

}  // namespace platform
