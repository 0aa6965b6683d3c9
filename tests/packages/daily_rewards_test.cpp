// The daily-rewards calendar: one claim per interval, the day it gives after a missed day, a
// clock turned back or a claim time from the future never paying twice, the claim kept across
// a restart, the claim notification's day, and the window's tiles and message line.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/daily/daily_reward_tile.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/packages/daily/daily_rewards_view.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::DailyRewards;
using platform::DailyRewardState;
using platform::DailyRewardTile;
using platform::GameObject;

// One day in seconds, 86400. It is 64-bit like `now`, which starts past what 32 bits hold.
constexpr int64_t kDay = 24 * 3600;

// Notes every claim notification with what the store held when it came.
class ClaimProbe : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ClaimProbe>&) {}

    // One notification. storedDay is read while the notification runs, so it shows whether the
    // claim was written before subscribers were told or only afterwards.
    struct Heard {
        int day;
        int storedDay;
    };
    std::vector<Heard> heard;
    DailyRewards* claimAgain = nullptr;  // claims once more from inside the notification

    // The event belongs to the class and not to one calendar, so a single probe hears the claims
    // of every calendar, including the second one the restart test makes. onDisable undoes this,
    // so that the static event does not keep calling a probe that is switched off.
    void onEnable() override { DailyRewards::onClaimPrize.subscribe(this, &ClaimProbe::Claimed); }
    void onDisable() override { DailyRewards::onClaimPrize.unsubscribe(this, &ClaimProbe::Claimed); }
    void Claimed(int day) {
        // The store is read before any nested claim below, so the entry shows what this claim left
        // there and not what a second one did.
        heard.push_back({day, platform::store().getInt(DailyRewards::kLastClaimDayKey)});
        if (DailyRewards* again = claimAgain) {
            // Cleared before the nested call. Were that claim to notify as well, a pointer still
            // set would claim again from inside it, without end.
            claimAgain = nullptr;
            again->ClaimPrize();
        }
    }
    std::vector<int> days() const {
        std::vector<int> out;
        for (const Heard& h : heard) out.push_back(h.day);
        return out;
    }
};

class DailyRewardsTest : public testsupport::GameWorldFixture {
protected:
    // Runs for each test with a new probe and calendar. The probe comes first, so it is listening
    // before anything can be claimed.
    void SetUp() override {
        platform::TypeRegistry& r = platform::registry();
        // The registry is shared by the tests while SetUp runs for each of them, so the type is
        // added only when beginModule agrees to open the module.
        if (r.beginModule("dailytest")) r.component<ClaimProbe>("DailyClaimProbe");
        probe = world->createObject("Probe")->addComponent<ClaimProbe>();
        calendar = makeCalendar();
    }

    // Makes a calendar with a full week of prizes, driven by the test's clock. Odd days give coins
    // by the thousand (day 3 gives 3000 coins) and even days give one named truck (day 2 gives 1
    // of "Truck 2"), so both kinds of prize text occur.
    DailyRewards* makeCalendar() {
        auto* c = world->createObject("Calendar")->addComponent<DailyRewards>();
        for (int day = 1; day <= DailyRewards::kDays; ++day) {
            platform::DailyReward prize;
            prize.reward = day % 2 ? day * 1000 : 1;
            prize.unit = day % 2 ? "coins" : "Truck " + std::to_string(day);
            prize.successMessage = "Day " + std::to_string(day) + " prize";
            c->rewards.push_back(prize);
        }
        // The lambda reads `now` at each call, so a test moves time by assigning to it, for
        // calendars already made too. It holds the fixture's address, so the calendar must not ask
        // for the time once the fixture is gone.
        c->setClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); });
        return c;
    }

    // The claim time is stored as text, in whole seconds. stoll throws on text that does not start
    // with a number, so call this only after a claim or a repair has written one.
    int64_t storedTime() const { return std::stoll(platform::store().getString(DailyRewards::kLastClaimTimeKey)); }

    // Past 2038, so the time must be kept in more than 32 bits.
    int64_t now = int64_t{INT_MAX} + 1000;
    DailyRewards* calendar = nullptr;
    ClaimProbe* probe = nullptr;
};

