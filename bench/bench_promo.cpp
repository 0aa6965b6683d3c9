// A promo panel's start from a warm cache: the cached descriptor (50 apps) read and parsed, the
// chosen app's icon decoded and the panel showing it, all within the panel's first frame. The
// more-apps page lists a row per app in its first frame and decodes the row icons off the main
// thread; its second benchmark waits until every row shows its icon. The update check is taken
// as done, so no network is involved.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for medians.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "app/game/game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/picture_decoder.h"
#include "platform/system/data_folder.h"
#include "platform/system/png_file.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "promo/item_view.h"
#include "promo/more_apps_handler.h"
#include "promo/more_apps_scroll_controller.h"
#include "promo/promo_utils.h"
#include "promo/self_cross_promotion_handler.h"

namespace {

namespace fs = std::filesystem;

constexpr int kApps = 50;

class WarmCache {
public:
    explicit WarmCache(const PromoFiles& files) {
        platform::log::setStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "cc_bench_promo_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        platform::setDataFolder(dir_);
        std::string json = "{\"Version\": 12, \"AppsList-Android\": [";
        for (int i = 0; i < kApps; ++i) {
            json += std::string(i ? "," : "") + "{\"AppTitle\": \"Orvanta app " + std::to_string(i) +
                    "\", \"Id\": \"com.orvanta.app" + std::to_string(i) +
                    "\", \"IconUrl\": \"https://promo.orvanta.example/icons/" + std::to_string(i) + ".png\"}";
            platform::RgbaImage icon;
            icon.width = icon.height = 128;  // a store icon's size on the panel
            icon.pixels.resize(128 * 128 * 4);
            for (size_t p = 0; p < icon.pixels.size(); ++p) icon.pixels[p] = static_cast<uint8_t>(p * 31 + i);
            platform::savePng(files.GetImagePath(i), icon);
        }
        json += "]}";
        std::ofstream(files.GetSettingsFilePath()) << json;
    }
    ~WarmCache() {
        platform::setDataFolder({});
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

void BM_PromoPanelFromCache(benchmark::State& state) {
    registerGameTypes();
    WarmCache cache{SelfCrossPromoUtils()};
    platform::World world;
    SelfCrossPromotionHandler::_updatesChecked = true;
    for (auto _ : state) {
        platform::GameObject* panel = world.createObject("PromoPanel");
        platform::GameObject* icon = world.createObject("Icon");
        icon->transform().setParent(&panel->transform(), false);
        auto* h = panel->addComponent<SelfCrossPromotionHandler>();
        h->PromoImage = icon->addComponent<platform::Image>();
        world.runFrame(1.0 / 60);
        if (h->id.empty() || !h->PromoImage->sprite) state.SkipWithError("the panel shows no app");
        state.PauseTiming();
        world.destroy(panel);
        world.runFrame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PromoPanelFromCache)->Unit(benchmark::kMillisecond);

// `untilIcons`: frames run until the decoder has shown every row's icon.
void moreAppsPage(benchmark::State& state, bool untilIcons) {
    registerGameTypes();
    WarmCache cache{Utils()};
    platform::World world;
    platform::PictureDecoder& decoder = platform::PictureDecoder::install(world);
    MoreAppsHandler::_updatesChecked = true;
    for (auto _ : state) {
        platform::GameObject* root = world.createObject("MoreAppsPage");
        platform::GameObject* templ = world.createObject("Row");
        templ->transform().setParent(&root->transform(), false);
        templ->setActive(false);
        auto* view = templ->addComponent<ItemView>();
        view->icon = templ->addComponent<platform::Image>();
        platform::GameObject* content = world.createObject("Content");
        content->transform().setParent(&root->transform(), false);
        auto* list = root->addComponent<MoreAppsScrollController>();
        list->_itemTemplate = templ;
        list->_fitter = content;
        root->addComponent<MoreAppsHandler>();
        world.runFrame(1.0 / 60);
        if (list->_itemCount != kApps) state.SkipWithError("the page lists the wrong number of apps");
        if (untilIcons)
            while (decoder.pending() != 0) world.runFrame(1.0 / 60);
        state.PauseTiming();
        while (decoder.pending() != 0) world.runFrame(1.0 / 60);
        world.destroy(root);
        world.runFrame(1.0 / 60);
        state.ResumeTiming();
    }
}

void BM_MoreAppsPageFromCache(benchmark::State& state) { moreAppsPage(state, false); }
BENCHMARK(BM_MoreAppsPageFromCache)->Unit(benchmark::kMillisecond);

void BM_MoreAppsPageIconsFromCache(benchmark::State& state) { moreAppsPage(state, true); }
BENCHMARK(BM_MoreAppsPageIconsFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
