#pragma once
// MenuSceneParts: how the menu panels switch and fill the scene parts they are given. A part the
// scene left unset changes nothing and is reported once per component and field.

#include <string>
#include <string_view>

#include "platform/core/once_log.h"
#include "platform/core/ref.h"

namespace platform {
class Component;
class GameObject;
class Text;
}  // namespace platform

class MenuSceneParts {
public:
    explicit MenuSceneParts(std::string component) : component_(std::move(component)) {}

    void show(const platform::Component& owner, const platform::Ref<platform::GameObject>& object,
              std::string_view field, bool on);
    void setText(const platform::Component& owner, const platform::Ref<platform::Text>& text, std::string_view field,
                 const std::string& value);
    // Child `index` of `parent`; null (reported once under `field`) when it has none.
    platform::GameObject* child(const platform::Component& owner, const platform::GameObject& parent, int index,
                                std::string_view field);
    void reportOnce(const platform::Component& owner, std::string_view key, std::string_view what);

private:
    std::string component_;
    platform::OnceLog reported_;
};