// The clock stands still throughout, so whatever changes between the two status checks comes from
// the claim alone.
TEST_F(DailyRewardsTest, FreshStoreOffersDayOneOnceAndTheNotificationComesAfterTheClaimIsStored) {
    DailyRewards::Status s = calendar->status();
    EXPECT_TRUE(s.claimable);
    EXPECT_EQ(s.claimableDay, 1);

    probe->claimAgain = calendar;  // a subscriber claiming again inside the notification
    // Three claims at one instant: this one, the one made inside its notification, and the next
    // line's. Only the first may pay. The nested one is refused because the day and time are
    // already stored when subscribers hear of the claim.
    calendar->ClaimPrize();
    calendar->ClaimPrize();
    ASSERT_EQ(probe->days(), (std::vector<int>{1}));
    EXPECT_EQ(probe->heard[0].storedDay, 1) << "stored before the notification";
    EXPECT_EQ(storedTime(), now);

    s = calendar->status();
    EXPECT_FALSE(s.claimable);
    EXPECT_EQ(s.claimableDay, 0);
    EXPECT_EQ(s.claimedThrough, 1);
    EXPECT_EQ(s.secondsLeft, kDay);
}

// Each round claims when due, tries again at 86399 s and then adds the last second, so the next
// round starts exactly one interval after the claim. Nine rounds go past the seventh day: rounds
// eight and nine give days 1 and 2, and the early tries add nothing.
TEST_F(DailyRewardsTest, AWeekOfClaimsGivesDaysOneToSevenThenStartsAgain) {
    for (int k = 0; k < 9; ++k) {
        calendar->ClaimPrize();
        now += kDay - 1;
        calendar->ClaimPrize();  // a second too early
        now += 1;
    }
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

// Every case starts from day 3 just claimed, so 4 means the week went on and 1 means it began
// again. A day counts as missed only after more than two intervals: at 172800 s the next prize is
// still day 4, and at 172801 s the Reset rule gives day 1 while Keep still gives day 4.
TEST_F(DailyRewardsTest, WhenTheNextClaimOpensAndWhatAMissedDayGives) {
    struct Case {
        const char* what;
        float hours;
        platform::DailyMissedDay rule;
        int64_t wait;  // seconds after the claim of day 3
        bool claimable;
        int day;
        int64_t secondsLeft;
    };
    using platform::DailyMissedDay;
    const int64_t h2 = 2 * 3600;
    const Case cases[] = {
        {"a second early", 24, DailyMissedDay::Reset, kDay - 1, false, 0, 1},
        {"on the interval", 24, DailyMissedDay::Reset, kDay, true, 4, 0},
        {"two intervals", 24, DailyMissedDay::Reset, 2 * kDay, true, 4, 0},
        {"past two intervals, reset", 24, DailyMissedDay::Reset, 2 * kDay + 1, true, 1, 0},
        {"past two intervals, kept", 24, DailyMissedDay::Keep, 2 * kDay + 1, true, 4, 0},
        {"a month later, kept", 24, DailyMissedDay::Keep, 30 * kDay, true, 4, 0},
        {"two-hour interval, early", 2, DailyMissedDay::Reset, h2 - 60, false, 0, 60},
        {"two-hour interval, due", 2, DailyMissedDay::Reset, h2, true, 4, 0},
        {"two-hour interval, missed", 2, DailyMissedDay::Reset, 2 * h2 + 1, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calendar->claimIntervalHours = c.hours;
        calendar->missedDay = c.rule;
        // Puts the store one exact interval after a claim of day 2, whatever the previous case
        // left there. The claim below then gives day 3 and stores the present time, which is the
        // moment `wait` counts from.
        platform::store().setInt(DailyRewards::kLastClaimDayKey, 2);
        // The case's own interval in seconds, 2 hours being 7200. A fixed day here would count as
        // a missed one in the two-hour cases.
        const auto interval = static_cast<int64_t>(c.hours * 3600);
        platform::store().setString(DailyRewards::kLastClaimTimeKey, std::to_string(now - interval));
        probe->heard.clear();
        calendar->ClaimPrize();
        ASSERT_EQ(probe->days(), (std::vector<int>{3}));

        now += c.wait;
        const DailyRewards::Status s = calendar->status();
        EXPECT_EQ(s.claimable, c.claimable);
        EXPECT_EQ(s.claimableDay, c.day);
        EXPECT_EQ(s.secondsLeft, c.secondsLeft);
        calendar->ClaimPrize();
        // The list already holds day 3 from the preparation, so a claim that pays makes two
        // entries and a refused one leaves one.
        EXPECT_EQ(probe->heard.size(), c.claimable ? 2u : 1u);
        if (c.claimable) {
            EXPECT_EQ(probe->heard.back().day, c.day);
        }
    }
}

// With zero hours taken literally, a claim would be due at once. Instead it is refused at 86399 s
// and allowed at 86400 s. The interval is needed by the claim and by both canClaim calls, yet the
// message appears once.
TEST_F(DailyRewardsTest, AnIntervalThatIsNoIntervalCountsAsADayAndIsReportedOnce) {
    testsupport::LogCapture errors;
    calendar->claimIntervalHours = 0;
    calendar->ClaimPrize();
    now += kDay - 1;
    EXPECT_FALSE(calendar->canClaim());
    now += 1;
    EXPECT_TRUE(calendar->canClaim());
    EXPECT_EQ(errors.count("claimIntervalHours"), 1) << errors.text();
}

// Day 2 is claimed and then the clock goes back an hour, which leaves the stored claim time in the
// future. The calendar answers by storing the present time and paying nothing, so the wait starts
// over from the repair, while the day count is kept and day 3 comes next.
TEST_F(DailyRewardsTest, TurningTheClockBackNeverPaysTwice) {
    testsupport::LogCapture errors;
    calendar->ClaimPrize();  // day 1
    now += kDay + 60;
    calendar->ClaimPrize();  // day 2
    const int64_t claimed = now;

    // Back to a time that would have been a day after the first claim.
    now = claimed - 3600;
    calendar->ClaimPrize();
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2}));
    EXPECT_EQ(errors.count("ahead of the clock"), 1) << errors.text();
    EXPECT_EQ(storedTime(), now) << "repaired to the clock";

    // The next prize waits a full interval from the repair, and pays once.
    const int64_t repaired = now;
    now = repaired + kDay - 1;
    calendar->ClaimPrize();
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2}));
    now = repaired + kDay;
    calendar->ClaimPrize();
    // A second claim at the same moment, to show that the repaired time gives one prize and not
    // two.
    calendar->ClaimPrize();
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(errors.count("ahead of the clock"), 1) << "repaired once";
}

