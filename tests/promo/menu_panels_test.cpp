// The promo panels and the more-apps page as the menu scene holds them, against a local server:
// the shipped MenuScene is loaded, each handler class's descriptor address points at the server
// (or at a closed port for "no network"), and an app restart loads the scene again with the
// once-per-run flags cleared over the same data folder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu/main_menu_manager.h"
#include "platform/core/transform.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "promo/item_view.h"
#include "promo/more_apps_scroll_controller.h"
#include "promo/store_page.h"
#include "tests/promo/promo_fixture.h"

namespace promotest {
namespace {

using testsupport::LogCapture;

const std::vector<std::string> kHandlerTypes = {"SelfCrossPromotionHandler", "NativeAdsHandler", "IconLinkHandler",
                                                "GameLink2Handler",          "GameLink3Handler", "MoreAppsHandler"};

// What a promo panel shows, to compare a panel with its scene state.
struct PanelState {
    bool imageEnabled = false;
    bool imageActive = false;
    bool closeActive = false;
    const platform::Sprite* sprite = nullptr;
    bool operator==(const PanelState&) const = default;
};

class MenuPanels : public PromoFixture {
protected:
    void SetUp() override { scenes.loadBuildList(); }

    // Every handler class reads its descriptor at /<class>.json of the test server.
    void online() { pointAt([this](const std::string& type) { return server.url("/" + type + ".json"); }); }
    // A closed port: every download fails at once.
    void offline() {
        pointAt([](const std::string& type) { return "http://127.0.0.1:1/" + type + ".json"; });
    }
    void pointAt(const std::function<std::string(const std::string&)>& address) {
        PromoSettings s;
        s.timeoutSeconds = 5;
        for (const std::string& type : kHandlerTypes) s.descriptorAddresses[type] = address(type);
        PromoSettings::setCurrent(s);
    }
    // The same descriptor for every class, each app with a picture at its icon path.
    void serveAll(int version, const std::vector<App>& apps) {
        const std::string text = descriptor(version, apps);
        for (const std::string& type : kHandlerTypes) server.set("/" + type + ".json", body(200, text, "application/json"));
        uint8_t shade = 10;
        for (const App& a : apps) server.set(a.iconPath, body(200, pngBytes(shade += 20), "image/png"));
    }

    // A new app run that opens the menu.
    void openMenu() {
        restartRun();
        scenes.loadNow("MenuScene");
    }

    template <class H>
    H* handler() {
        std::vector<H*> all = world->findObjectsOfType<H>(true);
        EXPECT_EQ(all.size(), 1u) << "one " << typeid(H).name() << " in the menu scene";
        return all.empty() ? nullptr : all.front();
    }
    std::vector<PromoPanelHandler*> panels() {
        return {handler<SelfCrossPromotionHandler>(), handler<NativeAdsHandler>(), handler<IconLinkHandler>(),
                handler<GameLink2Handler>(), handler<GameLink3Handler>()};
    }
    static platform::GameObject* closeOf(PromoPanelHandler* h) {
        if (auto* s = dynamic_cast<SelfCrossPromotionHandler*>(h)) return s->closeBtn.get();
        if (auto* n = dynamic_cast<NativeAdsHandler*>(h)) return n->closeButton.get();
        if (auto* i = dynamic_cast<IconLinkHandler*>(h)) return i->closeButton.get();
        if (auto* g = dynamic_cast<GameLink2Handler*>(h)) return g->closeButton.get();
        if (auto* g = dynamic_cast<GameLink3Handler*>(h)) return g->closeButton.get();
        return nullptr;
    }
    static PanelState stateOf(PromoPanelHandler* h) {
        PanelState s;
        platform::Image* image = h->PromoImage.get();
        if (image) {
            s.imageEnabled = image->enabled();
            s.imageActive = image->gameObject().activeSelf();
            s.sprite = image->sprite.get();
        }
        if (platform::GameObject* close = closeOf(h)) s.closeActive = close->activeSelf();
        return s;
    }
    // Whether the panel shows an app: its icon on show and its close button up.
    static bool showsApp(PromoPanelHandler* h) {
        const PanelState s = stateOf(h);
        return s.imageEnabled && s.imageActive && s.closeActive && s.sprite;
    }

