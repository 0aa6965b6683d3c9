// The garage: which vehicle it opens on, browsing with the camera glide, buying, the hand-over
// to level selection or the gameplay scene, the stat bars, and stored vehicle indexes
// that do not fit the showroom.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/dog_selection_manager.h"
#include "menu/filled.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/render/look_at_constraint.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/audible_world_fixture.h"
#include "tests/support/log_capture.h"
#include "vehicle/move.h"
#include "vehicle/smooth_follow_ce.h"

namespace {

using platform::GameObject;

// The showroom's pieces, as the tests look at them.
struct Showroom {
    // These are plain pointers to objects that live in the world. Once restart() or
    // world->clearScene() has run they must not be used again, so the looped tests build a new
    // Showroom for each case.
    DogSelectionManager* garage = nullptr;
    // build() fills these three together with sounds and tweens in one loop, so index i means the
    // same vehicle in all five. bars and barImages are indexed by stat bar instead.
    std::vector<GameObject*> models, points, targets;
    std::vector<platform::AudioSource*> sounds;
    std::vector<platform::RotationTween*> tweens;
    std::vector<filled*> bars;
    std::vector<platform::Image*> barImages;
    // Unlike garage, the pointers from here to look have no initial value. A new one has to be
    // assigned in build() before a test reads it.
    GameObject *env, *garageCanvas, *menuCanvas, *levelCanvas, *lock, *loading, *play, *notCash,
        *success, *unlock, *hand, *arrow, *priceTag, *dummy;
    platform::Button *next, *back;
    platform::Text *coins, *lsCoins, *price, *message;
    SmoothFollow_CE* camera;
    Move* mover;
    platform::LookAtConstraint* look;

    // Compares the whole list, so the answer is true when the vehicle at `shown` is active and the
    // others are not. An index outside the list, such as -1, matches none of them and gives true
    // when no vehicle is active.
    bool only(int shown) const {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf() != (static_cast<int>(i) == shown)) return false;
        return true;
    }
    // Each active flag adds 1 as a bool. The tests expect 2 in the first second of a glide and 0
    // after leaving the garage.
    int shownCount() const {
        int n = 0;
        for (GameObject* m : models) n += m->activeSelf();
        return n;
    }
};

// A test writes its preferences first, then calls build(), then drives the garage. The order
// matters because build() already runs the frame in which the garage starts, and the garage reads
// stored values there: the coin text and the come-for-selection flag are acted on before any test
// calls a garage method.
class GarageTest : public testsupport::AudibleWorldFixture {
protected:
    // The build list is loaded before the first loadNow(), and the time scale is put back to 1
    // because one of the tests sets it to 0.
    void SetUp() override {
        world->setTimeScale(1);
        scenes.loadBuildList();
        scenes.setDeterministic(true);
        scenes.loadNow("MenuScene");
        // The instance is static and outlives the fixture, so it is cleared here to keep a test
        // from starting with the garage of the one before.
        DogSelectionManager::instance = nullptr;
    }

    // Between the cases of a table: a fresh menu scene and an empty store.
    void restart() {
        // The old objects are flushed before the menu scene is loaded again, and the store is
        // emptied so that coins, owned vehicles and the last unlock of one table row cannot decide
        // the next. Preferences therefore have to be set after restart(), not before it.
        world->clearScene();
        world->flushDestroyed();
        platform::store().deleteAll();
        scenes.loadNow("MenuScene");
        world->setTimeScale(1);
    }


