// Sizes and places: the adaptive width the game asks for, standard and adaptive sizes, smart
// banners, where each position puts a banner, and the display scale.

#include "ads_test_support.h"

namespace {

namespace ads = platform::ads;
using platform::Rect;
using platform::Vec2;

class AdsSizes : public adstest::AdsTest {};

TEST_F(AdsSizes, TheAdaptiveWidthIsTheSafeAreaOrElseTheFullWidthInDpTruncated) {
    struct Case {
        float safe, full, scale;
        int expected;
    };
    // The numbers: 1080 / 3 = 360; a safe width of 0 or -1 counts as unknown, so 1170 / 3 = 390;
    // 1000 / 2.625 = 380.95 gives 380 and 1079 / 2 = 539.5 gives 539, since the fraction is cut
    // off and not rounded.
    for (const Case& c : {Case{1080, 1170, 3, 360}, Case{0, 1170, 3, 390}, Case{-1, 1170, 3, 390},
                          Case{1000, 2000, 2.625f, 380}, Case{1079, 1080, 2, 539}, Case{0, 1280, 1, 1280}}) {
        SCOPED_TRACE(testing::Message() << c.safe << " " << c.full << " " << c.scale);
        EXPECT_EQ(ads::MobileAds::adaptiveBannerWidth(c.safe, c.full, c.scale), c.expected);
        // The same numbers again through the static setters. All three are set in each case,
        // because a value left from the previous case would otherwise take part.
        ads::MobileAds::setSafeAreaWidth(c.safe);
        ads::MobileAds::setScreenSize({c.full, 2000});
        ads::MobileAds::setDisplayScale(c.scale);
        EXPECT_EQ(ads::MobileAds::adaptiveBannerWidth(), c.expected) << "from the stored metrics";
    }
}

TEST_F(AdsSizes, WithoutSettingsTheMetricsFollowTheScreen) {
    EXPECT_EQ(ads::MobileAds::displayScale(), 1.0f);
    EXPECT_EQ(ads::MobileAds::screenSize(), (Vec2{1280, 720}));
    EXPECT_EQ(ads::MobileAds::safeAreaWidth(), 0.0f) << "no UI system: not known";
    EXPECT_EQ(ads::MobileAds::adaptiveBannerWidth(), 1280);
}

TEST_F(AdsSizes, TheDisplayScaleRefusesWhatCannotBeAScale) {
    // Set to 2 first, so that keeping the old value can be told from falling back to the default
    // of 1.
    ads::MobileAds::setDisplayScale(2);
    // NaN has its own case because any ordered comparison with it is false: a check written as
    // scale <= 0 would let it through.
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) ads::MobileAds::setDisplayScale(bad);
    EXPECT_EQ(ads::MobileAds::displayScale(), 2.0f);
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(AdsSizes, StandardSizes) {
    struct Case {
        ads::AdSize size;
        int w, h;
    };
    for (const Case& c : {Case{ads::AdSize::Banner, 320, 50}, Case{ads::AdSize::MediumRectangle, 300, 250},
                          Case{ads::AdSize::IABBanner, 468, 60}, Case{ads::AdSize::Leaderboard, 728, 90}}) {
        EXPECT_EQ(c.size.width(), c.w);
        EXPECT_EQ(c.size.height(), c.h);
        EXPECT_TRUE(c.size.valid());
        EXPECT_EQ(c.size.type(), ads::AdSize::Type::Standard);
    }
}

TEST_F(AdsSizes, AnchoredAdaptiveHeightsFollowTheWidthWithinTheirBounds) {
    struct Case {
        Vec2 screen;
        float scale;
        int width, height;
    };
    // The first two widths keep the ratio of 320 to 50: 411 * 50 / 320 = 64.2, so 64. A width of
    // 200 would give 31 and is raised to 50. At width 728 the screen height sets the limit: 90 on
    // 720 dp, 54 on 1080 / 3 = 360 dp, which is 15 percent of it, and on 300 dp the minimum of 50
    // wins over the 45 that share would give.
    for (const Case& c : {Case{{1280, 720}, 1, 320, 50}, Case{{1280, 720}, 1, 411, 64}, Case{{1280, 720}, 1, 728, 90},
                          Case{{1280, 720}, 1, 200, 50}, Case{{2340, 1080}, 3, 728, 54},
                          Case{{800, 300}, 1, 728, 50}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << "@" << c.scale << " w" << c.width);
        ads::MobileAds::setScreenSize(c.screen);
        ads::MobileAds::setDisplayScale(c.scale);
        const ads::AdSize size = ads::AdSize::anchoredAdaptive(c.width);
        EXPECT_EQ(size.width(), c.width);
        EXPECT_EQ(size.height(), c.height);
        EXPECT_EQ(size.type(), ads::AdSize::Type::AnchoredAdaptive);
    }
    // A width that is zero or negative gives a size that reports itself invalid; callers have to
    // ask valid().
    EXPECT_FALSE(ads::AdSize::anchoredAdaptive(0).valid());
    EXPECT_FALSE(ads::AdSize::anchoredAdaptive(-5).valid());
}

TEST_F(AdsSizes, SmartBannersSpanTheScreenAndTakeTheirHeightFromIt) {
    struct Case {
        Vec2 screenDp, expected;
    };
    // The height goes in steps with the screen height in dp: 32 up to and including 400, 50 up to
    // and including 720, and 90 from there on.
    for (const Case& c : {Case{{640, 360}, {640, 32}}, Case{{400, 400}, {400, 32}}, Case{{1280, 720}, {1280, 50}},
                          Case{{1280, 721}, {1280, 90}}})
        EXPECT_EQ(ads::AdSize::SmartBanner.resolve(c.screenDp), c.expected);
}

TEST_F(AdsSizes, EachPositionPlacesTheBannerOnTheScreenInPixels) {
    ads::MobileAds::setDisplayScale(2);  // a 320x50 banner is 640x100 pixels
    struct Case {
        ads::AdPosition position;
        Rect expected;
    };
    // On the 1280x720 screen the centred x is (1280 - 640) / 2 = 320 and the right edge starts at
    // 1280 - 640 = 640. The bottom y is 720 - 100 = 620 and the middle one (720 - 100) / 2 = 310.
    for (const Case& c : {Case{ads::AdPosition::Top, {320, 0, 640, 100}}, Case{ads::AdPosition::Bottom, {320, 620, 640, 100}},
                          Case{ads::AdPosition::TopLeft, {0, 0, 640, 100}}, Case{ads::AdPosition::TopRight, {640, 0, 640, 100}},
                          Case{ads::AdPosition::BottomLeft, {0, 620, 640, 100}},
                          Case{ads::AdPosition::BottomRight, {640, 620, 640, 100}},
                          Case{ads::AdPosition::Center, {320, 310, 640, 100}}}) {
        SCOPED_TRACE(ads::positionName(c.position));
        // The banner lives for one pass of the loop, so the count of one creative below also shows
        // that the previous banner went away with its object.
        ads::BannerView banner("u", ads::AdSize::Banner, c.position);
        banner.LoadAd({});
        runFor(0.5);
        const auto shown = network->creatives();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect, c.expected);
    }
    ads::BannerView smart("smart", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    smart.LoadAd({});
    runFor(0.5);
    ASSERT_EQ(network->creatives().size(), 1u);
    // The height is chosen in dp and then scaled: 1280x720 at scale 2 is 640x360 dp, which takes
    // 32 dp, or 64 pixels.
    EXPECT_EQ(network->creatives()[0].rect, (Rect{0, 0, 1280, 64})) << "640x360 dp: 32 dp high";
}

}  // namespace
