#pragma once
// ModelPreview: lays model files out side by side on a grey ground under a sun and renders them
// offscreen from a three-quarter view in front, the first model on the left.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/bounds.h"

namespace platform {
class ContentFiles;
}

class ModelPreview {
public:
    struct Options {
        int width = 0;   // 0: 360 per model, 640 to 2400
        int height = 0;    // 0: at least 480, nine twentieths of the width
        std::string sky = "clearDay";  // a RenderSettings sky preset
        float yaw = 35;                // degrees round the models from straight in front
        float pitch = 22;              // degrees above the ground
    };

    // Renders `models` (paths below the content folder). False with the reason in `error`
    // (no GL context, a model that does not load, a PNG that cannot be written).
    bool render(platform::ContentFiles& files, const std::vector<std::string>& models, const Options& options,
                const std::string& outFile, std::string& error);

    // Each model's bounds as loaded, in the order given (filled by render()).
    const std::vector<platform::Bounds>& bounds() const { return bounds_; }

private:
    std::vector<platform::Bounds> bounds_;
};