// Two cases spoil the time and one spoils the day. A bad time is replaced by the present one, so
// the player waits a full interval and then gets the day after the stored one. A bad day with a
// good time costs no wait, but the week starts again at day 1.
TEST_F(DailyRewardsTest, ATamperedStoreIsRepairedToNowAndPaysNothingForAnInterval) {
    struct Case {
        const char* what;
        std::string storedTime;
        int storedDay;
        int nextDay;
        const char* logged;
    };
    // These times are fixed when the table is built, while `now` moves on six days in each of the
    // first two cases. The time ten days ahead must therefore come early in the table to be ahead
    // still. By the third case the stored time is 13 days old, so a claim is due.
    const Case cases[] = {
        {"a claim ten days ahead", std::to_string(now + 10 * kDay), 3, 4, "ahead of the clock"},
        {"a time that is no number", "yesterday", 3, 4, "is not a time"},
        {"a day past the week", std::to_string(now - kDay), 9, 1, "not a day of the week"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture errors;
        const int64_t start = now;
        platform::store().setString(DailyRewards::kLastClaimTimeKey, c.storedTime);
        platform::store().setInt(DailyRewards::kLastClaimDayKey, c.storedDay);
        probe->heard.clear();

        // Derived from the expected day: only the case with the bad day expects day 1, and its
        // time is good. A new case that spoils the time must expect another day, or this takes the
        // wrong branch.
        const bool timeRepaired = c.nextDay != 1;
        EXPECT_EQ(calendar->canClaim(), !timeRepaired);
        // Asked twice on purpose: the first call makes the repair, and the second must find it
        // done and log nothing more, which the count of 1 below checks.
        EXPECT_EQ(calendar->canClaim(), !timeRepaired);
        EXPECT_EQ(errors.count(c.logged), 1) << errors.text();
        if (timeRepaired) {
            EXPECT_EQ(storedTime(), start);
            calendar->ClaimPrize();
            now = start + kDay - 1;
            calendar->ClaimPrize();
            EXPECT_TRUE(probe->heard.empty());
            now = start + kDay;
        }
        calendar->ClaimPrize();
        EXPECT_EQ(probe->days(), (std::vector<int>{c.nextDay}));
        now += 5 * kDay;
    }
}

TEST_F(DailyRewardsTest, TheClaimOutlivesARestart) {
    // The process id keeps runs side by side out of each other's directory, and remove_all clears
    // what an earlier run with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("daily-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::setStore(platform::Store::open(dir / "store.db"));

    calendar->ClaimPrize();
    now += kDay;
    calendar->ClaimPrize();
    const int64_t claimed = now;
    ASSERT_EQ(probe->days(), (std::vector<int>{1, 2}));

    // A new run: the store read back from its file, a new calendar.
    world->destroy(&calendar->gameObject());
    // destroy alone leaves the object until the flush. The old calendar has to be gone before the
    // new one is made, while the probe stays, so its list spans both runs.
    world->flushDestroyed();
    platform::setStore(platform::Store::open(dir / "store.db"));
    calendar = makeCalendar();
    // Five seconds short of the interval counted from the claim made before the restart, so both
    // the time and the day must have come from the file.
    now = claimed + kDay - 5;
    EXPECT_FALSE(calendar->canClaim());
    EXPECT_EQ(calendar->status().secondsLeft, 5);
    EXPECT_EQ(calendar->status().claimedThrough, 2);
    now = claimed + kDay;
    calendar->ClaimPrize();
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2, 3}));

    // The file store is swapped out before its directory is removed.
    platform::setStore(platform::Store::inMemory());
    std::filesystem::remove_all(dir);
}

