#pragma once
// The world of the promo tests: a scratch data folder, the HTTP client installed in the world, a
// local server, the app's store opener recorded, and panels built the way the menu scene holds
// them. "Restarting the app" clears every handler class's once-per-run flag and builds the panel
// again over the same data folder.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/net/http_client.h"
#include "platform/render/picture_decoder.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "platform/system/data_folder.h"
#include "platform/system/png_file.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "promo/game_link2_handler.h"
#include "promo/game_link3_handler.h"
#include "promo/icon_link_handler.h"
#include "promo/more_apps_handler.h"
#include "promo/native_ads_handler.h"
#include "promo/promo_settings.h"
#include "promo/self_cross_promotion_handler.h"
#include "tests/promo/promo_server.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace promotest {

namespace fs = std::filesystem;

inline const std::string kOwnId = "com.orvanta.crudecourier";

struct App {
    std::string id;
    std::string iconPath;  // a path of the test server
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small PNG of one colour: a real picture for the icon routes.
inline std::string pngBytes(uint8_t shade) {
    static std::atomic<int> serial{0};
    platform::RgbaImage image;
    image.width = 4;
    image.height = 4;
    image.pixels.assign(4 * 4 * 4, shade);
    const fs::path file = fs::temp_directory_path() / ("promo_png_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(serial++) + ".png");
    platform::savePng(file, image);
    std::string bytes = readFile(file);
    fs::remove(file);
    return bytes;
}

struct Panel {
    platform::GameObject* root = nullptr;
    PromoPanelHandler* handler = nullptr;
    platform::Image* image = nullptr;
    platform::Button* play = nullptr;
    platform::Button* ok = nullptr;
    platform::GameObject* close = nullptr;
};

class PromoFixture : public testsupport::GameWorldFixture {
protected:
    PromoFixture() {
        static std::atomic<int> serial{0};
        folder = fs::temp_directory_path() /
                 ("promo_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        platform::setDataFolder(folder);
        platform::setAppSettings({});
        client = &platform::net::HttpClient::install(*world);
        PromoSettings limits;
        limits.timeoutSeconds = 5;
        PromoSettings::setCurrent(limits);
        platform::Application::setOpener([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        restartRun();
    }
    ~PromoFixture() override {
        platform::Application::setOpener({});
        PromoSettings::setCurrent({});
        platform::setDataFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A new app run: no handler class has checked for updates yet.
    static void restartRun() {
        SelfCrossPromotionHandler::_updatesChecked = false;
        NativeAdsHandler::_updatesChecked = false;
        GameLink2Handler::_updatesChecked = false;
        GameLink3Handler::_updatesChecked = false;
        IconLinkHandler::_updatesChecked = false;
        MoreAppsHandler::_updatesChecked = false;
    }

    platform::GameObject* child(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform(), false);
        return o;
    }

    template <class H>
    Panel makePanel(const std::string& address, bool logOn = true) {
        Panel p;
        p.root = world->createObject("PromoPanel");
        p.image = child(p.root, "Icon")->addComponent<platform::Image>();
        p.play = child(p.root, "Play")->addComponent<platform::Button>();
        p.close = child(p.root, "Close");
        H* h = p.root->addComponent<H>();
        h->configFileUrl = address;
        h->logOn = logOn;
        h->PromoImage = p.image;
        h->PlayBtn = p.play;
        if constexpr (std::is_same_v<H, SelfCrossPromotionHandler>) {
            p.ok = child(p.root, "Ok")->addComponent<platform::Button>();
            h->OkBtn = p.ok;
            h->closeBtn = p.close;
        } else {
            h->closeButton = p.close;
        }
        p.handler = h;
        return p;
    }

    // The panel of an earlier run gone, a new app run starts with a new panel.
    template <class H>
    Panel restartWith(Panel& old, const std::string& address, bool logOn = true) {
        world->destroy(old.root);
        frame();
        restartRun();
        return makePanel<H>(address, logOn);
    }

    // Runs frames until no download has been running for a while (routines wait a frame or two
    // between downloads), or a generous bound passes. False when the bound was hit. The bound
    // is large: an empty world's frame takes microseconds, and a time-out runs on real time.
    bool settle(long maxFrames = 50'000'000) {
        int quiet = 0;
        busyFrames = 0;
        for (long k = 0; k < maxFrames; ++k) {
            frame();
            const bool busy = client->pending() != 0 || (decoder && decoder->pending() != 0);
            busyFrames += busy;
            quiet = busy ? 0 : quiet + 1;
            if (quiet >= 30) return true;
        }
        return false;
    }

    std::string descriptor(int version, const std::vector<App>& apps) const {
        std::string s = "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [";
        for (size_t k = 0; k < apps.size(); ++k) {
            if (k) s += ", ";
            s += "{\"AppTitle\": \"App " + std::to_string(k) + "\", \"Id\": \"" + apps[k].id + "\", \"IconUrl\": \"" +
                 server.url(apps[k].iconPath) + "\"}";
        }
        return s + "]}";
    }

    // Serves a descriptor at /desc.json and a distinct picture at each app's icon path.
    std::string serve(int version, const std::vector<App>& apps) {
        std::string text = descriptor(version, apps);
        server.set("/desc.json", body(200, text, "application/json"));
        uint8_t shade = 10;
        for (const App& a : apps) server.set(a.iconPath, body(200, pngBytes(shade += 20), "image/png"));
        return text;
    }

    fs::path file(const std::string& name) const { return folder / name; }
    bool has(const std::string& name) const { return fs::exists(folder / name); }
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path folder;
    PromoServer server;
    platform::net::HttpClient* client = nullptr;
    platform::PictureDecoder* decoder = nullptr;  // installed by the tests that decode off-thread
    std::vector<std::string> opened;
    long busyFrames = 0;  // frames of the last settle() with a download under way
};

}  // namespace promotest
