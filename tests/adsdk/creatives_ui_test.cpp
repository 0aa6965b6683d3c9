// The creatives as UI widgets: a canvas of their own above the game's, widgets where the
// creatives' plain data says, and the close button and banner clicks through real pointers.

#include "ads_test_support.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace {

using adstest::Names;
namespace ads = platform::ads;
using platform::GameObject;
using platform::Rect;
using platform::Vec2;

// Registers the core and UI component types for the fixture below, which puts a real UI system and
// pointer input around the ad network. The tests then let the network build widgets from its
// creatives, tap at screen points and check both the journal and the clicks that reach the game's
// own button. SetUp calls this before anything else, so it runs again for each test.
void ensureTypes() {
    platform::registerCoreTypes(platform::registry());
    platform::registerUiTypes(platform::registry());
}

// Compares field by field with a tolerance of 0.01, since the widgets' rectangles come out of
// float layout arithmetic and need not match to the last bit.
bool near(const Rect& a, const Rect& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.width - b.width) < 0.01f &&
           std::fabs(a.height - b.height) < 0.01f;
}

// Adds input, UI and a game canvas to the base fixture. The network is started after the UI system
// and torn down before it, and the game's button covers the whole screen, so a tap that no ad
// takes is counted in gameClicks.
class AdsCreativeWidgets : public adstest::AdsTest {
protected:
    void SetUp() override {
        ensureTypes();
        AdsTest::SetUp();
        network.reset();  // the UI joins the frame before the network, as in the game
        input = std::make_unique<platform::Input>(*world);
        ui = std::make_unique<platform::UISystem>(*world, *input, Vec2{1280, 720});
        // Not headless: a full-screen ad stays until a tap closes it, which is what these tests
        // exercise.
        start(testSettings(), false);
        // The game's own canvas with a full-screen button below the ads.
        GameObject* canvas = world->createObject("GameCanvas");
        canvas->addComponent<platform::RectTransform>();
        // Gives the ads' canvas a known order to beat; the banner test expects a value above 100.
        canvas->addComponent<platform::Canvas>()->sortingOrder = 100;
        GameObject* b = world->createDetached("GameButton", &canvas->transform());
        auto* rt = b->addComponent<platform::RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the button over its whole
        // parent, so every point of the screen belongs to it unless something lies above.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        b->addComponent<platform::Image>();
        b->addComponent<platform::Button>()->onClick.addListener([this](const platform::Value&) { ++gameClicks; });
    }
    void TearDown() override {
        // Takes things down against the order of their making. The network goes first, because its
        // canvas survives clearScene; the UI goes before the input it was given by reference; the
        // base fixture, which holds the world, comes last.
        network.reset();
        world->clearScene();
        ui.reset();
        input.reset();
        AdsTest::TearDown();
    }
    void tap(Vec2 at) {
        // Press and release fall into separate frames, so the UI sees the pointer down before it
        // sees it up. A notification caused by the release may need one more frame, which is why
        // callers often add one.
        input->pointerEvent(1, at, true);
        frame();
        input->pointerEvent(1, at, false);
        frame();
    }
    // The object must have a RectTransform, as the result of the lookup is used directly.
    static Rect screenRectOf(const GameObject* o) { return o->getComponent<platform::RectTransform>()->screenRect(); }
    // Searches the direct children only, not the whole tree, and returns the first match or null.
    static GameObject* childNamed(const GameObject* o, const std::string& name) {
        for (platform::Transform* t : o->transform().children())
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }

    // Declared before ui, which refers to it: members are destroyed in reverse order, so the input
    // would still outlive the UI without the resets in TearDown.
    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::UISystem> ui;
    // Counts the taps that reached the game's button; it must stay 0 while an ad lies under the
    // pointer.
    int gameClicks = 0;
};

