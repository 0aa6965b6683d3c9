/*
 * Runs the promo panel handlers against a local HTTP server and checks what ends up on disk, in
 * the log and on the panel. A test sets routes, builds a panel on a descriptor address and lets
 * settle() run the download out before it looks at the outcome. restartWith stands for a later
 * start of the game: the cached files stay, while the once-per-run update check may happen again.
 * SelfPromo covers one handler in depth, DescriptorFaults puts it through bad answers, and
 * PanelVariants holds five handler classes to shared expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/promo/promo_fixture.h"

namespace promotest {
namespace {

using testsupport::LogCapture;

// Order matters: an app's index is also the number in its icon file, so towtruck at index 1 is
// cached as SelfCrossPromo_1.png.
const std::vector<App> kThreeApps = {
    {"com.orvanta.cargopilot", "/icons/a.png"},
    {"com.orvanta.towtruck", "/icons/b.png"},
    {"com.orvanta.skybus", "/icons/c.png"},
};

bool listed(const std::vector<App>& apps, const std::string& id) {
    return std::any_of(apps.begin(), apps.end(), [&](const App& a) { return a.id == id; });
}

class SelfPromo : public PromoFixture {
protected:
    std::string desc() const { return server.url("/desc.json"); }
    // Ties the picked index, the id and the picture together. The range checks come first because
    // the index is then used on the vector. They are ASSERTs in a void helper, so a failure leaves
    // this function but the calling test carries on.
    void expectShows(const Panel& p, const std::vector<App>& apps) {
        EXPECT_TRUE(listed(apps, p.handler->id)) << p.handler->id;
        ASSERT_GE(p.handler->randomNumberofApps, 0);
        ASSERT_LT(p.handler->randomNumberofApps, static_cast<int>(apps.size()));
        EXPECT_EQ(apps[static_cast<size_t>(p.handler->randomNumberofApps)].id, p.handler->id);
        ASSERT_NE(p.handler->shownSprite(), nullptr);
        EXPECT_EQ(p.image->sprite.get(), p.handler->shownSprite()->sprite.get());
        EXPECT_EQ(p.handler->shownSprite()->sprite->size.x, 4);
        EXPECT_TRUE(p.close->activeSelf());
        EXPECT_TRUE(p.image->enabled());
    }
    // Every store button opens the shown app's page, and nothing else.
    void expectButtonsOpenShownApp(const Panel& p) {
        for (platform::Button* b : {p.play, p.ok}) {
            opened.clear();
            b->onClick.invoke();
            EXPECT_EQ(opened, std::vector<std::string>{platform::appSettings().storePagePrefix + p.handler->id});
        }
    }
};

TEST_F(SelfPromo, FirstStartWithNetworkCachesDescriptorAndIconsAndShowsOneApp) {
    LogCapture infos{LogCapture::Keep::Info};
    LogCapture errors;
    const std::string text = serve(1, kThreeApps);
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());

    EXPECT_EQ(readFile(file("Orvanta_SelfCrossPromo.json")), text);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readFile(file("SelfCrossPromo_" + std::to_string(i) + ".png")), pngBytes(30 + 20 * i));
        EXPECT_EQ(server.hits(kThreeApps[static_cast<size_t>(i)].iconPath), 1);
    }
    expectShows(p, kThreeApps);
    expectButtonsOpenShownApp(p);
    EXPECT_TRUE(infos.contains("SelfCrossPromo: data path: " + file("Orvanta_SelfCrossPromo.json").string()));
    EXPECT_TRUE(infos.contains("SelfCrossPromo: Descriptor downloaded"));
    EXPECT_TRUE(infos.contains("SelfCrossPromo: First time file load"));
    EXPECT_TRUE(errors.empty()) << errors.text();

    // One check per class and run: neither this panel nor a second one downloads again.
    Panel second = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits("/desc.json"), 1);
    expectShows(second, kThreeApps);
}

TEST_F(SelfPromo, LaterStartWithTheSameVersionKeepsTheCache) {
    const std::string text = serve(4, kThreeApps);
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());

    LogCapture infos{LogCapture::Keep::Info};
    // The second start sees version 4 on disk and version 4 on the server. Equal counts as not
    // new, so the descriptor is fetched again and the icons are not.
    Panel later = restartWith<SelfCrossPromotionHandler>(p, desc());
    // A single frame rather than settle(): waiting for the download here would hide a panel that
    // stays blank until the answer arrives.
    frame();
    // The cached app is up before the check has answered.
    expectShows(later, kThreeApps);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits("/desc.json"), 2);
    EXPECT_TRUE(infos.contains("SelfCrossPromo: Downloaded version is not new.")) << infos.text();
    EXPECT_EQ(readFile(file("Orvanta_SelfCrossPromo.json")), text);
    for (const App& a : kThreeApps) EXPECT_EQ(server.hits(a.iconPath), 1) << a.iconPath;
}

TEST_F(SelfPromo, NewerVersionWithFewerAppsDeletesSurplusIconsAndFetchesTheRestAgain) {
    serve(1, {{"com.orvanta.one", "/old/0.png"}, {"com.orvanta.two", "/old/1.png"}, {"com.orvanta.three", "/old/2.png"},
              {"com.orvanta.four", "/old/3.png"}});
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());
    // Makes sure the fourth icon was there at all; without this the later check that it is gone
    // could pass for the wrong reason.
    ASSERT_TRUE(has("SelfCrossPromo_3.png"));

    const std::vector<App> fresh = {{"com.orvanta.newa", "/new/0.png"}, {"com.orvanta.newb", "/new/1.png"}};
    // Going from four apps to two leaves indexes 0 and 1 to overwrite, and 2 and 3 without an app,
    // whose files have to go.
    const std::string text = serve(2, fresh);
    Panel later = restartWith<SelfCrossPromotionHandler>(p, desc());
    ASSERT_TRUE(settle());

    EXPECT_EQ(readFile(file("Orvanta_SelfCrossPromo.json")), text);
    EXPECT_FALSE(has("SelfCrossPromo_2.png"));
    EXPECT_FALSE(has("SelfCrossPromo_3.png"));
    EXPECT_EQ(readFile(file("SelfCrossPromo_0.png")), pngBytes(30));
    EXPECT_EQ(readFile(file("SelfCrossPromo_1.png")), pngBytes(50));
    // The bytes expected for icons 0 and 1 are the same as for version 1, so the files alone
    // cannot show a new fetch. The hits on the new paths do.
    EXPECT_EQ(server.hits("/new/0.png"), 1);
    EXPECT_EQ(server.hits("/new/1.png"), 1);
    expectShows(later, fresh);
    // The listener of the cached app's pick was replaced, not joined.
    expectButtonsOpenShownApp(later);
}

TEST_F(SelfPromo, AFailedIconLeavesItMissingAndTheRestCached) {
    struct IconCase {
        const char* name;
        Route route;
    };
    // Changes one field of the current settings and keeps the rest. The cap of 4096 bytes makes
    // the 8192-byte body below too large.
    PromoSettings limits = PromoSettings::current();
    limits.maxIconBytes = 4096;
    PromoSettings::setCurrent(limits);
    const IconCase cases[] = {
        {"missing", body(404, "", "text/plain")},
        {"notAPicture", body(200, "<html>sorry</html>", "image/png")},
        {"overTheCap", body(200, std::string(8192, 'x'), "image/png")},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to be a first start: with a descriptor of version 1 left from the case
        // before, the same version would count as not new and no icon would be fetched.
        for (const std::string& f : folderFiles()) fs::remove(file(f));
        restartRun();
        serve(1, kThreeApps);
        // Comes after serve, which gives this path a good icon; the later set replaces the route
        // for the same path.
        server.set("/icons/b.png", c.route);
        LogCapture errors;
        Panel p = makePanel<SelfCrossPromotionHandler>(desc());
        ASSERT_TRUE(settle());
        EXPECT_TRUE(has("Orvanta_SelfCrossPromo.json"));
        EXPECT_TRUE(has("SelfCrossPromo_0.png"));
        EXPECT_FALSE(has("SelfCrossPromo_1.png"));
        EXPECT_TRUE(has("SelfCrossPromo_2.png"));
        EXPECT_EQ(errors.count("SelfCrossPromo: Failded to load image"), 1) << errors.text();
        EXPECT_TRUE(errors.contains("SelfCrossPromo: WWW error: ")) << errors.text();
        // Picking the app without an icon shows no icon, and breaks nothing.
        if (p.handler->randomNumberofApps == 1) {
            EXPECT_EQ(p.image->sprite.get(), nullptr);
        }
        world->destroy(p.root);
        frame();
    }
}

// A write the disk refuses (here: a folder where the file would go) caches nothing half-done.
TEST_F(SelfPromo, AWriteThatFailsLeavesNothingHalfDone) {
    serve(1, kThreeApps);
    fs::create_directory(file("Orvanta_SelfCrossPromo.json"));
    LogCapture errors;
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(errors.contains("SelfCrossPromo: could not cache the descriptor")) << errors.text();
    // The blocking folder is the sole entry, so neither icons nor a temporary file remain. The
    // next checks show that the unsaved descriptor is not used from memory either.
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"Orvanta_SelfCrossPromo.json"});
    EXPECT_TRUE(p.handler->id.empty());
    EXPECT_FALSE(p.handler->_currentDesc.has_value());

    fs::remove(file("Orvanta_SelfCrossPromo.json"));
    fs::create_directory(file("SelfCrossPromo_1.png"));
    errors.clear();
    Panel later = restartWith<SelfCrossPromotionHandler>(p, desc());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(errors.contains("SelfCrossPromo: could not cache an icon")) << errors.text();
    EXPECT_EQ(errors.count("SelfCrossPromo: Failded to load image"), 1) << errors.text();
    EXPECT_TRUE(fs::is_regular_file(file("SelfCrossPromo_0.png")));
    EXPECT_TRUE(fs::is_directory(file("SelfCrossPromo_1.png")));
    EXPECT_TRUE(fs::is_regular_file(file("SelfCrossPromo_2.png")));
    // expectShows would be too strict here: the pick may be app 1, which has no icon file to make
    // a sprite from.
    EXPECT_TRUE(listed(kThreeApps, later.handler->id));
}

TEST_F(SelfPromo, ACorruptCachedDescriptorIsDeletedAndTheNextStartDownloadsAfresh) {
    // The text breaks off inside the array, so it cannot parse. Its version 3 is above the
    // server's 1, yet the next start must take version 1, because the deleted file leaves nothing
    // to compare with.
    writeFile(file("Orvanta_SelfCrossPromo.json"), "{\"Version\": 3, \"AppsList-Android\": [");
    const std::string text = serve(1, kThreeApps);
    LogCapture errors;
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(has("Orvanta_SelfCrossPromo.json"));
    EXPECT_TRUE(errors.contains("SelfCrossPromo: Json parse error")) << errors.text();
    EXPECT_TRUE(errors.contains("SelfCrossPromo: desciptor is NULL")) << errors.text();
    EXPECT_EQ(errors.count("Cached descriptor deleted"), 1) << errors.text();
    // No request goes out in the run that finds the bad file: it clears the cache, and the
    // download waits for the next start.
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_TRUE(p.handler->id.empty());

    Panel later = restartWith<SelfCrossPromotionHandler>(p, desc());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits("/desc.json"), 1);
    EXPECT_EQ(readFile(file("Orvanta_SelfCrossPromo.json")), text);
    expectShows(later, kThreeApps);
}

// A descriptor download that fails or brings a descriptor the reader refuses changes nothing:
// on a first start no file is written and the panel keeps its scene state; with a cache, the
// cache stays as it was and the panel shows the cached app.
struct DescriptorFault {
    const char* name;
    Route route;
    const char* error;  // a piece of the error line
    double timeoutSeconds = 5;
    size_t maxDescriptorBytes = 256 * 1024;
};

void PrintTo(const DescriptorFault& f, std::ostream* out) { *out << f.name; }

class DescriptorFaults : public SelfPromo, public testing::WithParamInterface<DescriptorFault> {
protected:
    // Call this before building the panel that should meet the fault. Icon routes from an earlier
    // serve stay in place. /loop.json redirects to itself and is set for each case, though a
    // single one leads there.
    void serveFault() {
        const DescriptorFault& f = GetParam();
        PromoSettings limits = PromoSettings::current();
        limits.timeoutSeconds = f.timeoutSeconds;
        limits.maxDescriptorBytes = f.maxDescriptorBytes;
        PromoSettings::setCurrent(limits);
        server.set("/loop.json", redirect("/loop.json"));
        server.set("/desc.json", f.route);
    }
};

TEST_P(DescriptorFaults, FirstStartWritesNothingAndShowsNothing) {
    serveFault();
    LogCapture errors;
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    // Switched off by hand so that the check below means something: had the handler turned the
    // button on, it would be active again.
    p.close->setActive(false);
    ASSERT_TRUE(settle());
    // Frames ran on while the download was under way (for the stalled server, until the
    // time-out).
    EXPECT_GT(busyFrames, GetParam().route.stall ? 10 : 0);
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(errors.contains(GetParam().error)) << errors.text();
    EXPECT_TRUE(p.handler->id.empty());
    EXPECT_EQ(p.image->sprite.get(), nullptr);
    EXPECT_FALSE(p.close->activeSelf());
    // The check counts as done even though it failed, which is what keeps the 120 frames below
    // free of requests.
    EXPECT_TRUE(SelfCrossPromotionHandler::_updatesChecked);
    // No second attempt in this run.
    const int hits = server.totalHits();
    frames(120);
    EXPECT_EQ(server.totalHits(), hits);
}

TEST_P(DescriptorFaults, LaterStartKeepsTheCacheAndShowsTheCachedApp) {
    const std::string text = serve(1, kThreeApps);
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    ASSERT_TRUE(settle());
    std::vector<std::string> icons;
    for (int i = 0; i < 3; ++i) icons.push_back(readFile(file("SelfCrossPromo_" + std::to_string(i) + ".png")));

    // Applied once the first start has filled the cache; any earlier, the fault would have left
    // nothing cached to protect.
    serveFault();
    LogCapture errors;
    Panel later = restartWith<SelfCrossPromotionHandler>(p, desc());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(errors.contains(GetParam().error)) << errors.text();
    EXPECT_EQ(readFile(file("Orvanta_SelfCrossPromo.json")), text);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readFile(file("SelfCrossPromo_" + std::to_string(i) + ".png")), icons[i]);
    EXPECT_EQ(folderFiles().size(), 4u);
    expectShows(later, kThreeApps);
}

// A named string at namespace scope because DescriptorFault::error keeps just the pointer from
// c_str(); a temporary would be gone before the tests run.
const std::string kRejected = "SelfCrossPromo: Error parsing downloaded descriptor file";

// The bodies that carry a version use 9, above the cached 1, so a version comparison alone would
// not turn them away. overTheCap is valid JSON of a little over 5000 bytes against a cap of 1024,
// so it fails by size. stalledServer gives up after 0.4 seconds, while the server would hold the
// request for up to 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorFaults,
    testing::Values(
        DescriptorFault{"notFound", body(404, "", "text/plain"), "SelfCrossPromo: WWW error: ", 5, 256 * 1024},
        DescriptorFault{"notJson", body(200, "<html>maintenance</html>", "text/html"),
                        "SelfCrossPromo: Json parse error", 5, 256 * 1024},
        DescriptorFault{"wrongType", body(200, R"({"Version": "9"})", "application/json"), kRejected.c_str()},
        DescriptorFault{"entryWithoutId",
                        body(200, R"({"Version": 9, "AppsList-Android": [{"IconUrl": "http://x/i"}]})", "application/json"),
                        kRejected.c_str()},
        DescriptorFault{"iconOtherScheme",
                        body(200, R"({"Version": 9, "AppsList-Android": [{"Id": "a", "IconUrl": "file:///etc/hosts"}]})",
                              "application/json"),
                        kRejected.c_str()},
        DescriptorFault{"overTheCap",
                        body(200, "{\"Version\": 9, \"pad\": \"" + std::string(5000, 'p') + "\"}", "application/json"),
                        "SelfCrossPromo: WWW error: ", 5, 1024},
        DescriptorFault{"redirectLoop", redirect("/loop.json"), "SelfCrossPromo: WWW error: ", 5, 256 * 1024},
        DescriptorFault{"stalledServer", stall(), "SelfCrossPromo: WWW error: ", 0.4, 256 * 1024}),
    [](const testing::TestParamInfo<DescriptorFault>& info) { return std::string(info.param.name); });

TEST_F(SelfPromo, FirstStartWithoutNetworkWritesNothing) {
    // A port nobody listens on: the connection is refused.
    LogCapture errors;
    Panel p = makePanel<SelfCrossPromotionHandler>("http://127.0.0.1:1/desc.json");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(errors.contains("SelfCrossPromo: WWW error: ")) << errors.text();
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(p.handler->id.empty());
    EXPECT_EQ(p.image->sprite.get(), nullptr);
}

TEST_F(SelfPromo, APanelDeactivatedDuringADownloadDropsItAndWritesNothing) {
    server.set("/desc.json", stall());
    Panel p = makePanel<SelfCrossPromotionHandler>(desc());
    // Runs frames until the request is pending. The bound keeps a request that never comes from
    // hanging the test; the ASSERT then fails.
    for (int k = 0; k < 100000 && client->pending() == 0; ++k) frame();
    ASSERT_EQ(client->pending(), 1u);
    // Disabling the component alone keeps the download.
    p.handler->setEnabled(false);
    EXPECT_EQ(client->pending(), 1u);
    p.handler->setEnabled(true);
    p.root->setActive(false);
    // Checked before another frame runs, so the drop has to happen within setActive itself. The
    // frames after it give a late answer the chance to write a file.
    EXPECT_EQ(client->pending(), 0u);
    frames(5);
    EXPECT_TRUE(folderFiles().empty());
}

TEST_F(SelfPromo, AnEmptyAddressFallsBackToTheClassDefault) {
    const std::string text = serve(1, kThreeApps);
    PromoSettings limits = PromoSettings::current();
    limits.descriptorAddresses["SelfCrossPromotionHandler"] = desc();
    PromoSettings::setCurrent(limits);
    Panel p = makePanel<SelfCrossPromotionHandler>("");
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits("/desc.json"), 1);
    expectShows(p, kThreeApps);
}

// The panels differ in what they log and how they treat a list of the game alone.
struct Variant;
void PrintTo(const Variant& v, std::ostream* out);

struct Variant {
    const char* name;
    // Takes the fixture as an argument because the variants are built as globals, before any
    // fixture exists.
    std::function<Panel(PromoFixture&, const std::string&)> make;
    const char* descriptorFile;
    const char* icon0;
    bool logsErrors;
    bool logsInfo;
    const char* prefix;
    // True when the class passes over the game's own entry and picks again; with nothing else to
    // pick it hides the image's object and leaves the id empty. False when it keeps the game's id
    // and disables just the image component.
    bool rePicks;
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

class PanelVariants : public PromoFixture, public testing::WithParamInterface<Variant> {
public:
    // The cast holds as long as f really is a PanelVariants or derives from it, as with the *this
    // the tests pass.
    template <class H>
    static Panel make(PromoFixture& f, const std::string& address) {
        return static_cast<PanelVariants&>(f).makePanel<H>(address);
    }
};

TEST_P(PanelVariants, FirstStartCachesUnderItsOwnNamesAndLogsItsOwnLines) {
    const Variant& v = GetParam();
    serve(1, kThreeApps);
    // Captures more than one level so that a false flag is tested too: the line must then be
    // missing, not merely filtered out.
    LogCapture every{LogCapture::Keep::Every};
    Panel p = v.make(*this, server.url("/desc.json"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(has(v.descriptorFile));
    EXPECT_TRUE(has(v.icon0));
    EXPECT_TRUE(listed(kThreeApps, p.handler->id));
    EXPECT_EQ(every.contains(std::string(v.prefix) + "First time file load"), v.logsInfo) << every.text();
    p.play->onClick.invoke();
    EXPECT_EQ(opened, std::vector<std::string>{platform::appSettings().storePagePrefix + p.handler->id});
}

TEST_P(PanelVariants, ADownloadErrorIsLoggedOnlyByTheClassesThatLogErrors) {
    const Variant& v = GetParam();
    LogCapture every{LogCapture::Keep::Every};
    v.make(*this, server.url("/nothing.json"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(every.contains(std::string(v.prefix) + "WWW error: "), v.logsErrors) << every.text();
    // True for IconLink alone, which must stay silent: no captured line may mention Promo or
    // NativeAds.
    if (!v.logsErrors && !v.logsInfo) {
        for (const std::string& line : every) EXPECT_EQ(line.find("Promo"), std::string::npos) << line;
        EXPECT_EQ(every.count("NativeAds"), 0);
    }
}

TEST_P(PanelVariants, AListOfTheGameAloneShowsNoApp) {
    const Variant& v = GetParam();
    // The list holds the game's own id and nothing else, so a class that picks again must give up
    // rather than search on.
    serve(1, {{kOwnId, "/icons/own.png"}});
    Panel p = v.make(*this, server.url("/desc.json"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(p.close->activeSelf());
    if (v.rePicks) {
        EXPECT_FALSE(p.image->gameObject().activeSelf());
        EXPECT_TRUE(p.handler->id.empty());
    } else {
        EXPECT_FALSE(p.image->enabled());
        EXPECT_TRUE(p.image->gameObject().activeSelf());
        EXPECT_EQ(p.handler->id, kOwnId);
    }
}

class RePickingPanels : public PanelVariants {};

TEST_P(RePickingPanels, NeverShowTheGameItself) {
    const Variant& v = GetParam();
    serve(1, {{kOwnId, "/icons/own.png"}, {"com.orvanta.other", "/icons/other.png"}});
    // Several seeds: some pick the game first and must pick again.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        world->random().setSeed(seed);
        Panel p = v.make(*this, server.url("/desc.json"));
        ASSERT_TRUE(settle());
        EXPECT_EQ(p.handler->id, "com.orvanta.other");
        EXPECT_EQ(p.handler->randomNumberofApps, 1);
        EXPECT_TRUE(p.close->activeSelf());
        EXPECT_TRUE(p.image->gameObject().activeSelf());
        EXPECT_NE(p.image->sprite.get(), nullptr);
        world->destroy(p.root);
        frame();
        restartRun();
    }
}

const Variant kSelf{"SelfCrossPromotion", PanelVariants::make<SelfCrossPromotionHandler>, "Orvanta_SelfCrossPromo.json",
                    "SelfCrossPromo_0.png", true, true, "SelfCrossPromo: ", false};
const Variant kNativeAds{"NativeAds", PanelVariants::make<NativeAdsHandler>, "Orvanta_NativeAds.json", "NativeAds_0.png",
                         true, true, "NativeAds: ", false};
// The descriptor's name has GameLink2 and the icon's has Gamelink2; keep both spellings, since a
// case-sensitive file system tells them apart. The log prefix is shared with NativeAds.
const Variant kGameLink2{"GameLink2", PanelVariants::make<GameLink2Handler>, "GameLink2_NativeAds.json",
                         "Gamelink2NativeAds_0.png", false, true, "NativeAds: ", true};
const Variant kGameLink3{"GameLink3", PanelVariants::make<GameLink3Handler>, "GameLink3_NativeAds.json",
                         "Gamelink3NativeAds_0.png", false, true, "NativeAds: ", true};
const Variant kIconLink{"IconLink", PanelVariants::make<IconLinkHandler>, "icon_Ads.json", "IconAds_0.png", false, false,
                        "", true};

std::string variantName(const testing::TestParamInfo<Variant>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Handlers, PanelVariants, testing::Values(kSelf, kNativeAds, kGameLink2, kGameLink3, kIconLink),
                         variantName);
// List here the variants whose rePicks is true; a class that keeps the game's own id would fail
// for a seed that picks the game. The tests of PanelVariants do not run again for this suite.
INSTANTIATE_TEST_SUITE_P(Handlers, RePickingPanels, testing::Values(kGameLink2, kGameLink3, kIconLink), variantName);


}  // namespace
}  // namespace promotest
