/*
 * Turns descriptor text into a CrossPromoDescriptor or into a reason for refusing it. The text is
 * parsed as JSON, the version is read, and the Android list is then checked entry by entry, each
 * entry passing its string, id and address checks before it is kept. The result is built in a
 * local object and returned only at the end, so a failure at any point yields no partial list.
 */
#include "promo/cross_promo_descriptor.h"

#include <climits>
#include <exception>
#include <memory>

#include "platform/scene/json_tree.h"

namespace {

using platform::JsonNode;

// Returns false only after filling `error`. A missing optional member counts as success and leaves
// `out` as it was, which for a title means empty; a member that is present must be a string even
// when optional.
bool stringMember(const JsonNode& entry, const char* key, bool required, std::string& out, std::string& error,
                  size_t index) {
    const JsonNode* n = entry.find(key);
    if (!n) {
        if (!required) return true;
        error = "entry " + std::to_string(index) + ": no \"" + key + "\"";
        return false;
    }
    if (!n->is_string()) {
        error = "entry " + std::to_string(index) + ": \"" + key + "\" is not a string";
        return false;
    }
    out = n->get<std::string>();
    return true;
}

}  // namespace

// Compares bytes with explicit ASCII ranges, so the locale has no influence and bytes of non-ASCII
// letters fail. "com.x.y" passes, while "com/x" and an empty id do not.
bool CrossPromoDescriptor::isValidStoreId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool CrossPromoDescriptor::isIconAddress(std::string_view address) {
    auto startsWith = [&](std::string_view p) {
        if (address.size() <= p.size()) return false;
        for (size_t k = 0; k < p.size(); ++k) {
            char c = address[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != p[k]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // count as control characters. Spaces, control characters and DEL are refused.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::parse(std::string_view json, std::string& error) {
    std::shared_ptr<const platform::JsonDocument> doc;
    // Parse exceptions end here and become an error text, so malformed JSON reaches the caller as
    // an empty result.
    try {
        doc = platform::JsonDocument::parse(std::string(json));
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    const JsonNode& root = doc->root();
    if (!root.is_object()) {
        error = "the descriptor is not a JSON object";
        return std::nullopt;
    }
    CrossPromoDescriptor d;
    if (const JsonNode* v = root.find(KEY_VERSION)) {
        // The range test comes before the narrowing to int, so a version such as 3000000000 is
        // refused and not wrapped to another number.
        if (!v->is_number_integer() || v->integer() < INT_MIN || v->integer() > INT_MAX) {
            error = "\"Version\" is not an integer";
            return std::nullopt;
        }
        d.Version = v->get<int>();
    }
    // Joins the two constants into "AppsList-Android".
    const std::string listKey = std::string(KEY_APPLIST) + KEY_ANDROID;
    if (const JsonNode* list = root.find(listKey)) {
        if (!list->is_array()) {
            error = "\"" + listKey + "\" is not an array";
            return std::nullopt;
        }
        // Tested before the reserve, so the text cannot cause a larger allocation; 500 entries
        // pass, 501 do not.
        if (list->size() > static_cast<size_t>(kMaxApps)) {
            error = "\"" + listKey + "\" lists more than " + std::to_string(kMaxApps) + " apps";
            return std::nullopt;
        }
        d.Items.reserve(list->size());
        for (size_t k = 0; k < list->size(); ++k) {
            const JsonNode& entry = (*list)[k];
            if (!entry.is_object()) {
                error = "entry " + std::to_string(k) + " is not an object";
                return std::nullopt;
            }
            AppItem item;
            // Evaluation stops at the first failing member, so `error` describes that one. Entry
            // numbers in the messages count from 0.
            if (!stringMember(entry, "AppTitle", false, item.AppTitle, error, k) ||
                !stringMember(entry, "Id", true, item.Id, error, k) ||
                !stringMember(entry, "IconUrl", true, item.IconUrl, error, k))
                return std::nullopt;
            if (!isValidStoreId(item.Id)) {
                error = "entry " + std::to_string(k) + ": \"Id\" is no store package id";
                return std::nullopt;
            }
            if (!isIconAddress(item.IconUrl)) {
                error = "entry " + std::to_string(k) + ": \"IconUrl\" is no http or https address";
                return std::nullopt;
            }
            d.Items.push_back(std::move(item));
        }
    }
    // Set once, after the loop, so it equals the size of Items; the cap of kMaxApps keeps the cast
    // in range.
    d.AppsCount = static_cast<int>(d.Items.size());
    return d;
}