    // A showroom of `vehicles` vehicles priced 1000 coins each past vehicle 0, three bars, and
    // the garage on the menu scene's root, started in the next frame.
    Showroom build(int vehicles = 4) {
        // The tree is assembled detached and joins the scene at the very end, when the garage's
        // fields and lists are filled. Attaching it earlier would let the garage start on
        // half-wired fields.
        Showroom s;
        GameObject* root = world->createDetached("Showroom");
        // A false last argument makes the object start inactive. A later check that it is active
        // then proves that the garage switched it on, and the same holds the other way round for
        // the menu canvas, which starts active.
        s.env = child(root, "Env", false);
        s.menuCanvas = child(root, "MenuCanvas");
        s.garageCanvas = child(root, "DogSelectionCanvas", false);
        s.levelCanvas = child(root, "LevelSelectionCanvas", false);
        s.lock = child(s.garageCanvas, "Lock", false);
        s.play = child(s.garageCanvas, "Play");
        s.unlock = child(s.garageCanvas, "Unlock", false);
        s.notCash = child(s.garageCanvas, "NotCash", false);
        s.success = child(s.garageCanvas, "Success", false);
        s.message = child(s.success, "Message")->addComponent<platform::Text>();
        s.hand = child(s.garageCanvas, "Hand", false);
        s.arrow = child(s.garageCanvas, "Arrow", false);
        s.priceTag = child(s.garageCanvas, "PriceTag", false);
        s.price = child(s.priceTag, "Price")->addComponent<platform::Text>();
        s.coins = child(s.garageCanvas, "Coins")->addComponent<platform::Text>();
        s.lsCoins = child(s.levelCanvas, "Coins")->addComponent<platform::Text>();
        s.loading = child(root, "Loading", false);
        // The scene loader sits on an object that starts inactive. The tests first check that the
        // garage has activated it and then use loaded() to see the scene change.
        s.loading->addComponent<platform::SceneLoader>();
        s.dummy = child(root, "DummyTarget");
        s.dummy->transform().setPosition({0, 3, -20});

        GameObject* cam = child(root, "ShowroomCamera");
        s.camera = cam->addComponent<SmoothFollow_CE>();
        // Both the follow camera and the mover start disabled, so the one found enabled later
        // shows which of the two the garage has put in charge: the camera while orbiting, the
        // mover during a glide.
        s.camera->setEnabled(false);
        s.look = cam->addComponent<platform::LookAtConstraint>();
        s.mover = cam->addComponent<Move>();
        s.mover->setEnabled(false);
        s.mover->cameraLook = cam;
        // A single object stands in for the whole path, both as points and as orients.
        s.mover->points = {child(root, "PathStart")};
        s.mover->orients = s.mover->points;

        auto* garage = root->addComponent<DogSelectionManager>();
        s.garage = garage;
        for (int i = 0; i < vehicles; ++i) {
            const std::string n = std::to_string(i);
            GameObject* m = child(root, "Vehicle" + n);
            // Vehicles stand 10 units apart along x, with the focus point 1 unit above: vehicle 3
            // is at (30, 0, 0) and its focus at (30, 1, 0).
            m->transform().setPosition({10.0f * static_cast<float>(i), 0, 0});
            auto* sound = child(m, "Engine")->addComponent<platform::AudioSource>();
            sound->playOnAwake = false;
            s.models.push_back(m);
            s.sounds.push_back(sound);
            GameObject* p = child(root, "Focus" + n);
            p->transform().setPosition({10.0f * static_cast<float>(i), 1, 0});
            auto* tween = p->addComponent<platform::RotationTween>();
            // A full turn in 10 seconds, repeated. It starts disabled, so an enabled tween tells
            // the tests that the garage has begun the orbit around this vehicle.
            tween->to = {0, 360, 0};
            tween->duration = 10;
            tween->style = platform::TweenStyle::Loop;
            tween->setEnabled(false);
            s.points.push_back(p);
            s.tweens.push_back(tween);
            s.targets.push_back(child(root, "FocusTarget" + n));
            // The garage's own lists are parallel too. A vehicle needs an entry in all five,
            // selectedDogArray, FocusPoint, FocusPointTarget, Prices and SpecificationValue, at
            // the same index.
            garage->selectedDogArray.push_back(m);
            garage->FocusPoint.push_back(p);
            garage->FocusPointTarget.push_back(s.targets.back());
            // The price grows with the index: 0, 1000, 2000, 3000 and so on. Vehicle 4 costs 4000,
            // which is the balance the reopening test hands out.
            garage->Prices.push_back(i == 0 ? 0 : 1000 * i);
            Specification spec;
            // Percentages, one per stat bar: vehicle 0 gets 10, 90, 100 and vehicle 1 gets 20, 80,
            // 100. Neighbours differ in the first two, so a bar showing the wrong vehicle's value
            // is noticed.
            spec.Values = {10 * (i + 1), 90 - 10 * i, 100};
            garage->SpecificationValue.push_back(spec);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* bar = child(s.garageCanvas, "Bar" + std::to_string(i));
            // The garage is given the bar object that carries `filled`, while the fill amount the
            // tests read is on the Image of its child.
            s.barImages.push_back(child(bar, "Fill")->addComponent<platform::Image>());
            s.bars.push_back(bar->addComponent<filled>());
            garage->sp_bar.push_back(bar);
        }
        auto button = [&](const char* name, const char* op) {
            auto* b = child(s.garageCanvas, name)->addComponent<platform::Button>();
            // The binding names the garage's method as a string, so the compiler will not notice
            // when OnNextPressed or OnBackPressed is renamed. A click() goes through this binding
            // and the button; some tests call the method directly to get past the button.
            b->onClick.bindings.push_back({garage, op, {}, false});
            return b;
        };
        s.next = button("Next", "OnNextPressed");
        s.back = button("Back", "OnBackPressed");

        garage->nextBtn = s.next;
        garage->backBtn = s.back;
        garage->dogSelectionCanvas = s.garageCanvas;
        garage->menuCanvas = s.menuCanvas;
        garage->levelSelectionCanvas = s.levelCanvas;
        garage->lockSprite = s.lock;
        garage->LOADING = s.loading;
        garage->Play = s.play;
        garage->notCash = s.notCash;
        garage->successPannel = s.success;
        garage->unlockPlayerButton = s.unlock;
        garage->HandImage = s.hand;
        garage->HandArrow = s.arrow;
        garage->coinText = s.coins;
        garage->ls_cointext = s.lsCoins;
        garage->PriceText = s.price;
        garage->Env = s.env;
        garage->dummyTarget = s.dummy;
        garage->MoveObject = s.mover;
        garage->cameraObject = s.camera;
        world->attachToScene(root);
        // Runs the garage's start, so that a test can check its results as soon as build()
        // returns.
        frame();
        return s;
    }

