/*
 * Passes a message to the newest UI system, which shows and logs it; with no UI system the message
 * is only logged and the current text is empty.
 */
#include "platform/ui/toast.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Toast::show(const std::string& text) {
    if (UISystem* ui = UISystem::currentOrNull())
        ui->showToast(text, kSeconds);
    else
        log::info("toast: " + text);
}

std::string Toast::text() {
    const UISystem* ui = UISystem::currentOrNull();
    return ui ? ui->toastText() : std::string();
}

void Toast::describe(TypeBuilder<Toast>& t) { t.staticOp("show", &Toast::show); }

}  // namespace platform
