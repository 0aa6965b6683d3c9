/*
 * Turns the frame's pointers into press, drag and hover events for UI components, feeds on-screen
 * controls into the virtual input, and builds the draw list. The input poll runs in a fixed order:
 * layout, pointer events, hover, then feeding. Events go through references that are checked again
 * before each delivery, because a handler may disable or destroy a target. Hit testing and drawing
 * walk the same flattened list of graphics, one backwards and the other forwards, so what is drawn
 * last is hit first. The feeder list is shared by all worlds, so feeding skips components of other
 * worlds.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/safe_call.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/button_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

std::vector<UISystem*>& systems() {
    static std::vector<UISystem*> list;
    return list;
}

std::vector<Ref<Component>>& feeders() {
    static std::vector<Ref<Component>> list;
    return list;
}

struct Clip {
    bool on = false;
    Rect rect;
};

struct Entry {
    Graphic* graphic;
    ElementLayout layout;
    Clip clip;
};

// Appends an object's own graphics before its children's, which makes the list draw order. A mask
// takes effect after the object's own graphics are added, so it clips the children and not the
// object carrying it; nested masks clip to their intersection.
void collect(GameObject& o, const ElementLayout& layout, Clip clip, std::vector<Entry>& out) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->isDestroyed())
            out.push_back({g, layout, clip});
    if (const RectMask* mask = o.getComponent<RectMask>(); mask && mask->enabled()) {
        const Rect r = layout.screenBounds();
        clip = {true, clip.on ? clip.rect.intersection(r) : r};
    }
    for (Transform* t : o.transform().children()) {
        GameObject& child = t->gameObject();
        if (child.activeInHierarchy()) collect(child, childLayout(layout, child), clip, out);
    }
}

// Every drawing graphic of a canvas, in draw order.
std::vector<Entry> graphicsOf(Canvas& canvas) {
    std::vector<Entry> out;
    collect(canvas.gameObject(), canvasLayout(canvas), {}, out);
    return out;
}

void runLayout(GameObject& o, int phase) {
    for (const auto& c : o.components()) {
        if (!c->enabled() || c->isDestroyed()) continue;
        if (auto* lc = dynamic_cast<LayoutController*>(c.get()))
            safeCall(*c, "applyLayout", [&] { lc->applyLayout(phase); });
    }
    // A copy taken after this object's controllers ran: children they added are visited, and a
    // controller further down may change the list without upsetting the loop.
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* t : children)
        if (t->gameObject().activeInHierarchy()) runLayout(t->gameObject(), phase);
}

// A pointer target that may receive events now.
PointerTarget* live(const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerTarget*>(c);
}

template <class F>
void deliver(const Ref<Component>& ref, const char* what, F&& f) {
    // The target is looked up at each delivery, so an empty reference, or a component that has
    // gone or been switched off since the press, is skipped silently.
    if (PointerTarget* t = live(ref)) safeCall(*ref.get(), what, [&] { f(*t); });
}

}  // namespace

UISystem::UISystem(World& world, Input& input, Vec2 screenSize) : world_(world), input_(input), screen_(screenSize) {
    systems().push_back(this);
    world_.addSubsystem(this);
}

UISystem::~UISystem() {
    world_.removeSubsystem(this);
    // The on-screen source lets go of what it held, so nothing stays pressed after the UI goes.
    VirtualInput& virtualInput = VirtualInput::current();
    for (const auto& [name, count] : heldButtons_)
        if (count > 0) virtualInput.releaseButton(InputSource::OnScreen, name);
    for (const std::string& name : fedAxes_) virtualInput.setAxis(InputSource::OnScreen, name, 0);
    std::erase(systems(), this);
}

UISystem* UISystem::currentOrNull() { return systems().empty() ? nullptr : systems().back(); }

UISystem* UISystem::of(const World& world) {
    for (auto it = systems().rbegin(); it != systems().rend(); ++it)
        if (&(*it)->world_ == &world) return *it;
    return nullptr;
}

Vec2 UISystem::screenSizeOf(const World& world) {
    const UISystem* ui = of(world);
    return ui ? ui->screen_ : kHeadlessScreen;
}

void UISystem::setScreenSize(Vec2 size) {
    // Written as a negated test so that a NaN size is refused too; the old size then stays.
    if (!(size.x > 0 && size.y > 0)) {
        log::error("ui: a screen size must be positive");
        return;
    }
    screen_ = size;
}

Rect UISystem::safeArea() const { return safeAreaSet_ ? safeArea_ : Rect{0, 0, screen_.x, screen_.y}; }

void UISystem::setSafeArea(Rect area) {
    safeArea_ = area;
    safeAreaSet_ = true;
}

std::vector<Canvas*> UISystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::enabledCanvases())
        if (&c->world() == &world_ && c->isActiveAndEnabled() && !c->isDestroyed() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::updateLayout() {
    // Phase 0 runs over all the canvases before phase 1 starts, so phase 1 can build on what phase
    // 0 set. The canvas list is fetched again for the second phase, as a controller may have
    // changed it.
    for (int phase = 0; phase < 2; ++phase)
        for (Canvas* c : rootCanvases()) runLayout(c->gameObject(), phase);
}

Graphic* UISystem::hitTest(Vec2 p) const {
    const std::vector<Canvas*> canvases = rootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Entry> entries = graphicsOf(**c);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (!e->graphic->raycastTarget) continue;
            if (e->clip.on && !e->clip.rect.contains(p)) continue;
            if (e->layout.containsScreenPoint(p)) return e->graphic;
        }
    }
    return nullptr;
}

UISystem::Targets UISystem::targetsAt(Vec2 p) const {
    Targets t;
    Graphic* hit = hitTest(p);
    if (!hit) return t;
    const GameObject* top = &rootCanvasOf(hit->gameObject())->gameObject();
    // Press and drag are looked for separately, innermost first, so a button inside a scroll view
    // can take the press while the view takes the drag. Only the hit graphic's object and its
    // ancestors are asked: if none of them takes pointers, the result is empty and nothing
    // underneath is tried.
    for (const GameObject* o = &hit->gameObject(); o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            if (!c->enabled() || c->isDestroyed()) continue;
            auto* pt = dynamic_cast<PointerTarget*>(c.get());
            if (!pt) continue;
            if (!t.press && pt->acceptsPress()) t.press = c.get();
            if (!t.drag && pt->acceptsDrag()) t.drag = c.get();
        }
        if ((t.press && t.drag) || o == top) break;
    }
    return t;
}

Component* UISystem::pressTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

Component* UISystem::dragTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.drag.get();
}

void UISystem::beginPress(int id, Vec2 position) {
    if (auto old = pointers_.find(id); old != pointers_.end()) {
        // The id was still down, so its old press is cancelled first. The state is copied and
        // erased before the handlers run, so they find no press under this id.
        PointerState s = old->second;
        pointers_.erase(old);
        cancelPointer(id, s);
    }
    const Targets t = targetsAt(position);
    // An entry is made even when nothing was hit, and no new targets are picked up before release:
    // sliding onto a button later does not press it.
    PointerState& s = pointers_[id];
    s.press = t.press;
    s.drag = t.drag;
    s.pressPosition = s.lastPosition = position;
    const PointerEvent e{id, position, position, {0, 0}};
    deliver(s.press, "pointerDown", [&](PointerTarget& p) { p.pointerDown(e); });
    // A control that is dragged by its own press (sliders, the wheel, the joystick) starts at once.
    if (t.drag && t.drag == t.press) {
        s.dragging = true;
        deliver(s.drag, "beginDrag", [&](PointerTarget& p) { p.beginDrag(e); });
    }
}

void UISystem::movePointer(int id, PointerState& s, Vec2 position) {
    PointerEvent e{id, position, s.pressPosition, position - s.lastPosition};
    if (!s.dragging) {
        if (live(s.drag) && Vec2::distance(position, s.pressPosition) > kDragThreshold) {
            // The drag takes the pointer over from a different press target, so scrolling a list
            // does not also click the button it began on.
            if (s.press && s.press != s.drag) {
                deliver(s.press, "pointerCancel", [&](PointerTarget& p) { p.pointerCancel(id); });
                s.press = nullptr;
            }
            s.dragging = true;
            const PointerEvent begin{id, position, s.pressPosition, {0, 0}};
            deliver(s.drag, "beginDrag", [&](PointerTarget& p) { p.beginDrag(begin); });
            // With a press at x 100, a move to 108 stays within the threshold and starts no drag;
            // a move to 112 then begins it and reports a delta of 12, not 4.
            e.delta = position - s.pressPosition;  // the way to the threshold counts too
            deliver(s.drag, "drag", [&](PointerTarget& p) { p.drag(e); });
        }
    } else if (position != s.lastPosition) {
        deliver(s.drag, "drag", [&](PointerTarget& p) { p.drag(e); });
    }
    if (live(s.press)) {
        // Hit-tests again, since the pointer may have slid off or another element may now cover
        // the control. Only a change is reported, and over starts as true.
        const bool over = targetsAt(position).press == s.press.get();
        if (over != s.over) {
            s.over = over;
            deliver(s.press, "pointerOver", [&](PointerTarget& p) { p.pointerOver(id, over); });
        }
    }
    s.lastPosition = position;
}

void UISystem::endPress(int id, PointerState& s, Vec2 position) {
    const PointerEvent e{id, position, s.pressPosition, position - s.lastPosition};
    if (s.dragging) deliver(s.drag, "endDrag", [&](PointerTarget& p) { p.endDrag(e); });
    if (live(s.press)) {
        // Tested after endDrag, whose handler may have moved things. pointerUp is sent even when
        // the pointer is elsewhere; the flag lets the control tell a click from a slide off.
        const bool over = targetsAt(position).press == s.press.get();
        deliver(s.press, "pointerUp", [&](PointerTarget& p) { p.pointerUp(e, over); });
    }
}

// There is no new position here, so endDrag gets the last one with a zero delta, and the press
// target hears pointerCancel in place of pointerUp.
void UISystem::cancelPointer(int id, PointerState& s) {
    if (s.dragging) {
        const PointerEvent e{id, s.lastPosition, s.pressPosition, {0, 0}};
        deliver(s.drag, "endDrag", [&](PointerTarget& p) { p.endDrag(e); });
    }
    deliver(s.press, "pointerCancel", [&](PointerTarget& p) { p.pointerCancel(id); });
}

void UISystem::updateHover() {
    const Pointer* mouse = nullptr;
    for (const Pointer& p : input_.pointers())
        if (p.id == 0) mouse = &p;
    Component* now = nullptr;
    // While the pointer is held the hover stays frozen, so dragging across other controls does not
    // highlight them; it is worked out again after release. Without pointer 0 nothing is hovered.
    if (mouse) now = mouse->held ? hovered_.get() : targetsAt(mouse->position).press;
    if (now == hovered_.get()) return;
    deliver(hovered_, "hoverChanged", [](PointerTarget& p) { p.hoverChanged(false); });
    hovered_ = now;
    deliver(hovered_, "hoverChanged", [](PointerTarget& p) { p.hoverChanged(true); });
}

void UISystem::addFeeder(Component* feeder) {
    auto& list = feeders();
    std::erase_if(list, [feeder](const Ref<Component>& r) { return !r || r.get() == feeder; });
    list.push_back(feeder);
}

void UISystem::removeFeeder(Component* feeder) {
    std::erase_if(feeders(), [feeder](const Ref<Component>& r) { return !r || r.get() == feeder; });
}

void UISystem::feedAxis(const std::string& name, float value) {
    if (!std::isfinite(value)) return;
    auto it = axes_.find(name);
    // The largest magnitude wins whatever its sign: after 0.4, a -0.9 replaces it and a later 0.5
    // is ignored. On a tie the first stays.
    if (it == axes_.end())
        axes_.emplace(name, value);
    else if (std::fabs(value) > std::fabs(it->second))
        it->second = value;
}

void UISystem::pressVirtualButton(const std::string& name) {
    if (heldButtons_[name]++ == 0) VirtualInput::current().pressButton(InputSource::OnScreen, name);
}

void UISystem::releaseVirtualButton(const std::string& name) {
    auto it = heldButtons_.find(name);
    // An extra release is ignored, so the count never goes negative and the next press still
    // registers.
    if (it == heldButtons_.end() || it->second == 0) return;
    if (--it->second == 0) VirtualInput::current().releaseButton(InputSource::OnScreen, name);
}

void UISystem::feedControls() {
    axes_.clear();
    const float dt = static_cast<float>(world_.clock().unscaledDeltaTime);
    // A copy, because feedInput may lead to feeders being added or removed while the loop runs.
    const std::vector<Ref<Component>> list = feeders();
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (!c || &c->world() != &world_ || !c->isActiveAndEnabled()) continue;
        if (auto* f = dynamic_cast<InputFeeder*>(c)) safeCall(*c, "feedInput", [&] { f->feedInput(*this, dt); });
    }
    VirtualInput& virtualInput = VirtualInput::current();
    std::vector<std::string> fed;
    for (const auto& [name, value] : axes_) {
        virtualInput.setAxis(InputSource::OnScreen, name, value);
        fed.push_back(name);
    }
    // An axis fed last frame but not in this one is set to 0 once, then drops out of fedAxes_ and
    // is left alone afterwards.
    for (const std::string& name : fedAxes_)
        if (!axes_.count(name)) virtualInput.setAxis(InputSource::OnScreen, name, 0);
    fedAxes_ = std::move(fed);
}

void UISystem::pollInput() {
    const std::vector<Pointer> current = input_.pointers();
    // Hit tests need this frame's rects; with no pointer at all there is nothing to hit (the
    // drawing lays the canvases out again anyway).
    if (!current.empty() || !pointers_.empty()) updateLayout();
    std::set<int> seen;
    for (const Pointer& p : current) {
        seen.insert(p.id);
        // Press, move and release are handled in this order, so a tap that begins and ends within
        // one frame still delivers both ends.
        if (p.pressed) beginPress(p.id, p.position);
        auto it = pointers_.find(p.id);
        if (it == pointers_.end()) continue;
        movePointer(p.id, it->second, p.position);
        if (p.released) {
            PointerState s = it->second;
            pointers_.erase(it);
            endPress(p.id, s, p.position);
        }
    }
    // A pointer that vanished without a release (the input was reset) lets go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        PointerState s = it->second;
        const int id = it->first;
        it = pointers_.erase(it);
        cancelPointer(id, s);
    }
    updateHover();
    feedControls();
}

// ---------------------------------------------------------------- drawing

void UISystem::showToast(const std::string& text, float seconds) {
    toastText_ = text;
    toastUntil_ = world_.clock().realtime + static_cast<double>(seconds);
    log::info("toast: " + text);
}

std::string UISystem::toastText() const {
    const Clock& clock = world_.clock();
    return Clock::reached(clock.realtime, toastUntil_, clock.unscaledDeltaTime) ? std::string() : toastText_;
}

void UISystem::drawToast(DrawBuilder& out) {
    const std::string text = toastText();
    if (text.empty()) return;
    const float scale = Canvas::scaleFor(screen_, CanvasScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.5f, 1);
    TextRequest r;
    r.text = text;
    r.pixelSize = std::max(8, static_cast<int>(std::lround(34 * scale)));
    r.box = {screen_.x * 0.8f, 0};
    r.wrap = true;
    // The first layout finds how wide the text is when wrapped at 80% of the screen width. The
    // second uses that width as its box, so shorter lines are centred against the longest and the
    // panel fits closely.
    const float textWidth = fonts().layout(r).width;
    r.box.x = textWidth;
    r.alignment = TextAnchor::UpperCenter;
    const TextLayout t = fonts().layout(r);
    // Padding follows the font: 34 pixels give 27.2 at the sides and 13.6 above and below. The
    // panel is centred at 85% of the screen height, 918 on a 1080-pixel screen, before its corner
    // is rounded down to whole pixels.
    const float padX = static_cast<float>(r.pixelSize) * 0.8f, padY = static_cast<float>(r.pixelSize) * 0.4f;
    const Rect panel{std::floor((screen_.x - textWidth) * 0.5f - padX), std::floor(screen_.y * 0.85f - t.height * 0.5f - padY),
                     textWidth + 2 * padX, t.height + 2 * padY};
    std::vector<LocalVertex> quad;
    addQuad(Rect{panel.x, panel.y, panel.width, panel.height}, {0, 0, 1, 1}, quad);
    DrawItem background;
    background.color = {0, 0, 0, 0.75f};
    out.addScreen(quad, std::move(background), panel);
    const Vec2 origin{panel.x + padX, panel.y + padY};
    out.addText(t, [origin](Vec2 p) { return p + origin; }, Color::white(), {}, 0, panel);
}

// A frame round the button the keys have focused, over everything but the toast.
void UISystem::drawFocus(DrawBuilder& out) {
    const ButtonNavigation* nav = ButtonNavigation::activeIn(world_);
    if (!nav || !nav->showsFocus()) return;
    const Rect r = nav->focused()->getComponent<RectTransform>()->screenRect();
    // Thickness follows the shorter screen side, at least 2 pixels: 1080 / 240 = 4.5 rounds to 5.
    const float t = std::max(2.0f, std::round(std::min(screen_.x, screen_.y) / 240));
    const Rect outer{r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t};
    std::vector<LocalVertex> quads;
    // The top and bottom strips take the corners and the side strips only the button's height, so
    // no corner is covered twice.
    addQuad(Rect{outer.x, outer.y, outer.width, t}, {0, 0, 1, 1}, quads);
    addQuad(Rect{outer.x, r.y + r.height, outer.width, t}, {0, 0, 1, 1}, quads);
    addQuad(Rect{outer.x, r.y, t, r.height}, {0, 0, 1, 1}, quads);
    addQuad(Rect{r.x + r.width, r.y, t, r.height}, {0, 0, 1, 1}, quads);
    DrawItem frame;
    frame.color = {1.0f, 0.84f, 0.2f, 1.0f};
    out.addScreen(quads, std::move(frame), outer);
}

void UISystem::drawOverlay(DrawBuilder& out) {
    for (const OverlayLabel& label : overlay_.labels()) {
        TextRequest r;
        r.text = label.text;
        r.pixelSize = label.style.fontSize;
        r.box = label.rect.size();
        r.alignment = label.style.alignment;
        r.wrap = true;
        const TextLayout t = fonts().layout(r);
        const Vec2 origin = label.rect.min();
        out.addText(t, [origin](Vec2 p) { return p + origin; }, label.style.color, {}, 0, label.rect);
    }
}

void UISystem::buildDrawList() {
    // What the frame's updates changed (slider values, grid children) shows in this frame.
    updateLayout();
    overlay_.clear();
    const std::vector<OverlayDrawer*> drawers = OverlayDrawer::all();
    for (OverlayDrawer* d : drawers) {
        // A drawer that is also a component counts only while active in this world. Others have no
        // world to check, so they draw for whichever UI system is building, and a standard
        // exception from one is logged here so the rest still draw.
        if (auto* c = dynamic_cast<Component*>(d)) {
            if (c->isDestroyed() || &c->world() != &world_ || !c->isActiveAndEnabled()) continue;
            safeCall(*c, "onOverlayGui", [&] { d->onOverlayGui(overlay_); });
        } else {
            try {
                d->onOverlayGui(overlay_);
            } catch (const std::exception& e) {
                log::error(std::string("overlay drawer failed: ") + e.what());
            }
        }
    }

    drawList_.clear();
    DrawBuilder out(drawList_, fonts());
    for (Canvas* canvas : rootCanvases()) {
        for (const Entry& e : graphicsOf(*canvas)) {
            out.setClip(e.clip.on, e.clip.rect);
            out.setSource(e.graphic);
            safeCall(*e.graphic, "draw", [&] { e.graphic->draw(e.layout, out); });
        }
    }
    // Clears what the last graphic set, so the focus frame, toast and labels are neither cut by
    // its mask nor credited to it. Those three are added in drawing order, which puts the labels
    // above the toast.
    out.setClip(false, {});
    out.setSource(nullptr);
    drawFocus(out);
    drawToast(out);
    drawOverlay(out);
}

void UISystem::render() { buildDrawList(); }

}  // namespace platform