    // Frames until the loader has swapped the scene; the scene then running.
    std::string loaded() {
        // Gives up after 120 frames and then returns "MenuScene". That makes it usable for the
        // opposite check as well, that no scene change was started.
        for (int k = 0; k < 120 && scenes.activeSceneName() == "MenuScene"; ++k) frame();
        return scenes.activeSceneName();
    }

    // This member is built before SetUp() runs and already dereferences world, so the base fixture
    // must have created the world in its own construction. CC_TEST_DATA_DIR has to be a string
    // literal for the path to join up.
    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/garage"};
};

TEST_F(GarageTest, FreshInstallOpensOnVehicleZeroOwnedWithPlayShownAndBackHidden) {
    // Level mode 0 is what lets RedirectToDogSelection() open the garage. With mode 1 it goes to
    // level selection instead, so the tests that need the showroom set this first.
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCoinsValue(350);
    Showroom s = build();
    EXPECT_EQ(DogSelectionManager::instance.get(), s.garage);
    // Checked before the garage is opened: the coin text is already written at its start.
    EXPECT_EQ(s.coins->text, "350");
    s.garage->RedirectToDogSelection();

    EXPECT_TRUE(s.env->activeSelf());
    EXPECT_TRUE(s.garageCanvas->activeSelf());
    EXPECT_FALSE(s.menuCanvas->activeSelf());
    EXPECT_EQ(s.garage->ActiveDog, 0);
    EXPECT_EQ(s.garage->selectedDogValue, 0);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
    EXPECT_TRUE(s.play->activeSelf());
    EXPECT_FALSE(s.unlock->activeSelf());
    EXPECT_FALSE(s.lock->activeSelf());
    EXPECT_FALSE(s.priceTag->activeSelf());
    EXPECT_FALSE(s.back->gameObject().activeSelf());
    EXPECT_TRUE(s.next->gameObject().activeSelf());
    EXPECT_TRUE(s.only(0));
    EXPECT_FALSE(s.sounds[0]->enabled()) << "the shown model's own sound is off";
    // The first vehicle comes without a glide: the follow camera orbits its focus point.
    EXPECT_TRUE(s.camera->enabled());
    EXPECT_EQ(s.camera->target.get(), &s.points[0]->transform());
    EXPECT_TRUE(s.tweens[0]->enabled());
    EXPECT_FALSE(s.look->enabled());
    EXPECT_FALSE(s.mover->enabled());
    // The flag turns false once a vehicle has been shown. From then on a change of vehicle is a
    // glide, as the next test shows.
    EXPECT_FALSE(s.garage->isFirstVehicle);
}

