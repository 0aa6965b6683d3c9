#pragma once
// The immediate-mode overlay: components that implement OverlayDrawer are asked once per frame
// (in the render phase) to describe labels, which are drawn above every canvas and the toast.
// Rects are screen pixels from the top-left corner; labels wrap inside their rect's width.
//
//   class FrameTimeDisplay : public Component, public OverlayDrawer {
//       void onOverlayGui(OverlayGui& gui) override { gui.label({10, 10, 300, 40}, "16.7 ms"); }
//   };

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect.h"

namespace platform {

struct LabelStyle {
    int fontSize = 14;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct OverlayLabel {
    Rect rect;
    std::string text;
    LabelStyle style;
};

class OverlayGui {
public:
    void label(Rect rect, std::string_view text, LabelStyle style = {});
    // This frame's labels.
    const std::vector<OverlayLabel>& labels() const { return labels_; }
    void clear() { labels_.clear(); }

private:
    std::vector<OverlayLabel> labels_;
};

// Drawers that are components are asked only while active and enabled in a running scene.
class OverlayDrawer {
public:
    OverlayDrawer();
    virtual ~OverlayDrawer();
    OverlayDrawer(const OverlayDrawer&) = delete;
    OverlayDrawer& operator=(const OverlayDrawer&) = delete;

    virtual void onOverlayGui(OverlayGui& gui) = 0;

    // Every drawer in existence, oldest first.
    static const std::vector<OverlayDrawer*>& all();
};

}  // namespace platform
