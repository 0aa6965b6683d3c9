/*
 * Checks the promo descriptor parser, its version comparison and the cache file names of the promo
 * classes, without network, disk or game world. One parameterized test feeds JSON texts to the
 * parser and expects either a value with the right version and app count, or no value and a
 * non-empty error text. Plain tests then cover what a table row cannot state: entry order, the cap
 * on apps and the rule for a newer version. The last test pins the literal file names, so a
 * changed name fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "promo/cross_promo_descriptor.h"
#include "promo/promo_utils.h"

namespace {

struct ParseCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    const char* json;
    bool accepted;
    // Compared only when the text is accepted, so the rejected rows leave both numbers out.
    int version = 0;
    int count = 0;
};

class DescriptorParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DescriptorParse, AcceptsWhatIsSoundAndRejectsTheRest) {
    const ParseCase& c = GetParam();
    std::string error;
    const auto d = CrossPromoDescriptor::parse(c.json, error);
    // Must be an ASSERT: with EXPECT, a wrongly rejected text would go on into the early return
    // below and be judged as a rejection.
    ASSERT_EQ(d.has_value(), c.accepted) << error;
    if (!d) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(d->Version, c.version);
    EXPECT_EQ(d->AppsCount, c.count);
    EXPECT_EQ(d->Items.size(), static_cast<size_t>(c.count));
}

// The accepted rows fix the defaults: a missing version reads as 0 and a missing list as no apps.
// 4294967296 is 2 to the power 32, which cut down to 32 bits would pass as version 0, so it has to
// be rejected rather than wrapped. Several rows hold one faulty entry in an otherwise sound list,
// and the whole descriptor is refused, not just that entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorParse,
    testing::Values(
        ParseCase{"full", R"({"Version": 7, "AppsList-Android": [
            {"AppTitle": "A", "Id": "com.a.b", "IconUrl": "https://x/a.png"},
            {"AppTitle": "B", "Id": "com.c_d-e", "IconUrl": "HTTP://x/b.jpg"}]})", true, 7, 2},
        ParseCase{"noVersionCountsAsZero", R"({"AppsList-Android": []})", true, 0, 0},
        ParseCase{"noListCountsAsEmpty", R"({"Version": 2})", true, 2, 0},
        ParseCase{"iosListIsNotRead", R"({"Version": 1, "AppsList-iOS": [{"Id": 5}]})", true, 1, 0},
        ParseCase{"titleMayBeMissing", R"({"AppsList-Android": [{"Id": "a", "IconUrl": "http://x/i"}]})", true, 0, 1},
        ParseCase{"negativeVersion", R"({"Version": -3})", true, -3, 0},
        ParseCase{"notJson", "{\"Version\": 1", false},
        ParseCase{"empty", "", false},
        ParseCase{"arrayRoot", "[]", false},
        ParseCase{"versionString", R"({"Version": "2"})", false},
        ParseCase{"versionFraction", R"({"Version": 2.5})", false},
        ParseCase{"versionTooLarge", R"({"Version": 4294967296})", false},
        ParseCase{"listNotArray", R"({"AppsList-Android": {"Id": "a"}})", false},
        ParseCase{"entryNotObject", R"({"AppsList-Android": ["com.a"]})", false},
        ParseCase{"entryWithoutId", R"({"AppsList-Android": [{"AppTitle": "A", "IconUrl": "http://x/i"}]})", false},
        ParseCase{"idNotString", R"({"AppsList-Android": [{"Id": 12, "IconUrl": "http://x/i"}]})", false},
        ParseCase{"idWithPathCharacters", R"({"AppsList-Android": [{"Id": "../../x", "IconUrl": "http://x/i"}]})",
                  false},
        ParseCase{"idWithQuery", R"({"AppsList-Android": [{"Id": "a&b=c", "IconUrl": "http://x/i"}]})", false},
        ParseCase{"titleNotString", R"({"AppsList-Android": [{"AppTitle": 1, "Id": "a", "IconUrl": "http://x/i"}]})",
                  false},
        ParseCase{"iconFileScheme", R"({"AppsList-Android": [{"Id": "a", "IconUrl": "file:///etc/passwd"}]})", false},
        ParseCase{"iconFtpScheme", R"({"AppsList-Android": [{"Id": "a", "IconUrl": "ftp://x/i.png"}]})", false},
        ParseCase{"iconMissing", R"({"AppsList-Android": [{"Id": "a"}]})", false},
        ParseCase{"iconWithSpace", R"({"AppsList-Android": [{"Id": "a", "IconUrl": "http://x/a b"}]})", false}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(Descriptor, KeepsEntriesInDescriptorOrder) {
    std::string error;
    const auto d = CrossPromoDescriptor::parse(R"({"AppsList-Android": [
        {"AppTitle": "Two", "Id": "b", "IconUrl": "http://x/2"},
        {"AppTitle": "One", "Id": "a", "IconUrl": "http://x/1"}]})",
                                               error);
    ASSERT_TRUE(d) << error;
    // AppItem is filled as title, icon address, id, which differs from the key order in the JSON
    // above. The ids run b, a, so sorting by id or by title would fail here.
    EXPECT_EQ(d->Items[0], (AppItem{"Two", "http://x/2", "b"}));
    EXPECT_EQ(d->Items[1], (AppItem{"One", "http://x/1", "a"}));
}

TEST(Descriptor, RefusesMoreAppsThanTheCap) {
    std::string json = R"({"AppsList-Android": [)";
    // The bound is inclusive, so the list gets kMaxApps + 1 entries, one over the cap. The comma
    // goes before every entry but the first, which keeps the JSON valid.
    for (int k = 0; k <= CrossPromoDescriptor::kMaxApps; ++k)
        json += std::string(k ? "," : "") + R"({"Id": "a", "IconUrl": "http://x/i"})";
    json += "]}";
    std::string error;
    EXPECT_FALSE(CrossPromoDescriptor::parse(json, error));
    // Ties the refusal to the cap, since a malformed text would also give no value.
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST(Descriptor, OnlyAGreaterVersionIsNew) {
    EXPECT_TRUE(CrossPromoDescriptor::isNewer(3, 2));
    // An equal version is not new; the first argument has to be strictly greater than the second.
    EXPECT_FALSE(CrossPromoDescriptor::isNewer(2, 2));
    EXPECT_FALSE(CrossPromoDescriptor::isNewer(1, 2));
}

// Descriptor and icon names do not share one pattern: GameLink2_NativeAds.json goes with
// Gamelink2NativeAds_3.png, with a small l in the icon name. The names are therefore spelled out
// rather than derived from each other.
TEST(PromoCacheNames, EachHandlerClassHasItsOwnFiles) {
    struct Names {
        PromoFiles files;
        const char* descriptor;
        const char* icon3;
    };
    const Names table[] = {
        {SelfCrossPromoUtils(), "Orvanta_SelfCrossPromo.json", "SelfCrossPromo_3.png"},
        {NativeAdsUtils(), "Orvanta_NativeAds.json", "NativeAds_3.png"},
        {GameLink2Utils(), "GameLink2_NativeAds.json", "Gamelink2NativeAds_3.png"},
        {GameLink3Utils(), "GameLink3_NativeAds.json", "Gamelink3NativeAds_3.png"},
        {IconLinkUtils(), "icon_Ads.json", "IconAds_3.png"},
        {Utils(), "Orvanta_MoreApps.json", "MoreAppIcon_3.png"},
    };
    for (const Names& n : table) {
        EXPECT_EQ(n.files.descriptorFile(), n.descriptor);
        EXPECT_EQ(n.files.imageName(3), n.icon3);
    }
}

}  // namespace