TEST_F(GarageTest, BrowsingToALockedVehicleStoresItButHidesPlayAndGlidesForTwoSeconds) {
    PrefsManager::SetLevelMode(0);
    Showroom s = build();
    s.garage->RedirectToDogSelection();
    s.next->click();

    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1) << "stored although locked";
    EXPECT_EQ(s.garage->selectedDogValue, 1);
    EXPECT_FALSE(s.play->activeSelf());
    EXPECT_TRUE(s.unlock->activeSelf());
    EXPECT_TRUE(s.lock->activeSelf());
    EXPECT_TRUE(s.priceTag->activeSelf());
    EXPECT_EQ(s.price->text, "1000");
    EXPECT_TRUE(s.back->gameObject().activeSelf());
    EXPECT_TRUE(s.next->gameObject().activeSelf());
    // The glide: the mover heads from the dummy aim to vehicle 1's target, looking at the
    // vehicle shown so far at first.
    EXPECT_TRUE(s.mover->enabled());
    EXPECT_FALSE(s.camera->enabled());
    // The follow camera already has its new target while it is still disabled, so it can take over
    // at vehicle 1 when the glide ends.
    EXPECT_EQ(s.camera->target.get(), &s.points[1]->transform());
    EXPECT_EQ(s.mover->DummyTarget.get(), s.dummy);
    EXPECT_EQ(s.mover->currentObject.get(), s.targets[1]);
    EXPECT_EQ(s.mover->constraintObject.get(), s.models[1]);
    EXPECT_TRUE(s.look->enabled());
    ASSERT_EQ(s.look->sourceCount(), 1);
    // The constraint still aims at vehicle 0, although the mover's constraintObject is already
    // vehicle 1.
    EXPECT_EQ(s.look->GetSource(0).sourceTransform.get(), &s.models[0]->transform());
    EXPECT_FLOAT_EQ(s.look->GetSource(0).weight, 1);
    EXPECT_FALSE(s.tweens[1]->enabled());
    EXPECT_FALSE(s.next->interactable);
    EXPECT_FALSE(s.back->interactable);
    EXPECT_EQ(s.shownCount(), 2) << "both vehicles in view for the first second";

    // The waits add up to 0.95, 1.05, 1.95 and 2.05 seconds. They bracket the two moments that
    // matter: at 1 second the old vehicle is hidden, and at 2 seconds the follow camera, the orbit
    // and the buttons come back. Changing either delay in the garage means moving these.
    seconds(0.95);
    EXPECT_EQ(s.shownCount(), 2);
    seconds(0.1);
    EXPECT_TRUE(s.only(1));
    EXPECT_FALSE(s.next->interactable);

    seconds(0.9);
    EXPECT_FALSE(s.next->interactable) << "still gliding at 1.95 s";
    EXPECT_TRUE(s.mover->enabled());
    seconds(0.1);
    EXPECT_TRUE(s.camera->enabled());
    EXPECT_FALSE(s.mover->enabled());
    EXPECT_FALSE(s.look->enabled());
    EXPECT_TRUE(s.tweens[1]->enabled());
    EXPECT_TRUE(s.next->interactable);
    EXPECT_TRUE(s.back->interactable);
    EXPECT_FALSE(s.play->activeSelf()) << "the glide's end does not unlock anything";
}

// The second press comes in the same frame and the third one frame later, both while the buttons
// are not interactable. The index therefore stays at 1 instead of reaching 3, and a press after
// the glide moves on to 2.
TEST_F(GarageTest, TwoQuickNextPressesMoveOneVehicle) {
    PrefsManager::SetLevelMode(0);
    Showroom s = build();
    s.garage->RedirectToDogSelection();
    s.next->click();
    s.next->click();
    frame();
    s.next->click();
    EXPECT_EQ(s.garage->selectedDogValue, 1);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1);
    seconds(2);
    s.next->click();
    EXPECT_EQ(s.garage->selectedDogValue, 2);
}

TEST_F(GarageTest, BrowsingStopsAtBothEnds) {
    PrefsManager::SetLevelMode(0);
    Showroom s = build(3);
    s.garage->RedirectToDogSelection();
    for (int k = 0; k < 2; ++k) {
        s.next->click();
        // Slightly more than the 2 second glide, because a press during it would be ignored and
        // the loop would stop short of the last vehicle.
        seconds(2.05);
    }
    EXPECT_EQ(s.garage->selectedDogValue, 2);
    EXPECT_FALSE(s.next->gameObject().activeSelf()) << "the last vehicle has no next";
    EXPECT_TRUE(s.back->gameObject().activeSelf());
    // The button is hidden by now, so the method is called directly. This checks that the garage
    // itself keeps the index at the end of the list; OnBackPressed() below does the same for index
    // 0.
    s.garage->OnNextPressed();
    EXPECT_EQ(s.garage->selectedDogValue, 2);

    s.back->click();
    seconds(2.05);
    EXPECT_EQ(s.garage->selectedDogValue, 1);
    EXPECT_TRUE(s.back->gameObject().activeSelf());
    EXPECT_TRUE(s.next->gameObject().activeSelf());
    EXPECT_FALSE(s.sounds[0]->enabled());
    s.back->click();
    EXPECT_EQ(s.garage->selectedDogValue, 0);
    EXPECT_FALSE(s.back->gameObject().activeSelf());
    EXPECT_TRUE(s.sounds[0]->enabled()) << "back on vehicle 0, its sound comes back";
    seconds(2.05);
    s.garage->OnBackPressed();
    EXPECT_EQ(s.garage->selectedDogValue, 0);
}

