/*
 * Sets up what the UI tests stand on: registered types, an input, a UI system and virtual axes
 * over one test world, and builders for canvases and elements. SetUp registers the types before it
 * creates the systems, and creates the input first because the other two are built on it. The
 * builders stack: button calls image, image calls element, and a later one adds its component to
 * the same object.
 */
#include "ui_test_support.h"

#include "platform/core/type_registry.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/ui/ui_types.h"

namespace uitest {

// Bindings in the tests find these members by the quoted names, so a renamed string breaks them
// even though the code still compiles.
void UiProbe::describe(platform::TypeBuilder<UiProbe>& t) {
    t.field("clicks", &UiProbe::clicks)
        .field("lastValue", &UiProbe::lastValue)
        .field("note", &UiProbe::note)
        .op("Click", &UiProbe::Click)
        .op("Take", &UiProbe::Take)
        .op("Note", &UiProbe::Note);
}

// Runs before each test, so repeats must do no harm: the texture kind is looked up first, and
// beginModule decides whether the probe is registered.
void ensureTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerUiTypes(r);
    // Sprites learn the sizes of their pictures from the texture kind, as in the game.
    if (!platform::findAssetKind("texture")) platform::registerTextureAssetKind();
    if (r.beginModule("uitest")) r.component<UiProbe>("UiProbe");
}

void UiTest::SetUp() {
    ensureTypes();
    input = std::make_unique<platform::Input>(*world);
    ui = std::make_unique<platform::UISystem>(*world, *input, screen);
    virtualInput = std::make_unique<platform::VirtualInput>(*world, *input);
}

platform::Canvas* UiTest::canvas(int sortingOrder, const std::string& name) {
    platform::GameObject* o = world->createObject(name);
    o->addComponent<platform::RectTransform>();
    auto* c = o->addComponent<platform::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

platform::GameObject* UiTest::element(const std::string& name, platform::GameObject* parent, platform::Vec2 anchorMin,
                                      platform::Vec2 anchorMax, platform::Vec2 size, platform::Vec2 position,
                                      platform::Vec2 pivot) {
    platform::GameObject* o = world->createDetached(name, &parent->transform());
    auto* rt = o->addComponent<platform::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    // Set last, once the anchors, pivot and size that place the rectangle are in.
    rt->setAnchoredPosition(position);
    return o;
}

platform::Image* UiTest::image(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                               platform::Vec2 position) {
    // Both anchors sit at the parent's centre, so the element keeps its given size and position
    // {0, 0} centres it.
    return element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position)->addComponent<platform::Image>();
}

platform::Button* UiTest::button(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                                 platform::Vec2 position) {
    platform::Image* img = image(name, parent, size, position);
    return img->gameObject().addComponent<platform::Button>();
}

}  // namespace uitest