    MoreAppsScrollController* list() { return handler<MoreAppsHandler>()->_scrollController.get(); }
    std::vector<ItemView*> rows() {
        std::vector<ItemView*> out;
        platform::Transform& content = list()->_fitter->transform();
        for (int k = 0; k < content.childCount(); ++k)
            if (ItemView* v = content.child(k)->gameObject().getComponent<ItemView>()) out.push_back(v);
        return out;
    }
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (ItemView* v : rows()) names.push_back(v->appName->text);
        return names;
    }
    platform::Button* button(const std::string& path) {
        MainMenuManager* mm = MainMenuManager::instance.get();
        platform::Transform* t = mm ? mm->transform().find(path) : nullptr;
        platform::Button* b = t ? t->gameObject().getComponent<platform::Button>() : nullptr;
        EXPECT_TRUE(b) << "no button at " << path;
        return b;
    }
    static std::string store(const std::string& id) { return platform::appSettings().storePagePrefix + id; }

    platform::SceneManager scenes{*world, CC_CONTENT_DIR};
};

const std::vector<App> kApps = {{"com.orvanta.cargopilot", "/icons/cargo.png"},
                                {"com.orvanta.towtruck", "/icons/tow.png"},
                                {kOwnId, "/icons/own.png"},
                                {"com.orvanta.skybus", "/icons/sky.png"}};

TEST_F(MenuPanels, AFirstStartWithoutNetworkKeepsEveryPanelAsTheSceneHasItAndTheMenuWorks) {
    offline();
    openMenu();
    std::map<PromoPanelHandler*, PanelState> before;
    for (PromoPanelHandler* h : panels()) before[h] = stateOf(h);
    LogCapture errors;
    ASSERT_TRUE(settle());
    for (PromoPanelHandler* h : panels()) {
        EXPECT_EQ(stateOf(h), before[h]) << h->typeName() << " changed without a descriptor";
        EXPECT_FALSE(showsApp(h)) << h->typeName();
        EXPECT_TRUE(h->id.empty()) << h->typeName();
    }
    EXPECT_TRUE(folderFiles().empty()) << "nothing is cached without a descriptor";
    EXPECT_TRUE(errors.contains("SelfCrossPromo: WWW error: ")) << errors.text();
    // The menu goes on as ever: the play button opens the mode choice.
    MainMenuManager* mm = MainMenuManager::instance.get();
    ASSERT_TRUE(mm);
    button("Main/Play")->click();
    EXPECT_TRUE(mm->ModeSelection->activeSelf());
    // The more-apps page lists the built-in apps, the game itself left out.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Cargo Ferry Captain", "Tow Truck Rescue", "Snow Plow Hero"}));
    EXPECT_TRUE(handler<MoreAppsHandler>()->_moreAppsBtn->gameObject().activeSelf());

    // A later run with the network fills every panel.
    online();
    serveAll(1, kApps);
    openMenu();
    ASSERT_TRUE(settle());
    for (PromoPanelHandler* h : panels()) {
        EXPECT_TRUE(showsApp(h) || h->id == kOwnId) << h->typeName();
        EXPECT_TRUE(has(h->files().descriptorFile())) << h->typeName();
    }
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 1", "App 3"}));
}

TEST_F(MenuPanels, APanelShowsACachedAppAfterARestartWithoutNetwork) {
    online();
    serveAll(1, kApps);
    openMenu();
    ASSERT_TRUE(settle());
    const int hits = server.totalHits();

    offline();
    openMenu();
    std::map<PromoPanelHandler*, bool> shown;
    for (int run = 0; run < 4; ++run) {
        frames(3);
        for (PromoPanelHandler* h : panels()) {
            // The cached app is on show from the first frames, whatever the network says.
            ASSERT_FALSE(h->id.empty()) << h->typeName();
            if (h->id == kOwnId) continue;
            EXPECT_TRUE(showsApp(h)) << h->typeName();
            // The renderer finds the icon by the name its sprite gives.
            EXPECT_NE(platform::findLiveTexture(h->PromoImage->sprite->texture), nullptr) << h->typeName();
            opened.clear();
            h->PlayBtn->click();
            EXPECT_EQ(opened, std::vector<std::string>{store(h->id)}) << h->typeName();
            shown[h] = true;
        }
        ASSERT_TRUE(settle());
        openMenu();
    }
    frames(3);
    EXPECT_EQ(server.totalHits(), hits) << "the server was down";
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 1", "App 3"}));
}

TEST_F(MenuPanels, ANewerDescriptorInTheSameRunReplacesWhatEveryButtonOpens) {
    online();
    serveAll(1, {{"com.orvanta.cargopilot", "/icons/cargo.png"}});
    openMenu();
    ASSERT_TRUE(settle());
    // Next start: the cached app shows first, then version 2 arrives with another app.
    serveAll(2, {{"com.orvanta.skybus", "/icons/sky.png"}});
    openMenu();
    frames(3);
    for (PromoPanelHandler* h : panels()) ASSERT_EQ(h->id, "com.orvanta.cargopilot") << h->typeName();
    ASSERT_TRUE(settle());
    for (PromoPanelHandler* h : panels()) {
        ASSERT_EQ(h->id, "com.orvanta.skybus") << h->typeName();
        opened.clear();
        h->PlayBtn->click();
        EXPECT_EQ(opened, std::vector<std::string>{store("com.orvanta.skybus")}) << h->typeName();
    }
    opened.clear();
    handler<SelfCrossPromotionHandler>()->OkBtn->click();
    EXPECT_EQ(opened, std::vector<std::string>{store("com.orvanta.skybus")});
    handler<MoreAppsHandler>()->_moreAppsBtn->click();
    EXPECT_EQ(rowNames(), std::vector<std::string>{"App 0"});
    opened.clear();
    rows()[0]->btn->click();
    EXPECT_EQ(opened, std::vector<std::string>{store("com.orvanta.skybus")});
}

TEST_F(MenuPanels, TheRePickingPanelsNeverOfferTheGameWithACloseButton) {
    online();
    // The game itself three times out of four: most first picks are the game.
    serveAll(1, {{kOwnId, "/icons/own.png"}, {kOwnId, "/icons/own.png"}, {kOwnId, "/icons/own.png"},
                 {"com.orvanta.skybus", "/icons/sky.png"}});
    openMenu();
    ASSERT_TRUE(settle());
    for (int run = 0; run < 6; ++run) {
        for (PromoPanelHandler* h : {static_cast<PromoPanelHandler*>(handler<IconLinkHandler>()),
                                     static_cast<PromoPanelHandler*>(handler<GameLink2Handler>()),
                                     static_cast<PromoPanelHandler*>(handler<GameLink3Handler>())}) {
            EXPECT_EQ(h->id, "com.orvanta.skybus") << h->typeName() << " run " << run;
            EXPECT_TRUE(showsApp(h)) << h->typeName();
            opened.clear();
            h->PlayBtn->click();
            EXPECT_EQ(opened, std::vector<std::string>{store("com.orvanta.skybus")}) << h->typeName();
        }
        // The own-id panel of the publisher hides its close button whenever it picks the game.
        SelfCrossPromotionHandler* self = handler<SelfCrossPromotionHandler>();
        EXPECT_EQ(self->closeBtn->activeSelf(), self->id != kOwnId);
        openMenu();
        frames(3);
    }
}

TEST_F(MenuPanels, AListOfTheGameAloneLeavesTheRePickingPanelsClosedAndHidden) {
    online();
    serveAll(1, {{kOwnId, "/icons/own.png"}});
    openMenu();
    ASSERT_TRUE(settle());
    for (PromoPanelHandler* h : panels()) {
        EXPECT_FALSE(closeOf(h)->activeSelf()) << h->typeName();
        EXPECT_FALSE(showsApp(h)) << h->typeName();
    }
    EXPECT_FALSE(handler<SelfCrossPromotionHandler>()->PromoImage->enabled());
    EXPECT_FALSE(handler<GameLink2Handler>()->PromoImage->gameObject().activeSelf());
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(handler<MoreAppsHandler>()->_moreAppsBtn->gameObject().activeSelf());
}

TEST_F(MenuPanels, TheMoreAppsPageListsTheDescriptorAndOpensTheStorePageOfARow) {
    online();
    serveAll(1, kApps);
    // An icon that does not load: the list page leaves that app out.
    server.set("/icons/tow.png", body(404, "", "text/plain"));
    openMenu();
    ASSERT_TRUE(settle());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 3"}));
    EXPECT_EQ(list()->_itemCount, 2);
    for (ItemView* v : rows()) EXPECT_NE(v->icon->sprite.get(), nullptr);

    // The main menu's button opens the page; a row's button opens that app's store page.
    MoreAppsHandler* page = handler<MoreAppsHandler>();
    platform::Button* open = page->_moreAppsBtn.get();
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->gameObject().activeInHierarchy());
    platform::Transform* pageTransform = page->transform().find("Page");
    ASSERT_TRUE(pageTransform);
    platform::GameObject* pageObject = &pageTransform->gameObject();
    EXPECT_FALSE(pageObject->activeInHierarchy());
    open->click();
    EXPECT_TRUE(pageObject->activeInHierarchy());
    frame();
    opened.clear();
    rows()[1]->btn->click();
    EXPECT_EQ(opened, std::vector<std::string>{store("com.orvanta.skybus")});
}