TEST_F(AdsCreativeWidgets, ABannerIsDrawnWhereItsCreativeSaysOnACanvasAboveTheGame) {
    // Doubles the 320x50 banner to 640x100, which puts its left edge at (1280 - 640) / 2 = 320.
    // Widget and creative must both follow the scale.
    ads::MobileAds::setDisplayScale(2);
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Top);
    journal->watch(banner);
    banner.LoadAd({});
    runFor(0.5);
    const platform::Canvas* canvas = network->layer().canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 100);
    EXPECT_EQ(ui->rootCanvases().back(), canvas) << "drawn last: above every other canvas";

    GameObject* widget = network->layer().widgetOf(banner.id());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(near(screenRectOf(widget), network->creatives()[0].rect));
    EXPECT_TRUE(near(screenRectOf(widget), Rect{320, 0, 640, 100}));
    auto* label = widget->getComponentInChildren<platform::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Haul more");

    // The point is the centre of the banner: x = 320 + 640 / 2 and y = 100 / 2.
    tap(Vec2{640, 50});
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"})) << "a tap on the banner is a click";
    EXPECT_EQ(gameClicks, 0);

    banner.Hide();
    // The widget is looked up only after a frame has run since the hide. The same tap as before
    // then falls through to the game.
    frame();
    EXPECT_EQ(network->layer().widgetOf(banner.id()), nullptr);
    tap(Vec2{640, 50});
    EXPECT_EQ(gameClicks, 1) << "with the banner hidden the game gets the tap";
}

TEST_F(AdsCreativeWidgets, TheInterstitialCloseButtonClosesItAndTheBackdropBlocksTheGame) {
    ads::InterstitialAd ad("inter");
    journal->watch(ad);
    ad.LoadAd({});
    runFor(0.5);
    ad.Show();
    // Runs a frame before the widgets are looked up, so that the layer can follow the creative
    // that Show added.
    frame();
    // A copy, so the rectangles stay at hand for the taps below; the at() call throws if nothing
    // shows.
    const ads::Creative shown = network->creatives().at(0);
    GameObject* widget = network->layer().widgetOf(ad.id());
    ASSERT_NE(widget, nullptr);
    GameObject* close = childNamed(widget, "Close");
    GameObject* card = childNamed(widget, "Card");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(near(screenRectOf(close), shown.closeButton));
    EXPECT_TRUE(near(screenRectOf(card), shown.rect));

    // The card starts at (128, 72), so (20, 20) hits only the backdrop. The second tap hits the
    // card itself. Neither may close the ad or pass through to the button beneath.
    tap(Vec2{20, 20});  // the dimmed backdrop outside the card
    tap(shown.rect.center());
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(network->isFullScreenAdShowing());
    EXPECT_TRUE(world->frameHeld()) << "the ad takes its taps in frames it holds";

    // The close button works although the game is held: the UI handles pointers in held frames
    // too. The extra frame is the first one the game runs again, and it brings the notifications.
    tap(shown.closeButton.center());
    frame();
    EXPECT_FALSE(network->isFullScreenAdShowing());
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));
    EXPECT_EQ(network->layer().widgetOf(ad.id()), nullptr);
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdsCreativeWidgets, TheVideoShowsItsCountdownAndProgress) {
    ads::RewardedAd ad("video");
    journal->watch(ad);
    ad.LoadAd({});
    runFor(0.5);
    ad.Show();
    // Half of the 3 s video: 1.5 s are left, shown rounded up as "2 s", and the progress bar is
    // filled to 1.5 / 3 = 0.5.
    runFor(1.5);
    GameObject* widget = network->layer().widgetOf(ad.id());
    ASSERT_NE(widget, nullptr);
    auto* countdown = childNamed(widget, "Countdown")->getComponent<platform::Text>();
    auto* progress = childNamed(widget, "Progress")->getComponent<platform::Image>();
    EXPECT_EQ(countdown->text, "Reward in 2 s");
    EXPECT_NEAR(static_cast<float>(progress->fillAmount), 0.5f, 0.01f);
    EXPECT_TRUE(near(screenRectOf(childNamed(widget, "Close")), network->creatives()[0].closeButton));

    tap(network->creatives()[0].closeButton.center());
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"})) << "closed early: no reward";
}

TEST_F(AdsCreativeWidgets, TheCanvasOutlivesSceneClearsAndGoesWithTheNetwork) {
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    banner.LoadAd({});
    runFor(0.5);
    ASSERT_NE(network->layer().canvas(), nullptr);
    // Removes the game's canvas along with the scene, while the ads' canvas and the banner's
    // widget have to stay.
    world->clearScene();
    frame();
    EXPECT_NE(network->layer().widgetOf(banner.id()), nullptr) << "kept alive across scene changes";
    network.reset();
    frame();
    // The layer went with the network, so the canvas can only be looked for by its name among
    // those the UI still knows.
    for (platform::Canvas* c : ui->rootCanvases()) EXPECT_NE(c->gameObject().name(), "AdCreatives");
}

}  // namespace
