/*
 * Keeps a tree of UI objects in step with a list of ads. sync() removes widgets that no longer
 * match a creative, makes sure there is a canvas, then builds what is new and updates every ad in
 * the list. build() sets up what stays fixed while an ad is shown; update() writes what may change
 * between calls, such as text, colour and place. Rects arrive in screen pixels with y downwards
 * and are converted to canvas units with y upwards. Presses travel the other way, through the
 * supplied actions.
 */
#include "platform/packages/adsdk/ad_creatives.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform::ads {

namespace {

// Pins an element's rect to `screenRect` inside a parent that covers the whole screen.
void place(GameObject& o, const Rect& screenRect, float scale, float screenHeight) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = o.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2{0, 0};
    rt->sizeDelta = Vec2{screenRect.width / scale, screenRect.height / scale};
    // Flips y and converts pixels to canvas units. On a screen 800 high at scale 2, a rect with y
    // 700 and height 100 gets (800 - 700 - 100) / 2 = 0, the bottom edge, and a height of 50.
    rt->setAnchoredPosition({screenRect.x / scale, (screenHeight - screenRect.y - screenRect.height) / scale});
}

// Anchors at opposite corners with a zero sizeDelta give the element exactly its parent's size,
// and it follows when the parent changes.
void stretch(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = o.addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {0, 0};
    rt->setAnchoredPosition({0, 0});
}

GameObject* child(World& world, GameObject& parent, const std::string& name) {
    return world.createDetached(name, &parent.transform());
}

// The label fills its parent, so `alignment` alone decides where the text sits.
Text* addLabel(World& world, GameObject& parent, const std::string& name, TextAnchor alignment) {
    GameObject* o = child(world, parent, name);
    stretch(*o);
    auto* t = o->addComponent<Text>();
    t->alignment = alignment;
    t->color = Color::white();
    t->raycastTarget = false;  // presses go to the ad beneath
    return t;
}

}  // namespace

CreativeLayer::CreativeLayer(World& world, Actions actions) : world_(world), actions_(std::move(actions)) {}

// clear() works on the world, so the world must outlive this layer.
CreativeLayer::~CreativeLayer() { clear(); }

Canvas* CreativeLayer::canvas() const {
    GameObject* o = canvasObject_.get();
    return o ? o->getComponent<Canvas>() : nullptr;
}

GameObject* CreativeLayer::widgetOf(int adId) const {
    auto it = widgets_.find(adId);
    return it == widgets_.end() ? nullptr : it->second.root.get();
}

void CreativeLayer::clear() {
    for (auto& [id, w] : widgets_)
        if (GameObject* root = w.root.get()) {
            // Switched off first, so that its disappearance does not depend on when destroy()
            // removes the object.
            root->setActive(false);
            world_.destroy(root);
        }
    widgets_.clear();
    // The canvas is only hidden; ensureCanvas() switches it on again for the next ad.
    if (GameObject* c = canvasObject_.get()) c->setActive(false);
}

GameObject* CreativeLayer::ensureCanvas(float displayScale) {
    GameObject* o = canvasObject_.get();
    // A destroyed canvas may still be reachable through its handle, so null alone is not a
    // sufficient test.
    if (!o || o->isDestroyed()) {
        o = world_.createObject("AdCreatives");
        o->addComponent<RectTransform>();
        auto* c = o->addComponent<Canvas>();
        c->sortingOrder = kSortingOrder;
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;
        world_.dontDestroyOnLoad(o);
        canvasObject_ = o;
        widgets_.clear();  // whatever hung below a lost canvas went with it
    }
    if (!o->activeSelf()) o->setActive(true);
    // Canvas units are dp, so sizes and font sizes read as they do on a phone.
    o->getComponent<Canvas>()->scaleFactor = displayScale;
    return o;
}

// Requires ensureCanvas() to have run, since the canvas is dereferenced untested. Handles of parts
// that the format lacks stay empty, and update() skips those parts.
CreativeLayer::Widgets CreativeLayer::build(const Creative& c) {
    GameObject& parent = *canvasObject_.get();
    Widgets w;
    w.format = c.format;
    const std::string name = std::string(c.format == AdFormat::Banner         ? "Banner"
                                         : c.format == AdFormat::Interstitial ? "Interstitial"
                                                                              : "RewardedVideo") +
                             " " + c.unitId;
    GameObject* root = child(world_, parent, name);
    w.root = root;
    auto* background = root->addComponent<Image>();

    if (c.format == AdFormat::Banner) {
        root->addComponent<RectTransform>();
        auto* button = root->addComponent<Button>();
        const int id = c.adId;
        // Captures copies of the action and the id rather than `this` or `c`, so a later press
        // does not depend on the creative, which is only borrowed for this call.
        button->onClick.addListener([click = actions_.clickBanner, id](const Value&) {
            if (click) click(id);
        });
        w.label = addLabel(world_, *root, "Label", TextAnchor::MiddleCenter);
        return w;
    }

    // Full-screen ads: the root covers the screen and takes every press that misses the close
    // button, so the game below cannot be played through the ad.
    stretch(*root);
    if (c.format == AdFormat::Interstitial) {
        // The backdrop keeps this dimming colour; update() gives the ad's own colour to the card.
        // A rewarded video has no card, so there the root is coloured.
        background->color = Color{0, 0, 0, 0.6f};
        GameObject* card = child(world_, *root, "Card");
        card->addComponent<RectTransform>();
        card->addComponent<Image>();
        w.card = card;
        w.label = addLabel(world_, *card, "Label", TextAnchor::MiddleCenter);
    } else {
        w.label = addLabel(world_, *root, "Label", TextAnchor::MiddleCenter);
        w.countdown = addLabel(world_, *root, "Countdown", TextAnchor::UpperLeft);
        GameObject* bar = child(world_, *root, "Progress");
        bar->addComponent<RectTransform>();
        auto* fill = bar->addComponent<Image>();
        // A filled image draws only the part given by fillAmount, so the rect can stay at full
        // width while update() changes a single number.
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->color = Color{1.0f, 0.75f, 0.1f, 1.0f};
        fill->raycastTarget = false;
        w.progress = fill;
    }
    // Created after its siblings so that it lies above them. Whether it shows is decided in
    // update().
    GameObject* close = child(world_, *root, "Close");
    close->addComponent<RectTransform>();
    close->addComponent<Image>()->color = Color{0.15f, 0.15f, 0.15f, 0.9f};
    auto* button = close->addComponent<Button>();
    button->onClick.addListener([closeAd = actions_.close](const Value&) {
        if (closeAd) closeAd();
    });
    Text* x = addLabel(world_, *close, "Label", TextAnchor::MiddleCenter);
    // Moved in whole: GCC 12 misreads the in-place copy of a literal as overlapping (-Wrestrict).
    x->text = std::string("X");
    x->fontSize = 24;
    w.close = close;
    return w;
}

