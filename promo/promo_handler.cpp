/*
 * Runs the life of a cached descriptor: read it or download it, bring its icons into the cache,
 * then let the derived class show the result. The work is a chain of routines that wait on one
 * another, from DownloadJsonDescriptor through updateDescriptor to updateUI, with fetch as the
 * single place that makes requests. _currentDesc carries the parsed descriptor between them, and
 * pendingRequest_ holds the request being waited for, so that deactivating or destroying the
 * object can cancel it. Derived classes take part through beginIcons, iconDone and display, called
 * in that order.
 */
#include "promo/promo_handler.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/net/http_client.h"
#include "platform/render/picture.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "promo/promo_settings.h"
#include "promo/routine_with_data.h"
#include "promo/store_page.h"

// Shared by the waiting routine and the client's callback, so whichever ends last frees it; done
// is set after the other fields.
struct PromoHandler::Download {
    bool done = false;
    std::string error;
    std::vector<uint8_t> body;
};

PromoHandler::PromoHandler(PromoFiles files, std::string logPrefix, Logs logs)
    : files_(std::move(files)), logPrefix_(std::move(logPrefix)), logs_(logs) {}

void PromoHandler::info(const std::string& line) const {
    if (logOn && logs_ != Logs::None) platform::log::info(logPrefix_ + line);
}

void PromoHandler::error(const std::string& line) const {
    if (logs_ == Logs::All) platform::log::error(logPrefix_ + line);
}

std::string PromoHandler::descriptorAddress() const {
    return configFileUrl.empty() ? PromoSettings::current().addressFor(typeName()) : configFileUrl;
}

void PromoHandler::start() {
    if (files_.ConfigFileExists()) {
        loadConfig();
        // loadConfig may leave no descriptor; updateUI then logs that and stops, with no download
        // in this start.
        startRoutine(updateUI(false));
    } else {
        checkForUpdates();
    }
    info("data path: " + files_.GetSettingsFilePath().string());
}

void PromoHandler::onDisable() {
    // Deactivating the object stops the routine that waits for the download, so the download
    // goes too; a component disabled on an active object keeps its routines and its download.
    if (gameObject().activeInHierarchy()) return;
    cancelDownload();
}

void PromoHandler::onDestroy() { cancelDownload(); }

void PromoHandler::cancelDownload() {
    if (pendingRequest_ == 0) return;
    if (platform::net::HttpClient* client = platform::net::HttpClient::current()) client->cancel(pendingRequest_);
    pendingRequest_ = 0;
}

void PromoHandler::checkForUpdates() {
    // Set when the download begins, not when it succeeds, so updateUI does not try a failed one
    // again in this run.
    updatesCheckedFlag() = true;
    startRoutine(DownloadJsonDescriptor());
}

platform::Routine PromoHandler::fetch(std::string url, size_t maxBytes, std::shared_ptr<Download> out) {
    platform::net::HttpClient* client = platform::net::HttpClient::current();
    if (!client) {
        out->error = "no network client for " + url;
        out->done = true;
        co_return;
    }
    const PromoSettings& limits = PromoSettings::current();
    const platform::net::HttpSettings saved = client->settings();
    platform::net::HttpSettings mine = saved;
    mine.maxBytes = maxBytes;
    // Whole milliseconds, at least 1: 2.5 seconds gives 2500, while 0.0001 would be cut to 0 and
    // becomes 1.
    mine.totalTimeoutMs = std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000));
    mine.connectTimeoutMs = std::min(mine.connectTimeoutMs, mine.totalTimeoutMs);
    client->setSettings(mine);
    pendingRequest_ = client->get(url, [out](platform::net::HttpResult& r) {
        out->error = std::move(r.error);
        out->body = std::move(r.body);
        out->done = true;
    });
    // The client is shared, so its own settings go back right after the request is made and before
    // the first wait.
    client->setSettings(saved);
    while (!out->done) co_await platform::NextFrame{};
    pendingRequest_ = 0;
}

platform::Routine PromoHandler::DownloadJsonDescriptor() {
    auto got = std::make_shared<Download>();
    co_await fetch(descriptorAddress(), PromoSettings::current().maxDescriptorBytes, got);
    if (!got->error.empty()) {
        error("WWW error: " + got->error);
        co_return;
    }
    info("Descriptor downloaded");
    co_await updateDescriptor(std::string(got->body.begin(), got->body.end()));
}