TEST_F(GarageTest, BuyingPaysOnceAndOnlyWithEnoughCoins) {
    struct Case {
        const char* what;
        int coins;
        int price;
        int presses;
        bool bought;
        int coinsAfter;
    };
    // The balance is compared with the price and reduced once: 2000 - 2000 leaves 0, 1999 is
    // refused and stays 1999, and 5000 with two presses leaves 3000, not 1000. For -300 the
    // balance is taken as 0, and 0 - 0 leaves 0.
    const Case cases[] = {
        {"exactly the price", 2000, 2000, 1, true, 0},
        {"one coin short", 1999, 2000, 1, false, 1999},
        {"a double press pays once", 5000, 2000, 2, true, 3000},
        // A broken negative balance counts as 0 coins, so a free vehicle is still free.
        {"a free vehicle with a negative balance", -300, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCoinsValue(c.coins);
        Showroom s = build();
        // Replaces the 2000 that build() gave vehicle 2, before ShowDog(2) displays it, so the
        // table alone sets the price.
        s.garage->Prices[2] = c.price;
        s.garage->RedirectToDogSelection();
        s.garage->ShowDog(2);
        // The presses follow each other without a frame between them, so the second must already
        // find the vehicle owned.
        for (int k = 0; k < c.presses; ++k) s.garage->UnlockSelectedDog();

        EXPECT_EQ(PrefsManager::GetPlayerState(2), c.bought ? 1 : 0);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coinsAfter);
        // A purchase also records the vehicle as the last one unlocked, which decides where the
        // garage opens on the next visit. A refused purchase leaves the record at 0.
        EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.bought ? 2 : 0);
        EXPECT_EQ(s.notCash->activeSelf(), !c.bought);
        EXPECT_EQ(s.success->activeSelf(), c.bought);
        EXPECT_EQ(s.play->activeSelf(), c.bought);
        EXPECT_EQ(s.unlock->activeSelf(), !c.bought);
        EXPECT_EQ(s.lock->activeSelf(), !c.bought);
        EXPECT_EQ(s.priceTag->activeSelf(), !c.bought);
        if (c.bought) {
            // The text names the vehicle at index 2, the one bought in all the cases.
            EXPECT_EQ(s.message->text, "You have successfully Unlocked RevEzedir.");
            EXPECT_EQ(s.coins->text, std::to_string(c.coinsAfter));
            // The success panel closes by itself after 3 seconds, checked at 2.95 and 3.05. The
            // no-cash panel is closed by a call to OffNoCash() instead.
            seconds(2.95);
            EXPECT_TRUE(s.success->activeSelf());
            seconds(0.1);
            EXPECT_FALSE(s.success->activeSelf());
        } else {
            s.garage->OffNoCash();
            EXPECT_FALSE(s.notCash->activeSelf());
        }
    }
}

