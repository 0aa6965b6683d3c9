/*
 * Smooths the frame time in update() and draws it as text in onOverlayGui(). Both figures in the
 * label come from that one smoothed value, so they agree with each other.
 */
#include "scenery/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_system.h"

// Moves a tenth of the way to the newest frame time: from 0.020 s, a 0.030 s frame gives 0.021 s.
void fpsDisplay::update() { deltaTime += (platform::Time::deltaTime() - deltaTime) * 0.1f; }

namespace {
// Rounds half away from zero, as the label format always has.
std::string fixed(double value, int decimals) {
    if (std::isinf(value)) return value > 0 ? "\u221e" : "-\u221e";
    if (std::isnan(value)) return "NaN";
    const double scale = std::pow(10.0, decimals);
    // Rounded before printing because snprintf may round ties to even: 62.5 with no decimals
    // becomes 63 here, not 62.
    const double rounded = std::round(value * scale) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}
}  // namespace

std::string fpsDisplay::label(float frameSeconds) {
    const double msec = static_cast<double>(frameSeconds) * 1000.0;
    const double fps = 1.0 / static_cast<double>(frameSeconds);
    return fixed(msec, 1) + " ms (" + fixed(fps, 0) + " fps)";
}

void fpsDisplay::onOverlayGui(platform::OverlayGui& gui) {
    const platform::Vec2 screen = platform::UISystem::screenSizeOf(world());
    const int w = static_cast<int>(screen.x);
    const int h = static_cast<int>(screen.y);
    platform::LabelStyle style;
    // Whole-number division: a height of 1080 gives size 108.
    style.fontSize = (h * 2) / 20;
    style.color = platform::Color::white();
    style.alignment = platform::TextAnchor::UpperLeft;
    gui.label({0, 0, static_cast<float>(w), static_cast<float>((h * 2) / 100)}, label(deltaTime), style);
}

void fpsDisplay::describe(platform::TypeBuilder<fpsDisplay>& t) {
    t.field("deltaTime", &fpsDisplay::deltaTime);
}