TEST_F(MenuPanels, AStorePagePrefixThatIsNoStoreAddressOpensNothing) {
    online();
    serveAll(1, {{"com.orvanta.skybus", "/icons/sky.png"}});
    openMenu();
    ASSERT_TRUE(settle());
    platform::AppSettings settings = platform::appSettings();
    settings.storePagePrefix = "file:///usr/bin/";
    platform::setAppSettings(settings);
    LogCapture errors;
    SelfCrossPromotionHandler* self = handler<SelfCrossPromotionHandler>();
    ASSERT_EQ(self->id, "com.orvanta.skybus");
    self->PlayBtn->click();
    self->OkBtn->click();
    handler<MoreAppsHandler>()->_moreAppsBtn->click();
    rows()[0]->btn->click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(errors.count("promo: store page refused: 'file:///usr/bin/com.orvanta.skybus'"), 3) << errors.text();
}

TEST(StorePageAddress, AStoreIdUnderAnOpenablePrefix) {
    struct Case {
        std::string prefix, id, address;
    };
    const std::string play = "https://play.google.com/store/apps/details?id=";
    const std::vector<Case> cases = {
        {play, "com.orvanta.skybus", play + "com.orvanta.skybus"},
        {play, "com.Orvanta.sky_bus-2", play + "com.Orvanta.sky_bus-2"},
        {"market://details?id=", "com.orvanta.skybus", "market://details?id=com.orvanta.skybus"},
        {"http://store.example/app/", "a.b", "http://store.example/app/a.b"},
        {play, "com.orvanta.sky bus", ""},      // a space
        {play, "com.orvanta.sky&ref=x", ""},    // a second query parameter
        {play, "com.orvanta.sky#top", ""},      // reaches past the query
        {play, "com.orvanta.sky/../evil", ""},  // reaches into the path
        {play, "com.orvanta.sk\xc3\xbd", ""},     // not ASCII
        {play, "", ""},
        {"file:///etc/", "com.orvanta.skybus", ""},
        {"javascript:alert(1)//", "com.orvanta.skybus", ""},
        {"", "com.orvanta.skybus", ""},
    };
    platform::log::setStderrEnabled(false);
    for (const Case& c : cases) {
        platform::AppSettings settings;
        settings.storePagePrefix = c.prefix;
        platform::setAppSettings(settings);
        LogCapture errors;
        EXPECT_EQ(StorePage::addressFor(c.id), c.address) << c.prefix << " + " << c.id;
        EXPECT_EQ(errors.size(), c.address.empty() ? 1u : 0u) << c.id << ": " << errors.text();
    }
    platform::setAppSettings({});
    platform::log::setStderrEnabled(true);
}

}  // namespace
}  // namespace promotest
