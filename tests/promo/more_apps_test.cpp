/*
 * Runs the more-apps page on a small hand-built object tree and checks its rows, its open button
 * and the store addresses its rows open. Each test builds the page with a descriptor address and
 * an optional built-in list, then steps frames or settles until downloads and icon decoding are
 * quiet. Built-in rows appear first, and a descriptor that arrives replaces them. In both cases
 * the game's own id is left out, and the open button is hidden when no row remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "promo/item_loader.h"
#include "promo/item_view.h"
#include "promo/more_apps_scroll_controller.h"
#include "tests/promo/promo_fixture.h"

namespace promotest {
namespace {

using testsupport::LogCapture;

class MoreAppsPage : public PromoFixture {
protected:
    // The page decodes its row icons off the main thread, as in the game.
    MoreAppsPage() { decoder = &platform::PictureDecoder::install(*world); }

    // The page as the menu scene holds it: the handler (with a built-in list when asked), the
    // button that opens the page, and the list with its row template.
    MoreAppsHandler* makePage(const std::string& address, const std::vector<ItemElement>& builtIn) {
        // No frame runs inside this function, so the references and the address set after
        // addComponent are all in place before the test steps its first frame.
        platform::GameObject* root = world->createObject("MoreAppsPage");
        pageButton = world->createObject("MoreAppsButton")->addComponent<platform::Button>();
        platform::GameObject* listObject = child(root, "List");
        list = listObject->addComponent<MoreAppsScrollController>();
        platform::GameObject* templ = child(listObject, "RowTemplate");
        // The template is inactive before its parts are added, so it does not show up as a row of
        // its own.
        templ->setActive(false);
        ItemView* view = templ->addComponent<ItemView>();
        view->icon = child(templ, "Icon")->addComponent<platform::Image>();
        view->appName = child(templ, "Name")->addComponent<platform::Text>();
        view->btn = child(templ, "Open")->addComponent<platform::Button>();
        list->_itemTemplate = templ;
        list->_fitter = child(listObject, "Content");
        // With an empty list no loader is added at all, which is the case of a page with no
        // built-in apps. Otherwise it sits on the same object as the handler and is added before
        // it.
        if (!builtIn.empty()) root->addComponent<ItemLoader>()->AndroidApps = builtIn;
        page = root->addComponent<MoreAppsHandler>();
        page->configFileUrl = address;
        page->logOn = true;
        page->_moreAppsBtn = pageButton;
        return page;
    }

    // Reads the rows from the children of Content in display order. RowTemplate hangs under List,
    // not Content, so it is not counted. Call makePage first, because list is null until then.
    std::vector<ItemView*> rows() const {
        std::vector<ItemView*> out;
        platform::Transform& content = list->_fitter->transform();
        for (int k = 0; k < content.childCount(); ++k)
            if (ItemView* v = content.child(k)->gameObject().getComponent<ItemView>()) out.push_back(v);
        return out;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (ItemView* v : rows()) names.push_back(v->appName->text);
        return names;
    }

    // Set by makePage to objects created in the world; the fixture does not delete them itself.
    MoreAppsHandler* page = nullptr;
    MoreAppsScrollController* list = nullptr;
    platform::Button* pageButton = nullptr;
};

ItemElement builtIn(const std::string& name, const std::string& id) {
    ItemElement e;
    e.AppName = name;
    e.AppId = id;
    return e;
}

TEST_F(MoreAppsPage, ShowsTheBuiltInListWithoutTheGameUntilADescriptorArrives) {
    makePage("http://127.0.0.1:1/desc.json",
             {builtIn("Cargo Pilot", "com.orvanta.cargopilot"), builtIn("Us", kOwnId), builtIn("Sky Bus", "com.orvanta.skybus")});
    // One frame is enough for the built-in rows, before the failed download has been waited for.
    frame();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Cargo Pilot", "Sky Bus"}));
    EXPECT_EQ(list->_itemCount, 2);
    EXPECT_TRUE(pageButton->gameObject().activeSelf());
    // Row 1 is Sky Bus, which was entry 2 of the built-in list before the game was dropped. The
    // address shows that a button keeps its own row's id and does not look it up by the old
    // position.
    rows()[1]->btn->onClick.invoke();
    EXPECT_EQ(opened, std::vector<std::string>{platform::appSettings().storePagePrefix + "com.orvanta.skybus"});

    ASSERT_TRUE(settle());
    // No network: the built-in rows stay; the loader went a moment after start.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Cargo Pilot", "Sky Bus"}));
    EXPECT_EQ(page->gameObject().getComponent<ItemLoader>(), nullptr);
}

TEST_F(MoreAppsPage, ADescriptorReplacesTheBuiltInRowsAndSkipsTheGameAndFailedIcons) {
    // Titles come from the position in this list, App 0 to App 3. The game is App 1 and the broken
    // icon belongs to App 2, so App 0 and App 3 are the rows that remain.
    serve(1, {{"com.orvanta.towtruck", "/icons/t.png"}, {kOwnId, "/icons/own.png"}, {"com.orvanta.broken", "/icons/x.png"},
              {"com.orvanta.skybus", "/icons/s.png"}});
    // Has to follow serve(), which puts a picture at every icon path and would overwrite the 404.
    server.set("/icons/x.png", body(404, "", "text/plain"));
    LogCapture errors;
    makePage(server.url("/desc.json"), {builtIn("Cargo Pilot", "com.orvanta.cargopilot")});
    ASSERT_TRUE(settle());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 3"}));
    EXPECT_EQ(list->_itemCount, 2);
    EXPECT_TRUE(pageButton->gameObject().activeSelf());
    // Exactly one failure is logged, for the 404; leaving out the game does not count as a failed
    // image.
    EXPECT_EQ(errors.count("MoreAppsPage: Failded to load image"), 1) << errors.text();
    for (ItemView* v : rows()) EXPECT_NE(v->icon->sprite.get(), nullptr);
    rows()[0]->btn->onClick.invoke();
    EXPECT_EQ(opened, std::vector<std::string>{platform::appSettings().storePagePrefix + "com.orvanta.towtruck"});
    EXPECT_TRUE(has("Orvanta_MoreApps.json"));
    EXPECT_TRUE(has("MoreAppIcon_0.png"));
    // Icon files are numbered by position in the descriptor, not by row, so the failed App 2 is
    // the one without a file.
    EXPECT_FALSE(has("MoreAppIcon_2.png"));
}

TEST_F(MoreAppsPage, AListOfTheGameAloneEmptiesThePageAndHidesItsButton) {
    serve(1, {{kOwnId, "/icons/own.png"}});
    makePage(server.url("/desc.json"), {builtIn("Cargo Pilot", "com.orvanta.cargopilot")});
    // Shows the button up with the built-in row first, so the later check proves that the
    // descriptor hid it.
    frame();
    EXPECT_TRUE(pageButton->gameObject().activeSelf());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(list->_itemCount, 0);
    EXPECT_FALSE(pageButton->gameObject().activeSelf());
}

TEST_F(MoreAppsPage, WithNothingToListThePageButtonStaysHidden) {
    LogCapture errors;
    // Neither source gives an app here: there is no built-in list, and the download fails with a
    // logged error.
    makePage("http://127.0.0.1:1/desc.json", {});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(pageButton->gameObject().activeSelf());
    EXPECT_TRUE(errors.contains("MoreAppsPage: WWW error: ")) << errors.text();
}

}  // namespace
}  // namespace promotest