TEST_F(GarageTest, TheGarageReopensOnTheLastVehicleAcquired) {
    struct Case {
        const char* what;
        int vehicle;
        bool bought;  // else won from the daily reward
    };
    const Case cases[] = {{"bought vehicle 4", 4, true}, {"won vehicle 6", 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        PrefsManager::SetLevelMode(0);
        if (c.bought) {
            // Exactly the price of vehicle 4, so the purchase goes through with nothing to spare.
            PrefsManager::SetCoinsValue(4000);
            Showroom s = build(8);
            s.garage->RedirectToDogSelection();
            s.garage->ShowDog(c.vehicle);
            s.garage->UnlockSelectedDog();
            s.garage->BackToMainCanvas();
            EXPECT_TRUE(s.menuCanvas->activeSelf());
            EXPECT_FALSE(s.garageCanvas->activeSelf());
            EXPECT_FALSE(s.env->activeSelf());
            EXPECT_EQ(s.shownCount(), 0);
            // The next visit is a fresh menu scene.
            world->clearScene();
            world->flushDestroyed();
            // Unlike restart(), this leaves the store alone. The purchase has to survive in the
            // preferences, since the garage object that made it is gone.
            scenes.loadNow("MenuScene");
        } else {
            // No last unlock is set here, so marking the vehicle as owned must be enough for the
            // garage to open on it.
            PrefsManager::SetPlayerState(c.vehicle, 1);
        }
        // With eight vehicles, 4 and 6 are both away from the ends, which is why Next and Back are
        // both expected to be visible.
        Showroom s = build(8);
        s.garage->RedirectToDogSelection();
        EXPECT_EQ(s.garage->ActiveDog, c.vehicle);
        EXPECT_EQ(s.garage->selectedDogValue, c.vehicle);
        EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), c.vehicle);
        EXPECT_TRUE(s.only(c.vehicle));
        EXPECT_TRUE(s.play->activeSelf());
        EXPECT_FALSE(s.unlock->activeSelf());
        EXPECT_FALSE(s.sounds[static_cast<size_t>(c.vehicle)]->enabled());
        EXPECT_EQ(s.camera->target.get(), &s.points[static_cast<size_t>(c.vehicle)]->transform());
        EXPECT_TRUE(s.back->gameObject().activeSelf());
        EXPECT_TRUE(s.next->gameObject().activeSelf());
    }
}

TEST_F(GarageTest, AStoredVehicleOutsideTheShowroomIsBroughtInsideAndLogged) {
    struct Case {
        const char* what;
        int vehicles;
        int stored;
        int opened;
    };
    // An index past the list becomes the smaller of 9 and the last index: 15 with 12 vehicles
    // gives 9, and 11 with 4 vehicles gives 3. The limit of 9 does not touch an index that fits,
    // so 11 with 12 vehicles stays 11.
    const Case cases[] = {
        {"past the list: vehicle 9", 12, 15, 9},
        {"the day-7 prize with four vehicles: the last one", 4, 11, 3},
        {"below 0: vehicle 0", 4, -2, 0},
        {"inside the list: kept", 12, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetLastJeepUnlock(c.stored);
        Showroom s = build(c.vehicles);
        // Capturing starts after build(), so the count below covers the messages from opening the
        // garage and nothing logged during setup.
        testsupport::LogCapture errors;
        s.garage->RedirectToDogSelection();
        EXPECT_EQ(s.garage->ActiveDog, c.opened);
        EXPECT_TRUE(s.only(c.opened));
        // The corrected index is also written back, to the last unlock as well as to the selected
        // vehicle, so the store no longer holds one that does not fit.
        EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.opened);
        EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), c.opened);
        EXPECT_EQ(errors.count("stored last vehicle"), c.stored == c.opened ? 0 : 1)
            << errors.text();
    }

    // A vehicle the scene asks for past the list shows the last one.
    restart();
    PrefsManager::SetLevelMode(0);
    Showroom s = build(2);
    testsupport::LogCapture errors;
    s.garage->ShowDog(5);
    EXPECT_EQ(s.garage->ActiveDog, 1);
    EXPECT_TRUE(errors.hasLine({"vehicle 5", "showing 1"})) << errors.text();
}

TEST_F(GarageTest, SecondSeriesSkipsTheGarageAndItsLevelButtonsStartWithVehicleZero) {
    PrefsManager::SetLevelMode(1);
    PrefsManager::SetGameMode("free");
    // A vehicle other than 0 is stored beforehand, so that the 0 expected below proves a reset and
    // not just a default.
    PrefsManager::SetSelectedPlayerValue(3);
    Showroom s = build();
    s.garage->RedirectToDogSelection();
    EXPECT_FALSE(s.menuCanvas->activeSelf());
    EXPECT_TRUE(s.levelCanvas->activeSelf());
    EXPECT_FALSE(s.garageCanvas->activeSelf());
    EXPECT_FALSE(s.env->activeSelf());
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
    EXPECT_TRUE(s.garage->isFirstVehicle) << "no vehicle was shown";

    // A level button does two things: it stores the level number and activates the loading object,
    // which brings in the gameplay scene.
    s.garage->SetLevelValue(3);
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 3);
    EXPECT_EQ(loaded(), "GamePlayOffroad");
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
}