// The clock does not move between the claim of day 2 and the last one, so without Reset that claim
// would be refused. Reset has to drop both the wait and the day count.
TEST_F(DailyRewardsTest, ResetOffersDayOneAtOnce) {
    calendar->ClaimPrize();
    now += kDay;
    calendar->ClaimPrize();
    calendar->Reset();
    calendar->ClaimPrize();
    EXPECT_EQ(probe->days(), (std::vector<int>{1, 2, 1}));
}

class DailyRewardsViewTest : public DailyRewardsTest {
protected:
    // The base SetUp goes first because it makes the calendar the view is tested with. The rest
    // builds by hand the objects the view is pointed at: a tile template, a grid, a claim button
    // and a text.
    void SetUp() override {
        DailyRewardsTest::SetUp();
        tileTemplate = world->createObject("Tile");
        // With an inactive template, the tiles must be switched on by buildTiles itself, which the
        // first view test checks.
        tileTemplate->setActive(false);
        auto* tile = tileTemplate->addComponent<DailyRewardTile>();
        tile->textDay = addText(tileTemplate, "Day");
        tile->textReward = addText(tileTemplate, "Prize");
        // marks() returns the names of these three objects, so renaming one changes the strings
        // the tests expect.
        tile->claimed = child(tileTemplate, "Claimed");
        tile->available = child(tileTemplate, "Available");
        tile->unavailable = child(tileTemplate, "Unavailable");
        grid = world->createObject("Grid");
        claimButton = world->createObject("Claim");
        timeDue = world->createObject("TimeDue")->addComponent<platform::Text>();

        view.tileTemplate = tileTemplate;
        view.tileParent = &grid->transform();
        // The view fills the fixture's own list through this pointer, which is how states() and
        // marks() see the tiles it builds.
        view.tiles = &tiles;
        view.claimButton = claimButton;
        view.timeDue = timeDue;
    }
    GameObject* child(GameObject* parent, const std::string& name) {
        GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform(), false);
        return o;
    }
    platform::Text* addText(GameObject* parent, const std::string& name) {
        return child(parent, name)->addComponent<platform::Text>();
    }
    std::vector<DailyRewardState> states() const {
        std::vector<DailyRewardState> out;
        for (const auto& t : tiles) out.push_back(t->state);
        return out;
    }
    // The one mark each tile shows.
    std::vector<std::string> marks() const {
        // Joins the names of all marks that are on. A tile showing two would read
        // "ClaimedAvailable" and one showing none would be empty, so comparing with single names
        // also proves that exactly one is shown.
        std::vector<std::string> out;
        for (const auto& t : tiles) {
            std::string shown;
            for (GameObject* mark : {t->claimed.get(), t->available.get(), t->unavailable.get()})
                if (mark->activeSelf()) shown += mark->name();
            out.push_back(shown);
        }
        return out;
    }

    GameObject* tileTemplate = nullptr;
    GameObject* grid = nullptr;
    GameObject* claimButton = nullptr;
    platform::Text* timeDue = nullptr;
    std::vector<platform::Ref<DailyRewardTile>> tiles;
    platform::DailyRewardsView view;
};