void CreativeLayer::update(Widgets& w, const Creative& c) {
    const Canvas* cv = canvas();
    // Without a canvas the values fall back to scale 1 and height 0, which keeps the divisions
    // below valid.
    const float scale = cv ? cv->scale() : 1.0f;
    const float screenHeight = cv ? cv->screenSize().y : 0.0f;
    GameObject* root = w.root.get();
    if (!root) return;

    if (c.format == AdFormat::Banner) {
        place(*root, c.rect, scale, screenHeight);
        root->getComponent<Image>()->color = c.color;
    } else if (GameObject* card = w.card.get()) {
        place(*card, c.rect, scale, screenHeight);
        card->getComponent<Image>()->color = c.color;
    } else {
        root->getComponent<Image>()->color = c.color;
    }
    if (Text* label = w.label.get()) {
        label->text = c.text;
        // The height is in canvas units, and full-screen ads use a fixed 50. A banner 100 pixels
        // high at scale 2 also gives 50, so both get font size 20. The size stops growing at 28,
        // reached at 70 units, and does not go below 8.
        const float height = (c.format == AdFormat::Banner ? c.rect.height : 50 * scale) / scale;
        label->fontSize = std::max(8, static_cast<int>(std::lround(std::min(height * 0.4f, 28.0f))));
    }
    if (Text* countdown = w.countdown.get()) {
        countdown->text = c.countdown;
        countdown->fontSize = 20;
    }
    if (Image* bar = w.progress.get()) {
        // A strip along the bottom edge, given in pixels because place() divides by the scale
        // again. If kProgressBar were 4, a rect 800 high at scale 2 would give y 792 and height 8.
        // The left edge is 0, so c.rect is taken to start at the screen's corner.
        const Rect full{0, c.rect.height - CreativeMetrics::kProgressBar * scale, c.rect.width,
                        CreativeMetrics::kProgressBar * scale};
        place(bar->gameObject(), full, scale, screenHeight);
        bar->fillAmount = c.progress;
    }
    if (GameObject* close = w.close.get()) {
        if (close->activeSelf() != c.hasCloseButton) close->setActive(c.hasCloseButton);
        // Placed even while hidden, so it is already in position when it appears.
        place(*close, c.closeButton, scale, screenHeight);
    }
}

// The order of the list is the stacking order. Each adId should occur once per call: a repeat with
// the same format shares one set of widgets, and the later entry overwrites the earlier.
void CreativeLayer::sync(const std::vector<Creative>& creatives, float displayScale) {
    // Gone creatives first, so an ad that changed format cannot keep stale widgets.
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        // Both id and format must match. If ad 7 turns from a banner into an interstitial, its old
        // widgets go here and the loop below builds new ones under the same id.
        const bool keep = std::any_of(creatives.begin(), creatives.end(), [&](const Creative& c) {
            return c.adId == it->first && c.format == it->second.format;
        });
        // An entry whose root has been lost is dropped as well, and so gets rebuilt.
        if (keep && it->second.root) {
            ++it;
            continue;
        }
        if (GameObject* root = it->second.root.get()) {
            root->setActive(false);
            world_.destroy(root);
        }
        // erase() returns the next entry, so the iterator is advanced by hand only for entries
        // that are kept.
        it = widgets_.erase(it);
    }
    if (creatives.empty()) {
        if (GameObject* c = canvasObject_.get(); c && c->activeSelf()) c->setActive(false);
        return;
    }
    // Must come before the lookups below, because replacing a lost canvas empties widgets_.
    ensureCanvas(displayScale);
    for (size_t k = 0; k < creatives.size(); ++k) {
        const Creative& c = creatives[k];
        auto it = widgets_.find(c.adId);
        // Only new ads are built; update() then runs for old and new alike, so build() can leave
        // text and placement to it.
        if (it == widgets_.end()) it = widgets_.emplace(c.adId, build(c)).first;
        update(it->second, c);
        // Later creatives draw above: the full-screen ad comes last.
        it->second.root->transform().setSiblingIndex(static_cast<int>(k));
    }
}

}  // namespace platform::ads