TEST_F(GarageTest, PlayInFreeDriveLoadsAtOnceAndInMissionsOpensLevelSelection) {
    // The second value is spelled the way the preference stores it. Correcting the spelling here
    // would select no known mode.
    for (const char* mode : {"free", "challange"}) {
        SCOPED_TRACE(mode);
        restart();
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCoinsValue(1234);
        Showroom s = build();
        s.garage->RedirectToDogSelection();
        // Both modes hide the showroom and open the level canvas with its own coin text; free
        // drive additionally activates the loading object in the same call.
        s.garage->Ps_PlayEvent();
        EXPECT_FALSE(s.env->activeSelf());
        EXPECT_EQ(s.shownCount(), 0);
        EXPECT_FALSE(s.garageCanvas->activeSelf());
        EXPECT_TRUE(s.levelCanvas->activeSelf());
        EXPECT_EQ(s.lsCoins->text, "1234");
        const bool free = std::string(mode) == "free";
        EXPECT_EQ(s.loading->activeSelf(), free);
        if (free) {
            EXPECT_EQ(loaded(), "GamePlayOffroad");
            // The menu scene has been replaced by now, so the showroom's pointers must not be
            // touched and the rest of the body is left to the missions case.
            continue;
        }
        EXPECT_EQ(loaded(), "MenuScene") << "missions wait for a level button";

        // Back to the garage and out again, then a level button.
        s.garage->BackFromLevelScreen();
        EXPECT_TRUE(s.env->activeSelf());
        EXPECT_FALSE(s.levelCanvas->activeSelf());
        EXPECT_TRUE(s.garageCanvas->activeSelf());
        EXPECT_EQ(s.models[0]->activeSelf(), true);
        s.garage->Ps_PlayEvent();
        s.garage->SetLevelValue(2);
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), 2);
        EXPECT_EQ(loaded(), "GamePlayOffroad");
    }
}

TEST_F(GarageTest, TheTutorialStartsLevelOneOfTheGroundMissionsWithTheStoredVehicle) {
    // The starting values are picked to differ from the expected ones: level mode 1 becomes 0,
    // "free" becomes "challange" and level 7 becomes 1. Vehicle 2 stays 2, whereas the second
    // series' way into level selection resets it to 0.
    PrefsManager::SetLevelMode(1);
    PrefsManager::SetGameMode("free");
    PrefsManager::SetCurrentLevel(7);
    PrefsManager::SetSelectedPlayerValue(2);
    Showroom s = build();
    s.garage->ForTutorialPlay();
    EXPECT_TRUE(s.levelCanvas->activeSelf());
    EXPECT_FALSE(s.menuCanvas->activeSelf());
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2);
    EXPECT_EQ(loaded(), "GamePlayOffroad");
}

TEST_F(GarageTest, RichAfterLevelFourTheMenuOpensOnVehicleOneWithTheHand) {
    // The flag must be stored before build(), because the garage acts on it in its first frame. No
    // test call opens the garage here.
    PrefsManager::SetComeForSelection(1);
    // Stands for arriving from a paused game. The garage has to set the scale back to 1 itself, or
    // timed steps would stand still.
    world->setTimeScale(0);
    Showroom s = build();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_TRUE(s.env->activeSelf());
    EXPECT_TRUE(s.garageCanvas->activeSelf());
    EXPECT_FALSE(s.menuCanvas->activeSelf());
    EXPECT_EQ(s.garage->ActiveDog, 1);
    EXPECT_EQ(s.garage->selectedDogValue, 1);
    EXPECT_TRUE(s.only(1));
    EXPECT_FALSE(s.sounds[1]->enabled());
    // The flag is used up, so the next menu visit opens normally.
    EXPECT_EQ(PrefsManager::GetComeForSelection(), 0);
    EXPECT_FALSE(s.next->gameObject().activeSelf());
    EXPECT_FALSE(s.back->gameObject().activeSelf());
    EXPECT_TRUE(s.hand->activeSelf());
    EXPECT_TRUE(s.arrow->activeSelf());
    EXPECT_FALSE(s.play->activeSelf()) << "vehicle 1 is still to be bought";
}

