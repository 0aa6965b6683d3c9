/*
 * Fills the more-apps list, first from the built-in ItemLoader entries and later from a
 * descriptor's apps as their icons become available. start adds the built-in rows before the base
 * class starts. In each icon run, beginIcons arms a clear that the first cached icon carries out,
 * so the old rows stay until there is something to replace them. Row icons may be decoded
 * asynchronously, and listGeneration_ ties each decode to the list it was started for. The app
 * itself is left out of both lists.
 */
#include "promo/more_apps_handler.h"

#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/picture_decoder.h"
#include "platform/system/application.h"
#include "promo/item_loader.h"
#include "promo/item_view.h"
#include "promo/promo_utils.h"

bool MoreAppsHandler::_updatesChecked = false;

MoreAppsHandler::MoreAppsHandler() : PromoHandler(Utils(), "MoreAppsPage: ", Logs::All) {}

// Keeps the controller it finds and searches again whenever the reference is empty. The result can
// still be null, so callers check it.
MoreAppsScrollController* MoreAppsHandler::list() {
    if (MoreAppsScrollController* c = _scrollController.get()) return c;
    _scrollController = getComponentInChildren<MoreAppsScrollController>(true);
    return _scrollController.get();
}

// Shows the page button only while the list has rows; without a controller the button is hidden.
void MoreAppsHandler::setPageButtonActive() {
    MoreAppsScrollController* c = list();
    if (platform::Button* b = _moreAppsBtn.get()) b->gameObject().setActive(c && c->_itemCount > 0);
}

void MoreAppsHandler::start() {
    if (platform::Button* b = _moreAppsBtn.get()) b->gameObject().setActive(false);
    if (ItemLoader* loader = getComponent<ItemLoader>()) {
        const std::string own = platform::Application::identifier();
        if (MoreAppsScrollController* c = list()) {
            for (const ItemElement& e : loader->AndroidApps)
                if (e.AppId != own) c->AddItem(getBtnAction(e.AppId), e.AppName, e.AppIcon.get());
        } else if (logsErrors()) {
            error("no MoreAppsScrollController below " + gameObject().name() + "; the list stays empty");
        }
        setPageButtonActive();
        // The call is delayed and names its method by string; describe registers an op under the
        // same name, so a rename has to change both.
        invoke("removeItemLoader", 0.1f);
    }
    // Runs last, so the built-in rows are in place before the base class begins its own start
    // work.
    PromoHandler::start();
}

void MoreAppsHandler::removeItemLoader() {
    if (ItemLoader* loader = getComponent<ItemLoader>()) world().destroy(loader);
}

// Hands out a copy, so changes a caller makes do not reach _currentDesc.
std::optional<MoreAppsDescriptor> MoreAppsHandler::currentDescriptor() const {
    if (!_currentDesc) return std::nullopt;
    return MoreAppsDescriptor(*_currentDesc);
}

void MoreAppsHandler::beginIcons() { clearedThisRun_ = false; }

// Apps without a cached icon get no row. If no icon of a run is cached, the list is not cleared
// and the earlier rows remain.
void MoreAppsHandler::iconDone(int index, const AppItem& item, bool cached) {
    if (!cached) return;
    MoreAppsScrollController* c = list();
    if (!c) return;
    if (!clearedThisRun_) {
        // Rows are cleared before the sprites made for them are released. Raising the generation
        // makes decodes still pending for the old rows drop their result.
        c->ClearList();
        rowSprites_.clear();
        ++listGeneration_;
        clearedThisRun_ = true;
    }
    // Checked after the clearing, so a run whose only cached icon belongs to this app leaves the
    // list empty.
    if (item.Id == platform::Application::identifier()) return;
    if (platform::GameObject* row = c->AddItem(getBtnAction(item.Id), item.AppTitle, nullptr)) setRowIcon(row, index);
}

void MoreAppsHandler::setRowIcon(platform::GameObject* row, int index) {
    ItemView* view = row->getComponent<ItemView>();
    if (!view || !view->icon) return;
    platform::PictureDecoder* decoder = platform::PictureDecoder::current();
    // Without a decoder the sprite is loaded on the spot, and rowSprites_ takes ownership because
    // the row's image does not own it.
    if (!decoder) {
        std::unique_ptr<PromoSprite> sprite = spriteOf(index);
        view->icon->sprite = sprite ? sprite->sprite.get() : nullptr;
        if (sprite) rowSprites_.push_back(std::move(sprite));
        return;
    }
    // The callback may run after the page or the row is gone, so it captures references and tests
    // them instead of using raw pointers.
    platform::Ref<MoreAppsHandler> self(this);
    platform::Ref<platform::Image> image = view->icon;
    const int generation = listGeneration_;
    decoder->decodeFile(files().GetImagePath(index), [self, image, generation](platform::DecodedPicture& picture) {
        MoreAppsHandler* h = self.get();
        // A decode started at generation 4 is ignored once a clear has raised the counter to 5.
        if (!h || h->listGeneration_ != generation) return;
        if (!picture) {
            h->error(picture.error);
            return;
        }
        std::unique_ptr<PromoSprite> sprite = PromoFiles::SpriteOwning(std::move(picture.texture));
        // Moving the owner into rowSprites_ afterwards leaves the sprite at the same address, so
        // the pointer given to the image stays valid. The sprite is kept even if the image is
        // gone.
        if (platform::Image* i = image.get()) i->sprite = sprite->sprite.get();
        h->rowSprites_.push_back(std::move(sprite));
    });
}

// Reports true even when the list is empty; only the button's visibility reflects the row count.
bool MoreAppsHandler::display() {
    setPageButtonActive();
    return true;
}

void MoreAppsHandler::describe(platform::TypeBuilder<MoreAppsHandler>& t) {
    t.field("_moreAppsBtn", &MoreAppsHandler::_moreAppsBtn)
        .field("_scrollController", &MoreAppsHandler::_scrollController)
        .staticField("_updatesChecked", &MoreAppsHandler::_updatesChecked)
        .op("removeItemLoader", &MoreAppsHandler::removeItemLoader);
}
