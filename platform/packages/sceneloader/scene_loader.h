#pragma once
// SceneLoader: the loading screen. LoadScene(name) shows its panel and loads the scene in the
// background, filling the progress bar as the load goes on; the new scene replaces the old one
// when the load is ready. It counts frames, not game time, so it works at a time scale of 0.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace platform {

class AsyncLoad;

class SceneLoader : public Component {
public:
    static void describe(TypeBuilder<SceneLoader>& t);

    Ref<GameObject> panel;      // shown while loading; the loader's own object when not set
    Ref<Image> progressBar;     // optional: its fill shows the progress
    Ref<Text> progressText;     // optional: "42%"

    void LoadScene(const std::string& sceneName);
    bool isLoading() const { return loading_ != nullptr; }

private:
    Routine Track(std::shared_ptr<AsyncLoad> load);
    std::shared_ptr<AsyncLoad> loading_;
};

class TypeRegistry;
void registerSceneLoaderTypes(TypeRegistry& registry);

}  // namespace platform