TEST_F(GarageTest, StatBarsGrowAtSixTenthsPerSecondToTheirValues) {
    PrefsManager::SetLevelMode(0);
    Showroom s = build();
    // Set before the garage opens, since the bars take their targets when a vehicle is shown. The
    // 0 checks that a bar without a value stays empty.
    s.garage->SpecificationValue[0].Values = {30, 90, 0};
    s.garage->RedirectToDogSelection();
    for (platform::Image* image : s.barImages) EXPECT_FLOAT_EQ(image->fillAmount, 0);
    // 0.25 s at 0.6 per second is 0.15 for both bars. After 1 s the first has stopped at 0.3,
    // reached at 0.5 s, and the second is at 0.6. After 2 s the second has stopped at 0.9, reached
    // at 1.5 s. The 0.01 allowed above a target equals 0.6 times a sixtieth of a second.
    seconds(0.25);
    EXPECT_NEAR(s.barImages[0]->fillAmount, 0.15, 1e-3);
    EXPECT_NEAR(s.barImages[1]->fillAmount, 0.15, 1e-3);
    seconds(0.75);
    // The first bar stopped at 30 % within one frame's growth; the second grows on.
    EXPECT_GE(s.barImages[0]->fillAmount, 0.3 - 1e-3);
    EXPECT_LE(s.barImages[0]->fillAmount, 0.31 + 1e-3);
    EXPECT_NEAR(s.barImages[1]->fillAmount, 0.6, 1e-3);
    EXPECT_FLOAT_EQ(s.barImages[2]->fillAmount, 0);
    seconds(1);
    EXPECT_LE(s.barImages[1]->fillAmount, 0.91 + 1e-3);
    EXPECT_GE(s.barImages[1]->fillAmount, 0.9 - 1e-3);

    // The next vehicle restarts every bar from empty towards its own values (20, 80, 100).
    s.next->click();
    for (platform::Image* image : s.barImages) EXPECT_FLOAT_EQ(image->fillAmount, 0);
    // Long enough for the full bar, which needs 1 / 0.6, about 1.67 seconds.
    seconds(2);
    EXPECT_LE(s.barImages[0]->fillAmount, 0.21 + 1e-3);
    EXPECT_NEAR(s.barImages[2]->fillAmount, 1.0, 1e-3);

    // Hiding the canvas empties the bars and their stratpoint, so they do not reappear half grown.
    s.garageCanvas->setActive(false);
    for (size_t i = 0; i < s.bars.size(); ++i) {
        EXPECT_FLOAT_EQ(s.barImages[i]->fillAmount, 0);
        EXPECT_FLOAT_EQ(s.bars[i]->stratpoint, 0);
    }
}

TEST_F(GarageTest, VideoRewardAddsFiveHundredCoinsWithItsMessage) {
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCoinsValue(100);
    Showroom s = build();
    // Asking for the video pays nothing; the coins come with GiveVideoReward(), so the balance is
    // checked between the two calls.
    s.garage->ShowVideoAds();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);
    s.garage->GiveVideoReward();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);
    EXPECT_EQ(s.coins->text, "600");
    EXPECT_TRUE(s.success->activeSelf());
    // The comparison is exact, including the four leading spaces.
    EXPECT_EQ(s.message->text, "    You are rewarded 500 coins.");
    seconds(3.05);
    EXPECT_FALSE(s.success->activeSelf());
}

TEST_F(GarageTest, AnEmptyGarageLogsWhatIsMissingAndChangesNothingElse) {
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCoinsValue(5000);
    // A garage with none of its fields or lists set. The calls below run through its public
    // actions, and each has to return without touching a missing object.
    GameObject* o = world->createObject("BareGarage");
    auto* garage = o->addComponent<DogSelectionManager>();
    frame();
    testsupport::LogCapture errors;
    garage->RedirectToDogSelection();
    garage->OnNextPressed();
    garage->OnBackPressed();
    garage->UnlockSelectedDog();
    garage->Ps_PlayEvent();
    garage->SetLevelValue(2);
    garage->ForTutorialPlay();
    garage->BackFromLevelScreen();
    garage->BackToMainCanvas();
    garage->GiveVideoReward();
    // Longer than the 3 seconds of the success panel, so the delayed closing after the reward also
    // runs with no panel to close.
    seconds(3.1);
    EXPECT_TRUE(errors.contains("selectedDogArray is empty")) << errors.text();
    EXPECT_TRUE(errors.contains("LOADING is not set")) << errors.text();
    // SetLevelValue() and ForTutorialPlay() both want the loading object, yet the message may
    // appear just once.
    EXPECT_EQ(errors.count("LOADING is not set"), 1) << "reported once";
    // 5000 plus the 500 of the video reward. The unlock call found no vehicle and took no coins.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 5500) << "nothing was bought";
    EXPECT_EQ(scenes.activeSceneName(), "MenuScene");
}

}  // namespace
