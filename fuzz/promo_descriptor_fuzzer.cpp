// libFuzzer target: promo descriptor text in. The reader either refuses it with a reason or
// returns a descriptor whose every entry has a store id and an http(s) icon address, and whose
// count matches its list. Anything else (a crash, a sanitizer report, an exception) is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/cross_promo_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<CrossPromoDescriptor> d = CrossPromoDescriptor::parse(text, error);
    if (!d) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (d->AppsCount != static_cast<int>(d->Items.size()) || d->AppsCount > CrossPromoDescriptor::kMaxApps)
        std::abort();
    for (const AppItem& item : d->Items)
        if (!CrossPromoDescriptor::isValidStoreId(item.Id) || !CrossPromoDescriptor::isIconAddress(item.IconUrl))
            std::abort();
    return 0;
}
