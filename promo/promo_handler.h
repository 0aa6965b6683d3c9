#pragma once
// PromoHandler: what every cross-promo handler shares. A handler keeps a descriptor of the
// publisher's other apps and their icons as files in the data folder, shows what the cache holds
// when its panel first activates, and checks once per handler class and app run for a newer
// descriptor:
//   start: cached descriptor -> updateUI(false) -> ... -> checkForUpdates(); none -> checkForUpdates()
//   checkForUpdates -> DownloadJsonDescriptor -> the update routine (version rule, cache write,
//   surplus icons deleted) -> updateUI(true), which fetches every icon again and shows anew.
// Icons are fetched one after another. A download, a write or a parse that fails changes neither
// the cache nor what the panel shows.
//
// Each handler class fixes its file names, its log prefix and which lines it logs, and how it
// shows the descriptor (one random app on a panel, or the list page).

#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/value.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "promo/cross_promo_descriptor.h"
#include "promo/promo_files.h"

namespace platform::net {
struct HttpResult;
}

class PromoHandler : public platform::Component {
public:
    static void describe(platform::TypeBuilder<PromoHandler>& t);

    static constexpr const char* KEY_VERSION = CrossPromoDescriptor::KEY_VERSION;
    static constexpr const char* KEY_APPLIST = CrossPromoDescriptor::KEY_APPLIST;
    static constexpr const char* KEY_IOS = CrossPromoDescriptor::KEY_IOS;
    static constexpr const char* KEY_ANDROID = CrossPromoDescriptor::KEY_ANDROID;

    bool logOn = false;
    std::string configFileUrl;
    std::optional<CrossPromoDescriptor> _currentDesc;

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    void checkForUpdates();
    platform::Routine DownloadJsonDescriptor();
    platform::Routine updateUI(bool forceReplace);
    platform::Routine downloadImage(int index);
    void loadConfig();
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json);
    // Opens the store page of `id`; what a promo button does when pressed.
    static std::function<void(const platform::Value&)> getBtnAction(const std::string& id);

    // The descriptor address in use: the panel's own, else the class's default setting.
    std::string descriptorAddress() const;
    const PromoFiles& files() const { return files_; }
    bool updatesChecked() const { return updatesCheckedFlag(); }

protected:
    enum class Logs { All, InfoOnly, None };
    PromoHandler(PromoFiles files, std::string logPrefix, Logs logs);

    // Compares versions, caches the new descriptor and shows it (the update routine of the
    // handler classes, under their own names).
    platform::Routine updateDescriptor(std::string responseJson);

    // The per-class "a descriptor download was started in this app run".
    virtual bool& updatesCheckedFlag() const = 0;
    // Before the icons of a run of updateUI; each icon as it is cached (or failed); after them.
    // `display` returns whether the update check may follow.
    virtual void beginIcons() {}
    virtual void iconDone(int index, const AppItem& item, bool cached);
    virtual bool display() = 0;

    void info(const std::string& line) const;
    void error(const std::string& line) const;
    bool logsErrors() const { return logs_ == Logs::All; }

    // The icon of a position as a sprite, logged (as an error, by the classes that log them)
    // when it cannot be made.
    std::unique_ptr<PromoSprite> spriteOf(int index) const;
    // Replaces what an earlier run set as `button`'s pressed action with the store page of `id`.
    void setStoreAction(const platform::Ref<platform::Button>& button, int& token, const std::string& id);

private:
    struct Download;
    platform::Routine fetch(std::string url, size_t maxBytes, std::shared_ptr<Download> out);
    void cancelDownload();

    PromoFiles files_;
    std::string logPrefix_;
    Logs logs_;
    uint64_t pendingRequest_ = 0;
};
