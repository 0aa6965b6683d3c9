/*
 * Queues label requests with their own copy of the text, and keeps the list of living drawers,
 * which constructors join and destructors leave.
 */
#include "platform/ui/overlay_gui.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<OverlayDrawer*>& drawers() {
    // Created on first use, so drawers built during static initialisation can register.
    static std::vector<OverlayDrawer*> list;
    return list;
}
}  // namespace

void OverlayGui::label(Rect rect, std::string_view text, LabelStyle style) {
    labels_.push_back({rect, std::string(text), style});
}

OverlayDrawer::OverlayDrawer() { drawers().push_back(this); }

OverlayDrawer::~OverlayDrawer() { std::erase(drawers(), this); }

const std::vector<OverlayDrawer*>& OverlayDrawer::all() { return drawers(); }

}  // namespace platform