platform::Routine PromoHandler::updateDescriptor(std::string responseJson) {
    std::optional<CrossPromoDescriptor> fresh = parseResponse(responseJson);
    if (!fresh) {
        error("Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = false;
    int oldCount = 0;
    if (files_.ConfigFileExists()) {
        // A version that is not newer ends here with the cache untouched. Without a parsed
        // descriptor there is nothing to compare, and the download is taken as new.
        if (_currentDesc && !CrossPromoDescriptor::isNewer(fresh->Version, _currentDesc->Version)) {
            info("Downloaded version is not new.");
            co_return;
        }
        oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        // Icon files are named by position, so under a new descriptor icon 0 may belong to another
        // app; every icon must be fetched again.
        forceReplace = true;
    } else {
        info("First time file load");
    }
    // The descriptor goes first: should the disk refuse it, the old descriptor still finds
    // every icon it names.
    std::string why;
    if (!files_.writeDescriptor(responseJson, why)) {
        error("could not cache the descriptor: " + why);
        co_return;
    }
    // From 5 apps down to 3, this deletes icons 3 and 4. A failed deletion is logged and does not
    // stop the update.
    for (int i = fresh->AppsCount; i < oldCount; ++i) {
        if (files_.ImageExists(i) && !files_.deleteImage(i, why)) error("could not delete an old icon: " + why);
    }
    _currentDesc = std::move(fresh);
    co_await updateUI(forceReplace);
}

void PromoHandler::iconDone(int, const AppItem&, bool) {}

platform::Routine PromoHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        error("desciptor is NULL");
        co_return;
    }
    // The descriptor of this run, whatever replaces it meanwhile.
    const CrossPromoDescriptor desc = *_currentDesc;
    beginIcons();
    for (int i = 0; i < desc.AppsCount; ++i) {
        bool cached = true;
        if (forceReplace || !files_.ImageExists(i)) {
            RoutineWithData fetchIcon(this, downloadImage(i));
            co_await fetchIcon.run();
            // A failed icon does not end the loop: iconDone gets cached as false and the next icon
            // follows.
            cached = fetchIcon.result.asBool();
            if (!cached) error("Failded to load image");
        }
        iconDone(i, desc.Items[static_cast<size_t>(i)], cached);
    }
    if (!display()) co_return;
    // A forced run is itself the outcome of an update, so it starts no check. After a first
    // download begun by checkForUpdates the flag is already set, which stops a second one.
    if (!forceReplace && !updatesCheckedFlag()) checkForUpdates();
}

// The yielded bool is the result updateUI reads through RoutineWithData; each way out yields
// exactly once.
platform::Routine PromoHandler::downloadImage(int index) {
    if (!_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size())) {
        co_yield false;
        co_return;
    }
    // Copied, because _currentDesc can be replaced while the download is awaited.
    const std::string url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl;
    auto got = std::make_shared<Download>();
    co_await fetch(url, PromoSettings::current().maxIconBytes, got);
    if (!got->error.empty()) {
        error("WWW error: " + got->error);
        co_yield false;
        co_return;
    }
    int width = 0, height = 0;
    std::string why;
    // The bytes must show a picture size before they replace the cached icon, so a text page sent
    // in its place is refused.
    if (!platform::readPictureSize(got->body, width, height, why)) {
        error("WWW error: " + url + ": " + why);
        co_yield false;
        co_return;
    }
    if (!files_.writeImage(index, got->body, why)) {
        error("could not cache an icon: " + why);
        co_yield false;
        co_return;
    }
    co_yield true;
}

void PromoHandler::loadConfig() {
    std::string text, why;
    if (!files_.readDescriptor(text, why)) {
        _currentDesc.reset();
    } else {
        _currentDesc = parseResponse(text);
        if (_currentDesc) return;
        why = "it does not parse";
    }
    // Left in place, a broken cache would keep every later start from downloading afresh.
    std::string deleteError;
    if (files_.deleteDescriptor(deleteError))
        error("Cached descriptor deleted (" + why + "); the next start downloads it afresh");
    else
        error("Cached descriptor (" + why + ") could not be deleted: " + deleteError);
}

std::optional<CrossPromoDescriptor> PromoHandler::parseResponse(const std::string& json) {
    std::string why;
    std::optional<CrossPromoDescriptor> d = CrossPromoDescriptor::parse(json, why);
    if (!d) error("Json parse error");
    return d;
}

std::function<void(const platform::Value&)> PromoHandler::getBtnAction(const std::string& id) {
    return [id](const platform::Value&) { StorePage::open(id); };
}

std::unique_ptr<PromoSprite> PromoHandler::spriteOf(int index) const {
    std::string why;
    std::unique_ptr<PromoSprite> s = files_.GetSprite(index, why);
    if (!s) error(why);
    return s;
}

void PromoHandler::setStoreAction(const platform::Ref<platform::Button>& button, int& token, const std::string& id) {
    platform::Button* b = button.get();
    if (!b) return;
    // Token 0 stands for no listener yet. Removing the old action by its token leaves the button's
    // other listeners in place; without this step each update would add one more store page per
    // press.
    if (token != 0) b->onClick.removeListener(token);
    token = b->onClick.addListener(getBtnAction(id));
}

void PromoHandler::describe(platform::TypeBuilder<PromoHandler>& t) {
    t.field("logOn", &PromoHandler::logOn)
        .field("configFileUrl", &PromoHandler::configFileUrl)
        .op("checkForUpdates", &PromoHandler::checkForUpdates)
        .op("loadConfig", &PromoHandler::loadConfig);
}