TEST_F(DailyRewardsViewTest, TilesShowTheirDayPrizeAndStateAndTheClaimButtonOnlyWhenClaimable) {
    view.buildTiles(*calendar, "window");
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(grid->transform().childCount(), 7);
    for (const auto& t : tiles) EXPECT_TRUE(t->gameObject().activeSelf());

    EXPECT_TRUE(view.refresh(*calendar));
    using S = DailyRewardState;
    EXPECT_EQ(states(), (std::vector<S>{S::Available, S::Unavailable, S::Unavailable, S::Unavailable,
                                        S::Unavailable, S::Unavailable, S::Unavailable}));
    EXPECT_EQ(tiles[0]->textDay->text, "Day 1");
    EXPECT_EQ(tiles[0]->textReward->text, "1000 coins");
    EXPECT_EQ(tiles[1]->textReward->text, "Truck 2") << "a vehicle prize shows its name alone";
    EXPECT_TRUE(claimButton->activeSelf());
    EXPECT_EQ(timeDue->text, "You can claim your reward!");

    calendar->ClaimPrize();
    now += kDay;
    calendar->ClaimPrize();
    // 3661 s after the second claim, 86400 - 3661 = 82739 s are left, which is the 22:58:59
    // expected below.
    now += 3600 + 61;
    EXPECT_FALSE(view.refresh(*calendar));
    EXPECT_EQ(marks(), (std::vector<std::string>{"Claimed", "Claimed", "Unavailable", "Unavailable",
                                                 "Unavailable", "Unavailable", "Unavailable"}));
    EXPECT_FALSE(claimButton->activeSelf());
    EXPECT_EQ(timeDue->text, "Next reward in 22:58:59");

    now += 22 * 3600 + 58 * 60 + 59;
    // Adding those 82739 s makes the claim due. showTimeDue is enough to change the message, and
    // the refresh after it brings the tiles up to date.
    view.showTimeDue(*calendar);
    EXPECT_EQ(timeDue->text, "You can claim your reward!");
    EXPECT_TRUE(view.refresh(*calendar));
    EXPECT_EQ(marks(), (std::vector<std::string>{"Claimed", "Claimed", "Available", "Unavailable",
                                                 "Unavailable", "Unavailable", "Unavailable"}));

    view.buildTiles(*calendar, "window");
    EXPECT_EQ(tiles.size(), 7u) << "a built list is not built again";
}

TEST_F(DailyRewardsViewTest, ATemplateWithoutATileMakesNoTilesAndSaysSo) {
    testsupport::LogCapture errors;
    GameObject* plain = world->createObject("Plain");
    view.tileTemplate = plain;
    view.buildTiles(*calendar, "window");
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(errors.hasLine({"window", "has no DailyRewardTile"})) << errors.text();
    // Objects given up during the build leave only at the flush, so the grid is counted after it.
    world->flushDestroyed();
    EXPECT_EQ(grid->transform().childCount(), 0);
}

// Hours run on past 24 and do not turn into days: 172799 s reads 47:59:59. The 3661 s case has one
// of each unit, so a swapped or unpadded field would show.
TEST(DailyRewardsViewText, TimeLeftReadsHoursMinutesSeconds) {
    using platform::DailyRewardsView;
    EXPECT_EQ(DailyRewardsView::timeLeftText(0), "Next reward in 00:00:00");
    EXPECT_EQ(DailyRewardsView::timeLeftText(3661), "Next reward in 01:01:01");
    EXPECT_EQ(DailyRewardsView::timeLeftText(kDay), "Next reward in 24:00:00");
    EXPECT_EQ(DailyRewardsView::timeLeftText(2 * kDay - 1), "Next reward in 47:59:59");
}

}  // namespace
