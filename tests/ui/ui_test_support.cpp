#include "ui_test_support.h"

#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"

namespace uitest {

void UiProbe::describe(platform::TypeBuilder<UiProbe>& t) {
    t.field("clicks", &UiProbe::clicks)
        .field("lastValue", &UiProbe::lastValue)
        .field("note", &UiProbe::note)
        .op("Click", &UiProbe::Click)
        .op("Take", &UiProbe::Take)
        .op("Note", &UiProbe::Note);
}

void ensureTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerUiTypes(r);
    if (r.beginModule("uitest")) r.component<UiProbe>("UiProbe");
}

void UiTest::SetUp() {
    ensureTypes();
    platform::log::setStderrEnabled(false);
    world = std::make_unique<platform::World>();
    input = std::make_unique<platform::Input>(*world);
    ui = std::make_unique<platform::UISystem>(*world, *input, screen);
    joystick = std::make_unique<platform::VirtualJoystick>(*world, *input);
}

void UiTest::TearDown() {
    world->clearScene();
    joystick.reset();
    ui.reset();
    input.reset();
    world.reset();
    platform::log::setStderrEnabled(true);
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
    rt->setAnchoredPosition(position);
    return o;
}

platform::Image* UiTest::image(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                               platform::Vec2 position) {
    return element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position)->addComponent<platform::Image>();
}

platform::Button* UiTest::button(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                                 platform::Vec2 position) {
    platform::Image* img = image(name, parent, size, position);
    return img->gameObject().addComponent<platform::Button>();
}

}  // namespace uitest
