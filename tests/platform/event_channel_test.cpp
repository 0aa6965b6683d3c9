// Event channels: order, snapshot while raising, departures and failures.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/event_channel.h"

namespace coretest {
namespace {

// One channel at namespace scope is shared by the tests here. Listener::Hear subscribes and
// unsubscribes on it while it is raising, so SetUp and TearDown both clear it to keep
// subscriptions from leaking between tests.
platform::EventChannel<int> g_channel;

class Listener : public platform::Component {
public:
    std::string name;
    std::vector<int> heard;
    Listener* leaveOnHear = nullptr;  // unsubscribes this one while hearing
    Listener* joinOnHear = nullptr;   // subscribes this one while hearing
    bool throwOnHear = false;
    // The call is recorded first and the throw comes last, so a listener that breaks still shows
    // in the journal and has already made its subscription changes.
    void Hear(int v) {
        heard.push_back(v);
        journal().push_back(name);
        if (leaveOnHear) g_channel.unsubscribe(leaveOnHear, &Listener::Hear);
        if (joinOnHear) g_channel.subscribe(joinOnHear, &Listener::Hear);
        if (throwOnHear) throw std::runtime_error("listener broke");
    }
    void Other(int v) { journal().push_back(name + ".Other"); }
};

class EventChannelTest : public WorldTest {
protected:
    // The base SetUp runs first because the listeners are created in its world. They are not
    // subscribed here; each test picks its own order.
    void SetUp() override {
        WorldTest::SetUp();
        g_channel.clear();
        for (const char* n : {"a", "b", "c"}) {
            auto* l = world->createObject(n)->addComponent<Listener>();
            l->name = n;
            listeners.push_back(l);
        }
    }
    // The channel outlives the listeners, so it drops its subscriptions before the base teardown.
    void TearDown() override {
        g_channel.clear();
        WorldTest::TearDown();
    }
    std::vector<Listener*> listeners;
};

TEST_F(EventChannelTest, RaisingCallsSubscribersInSubscriptionOrder) {
    g_channel.raise(1);  // nobody listens: nothing happens
    g_channel.subscribe(listeners[2], &Listener::Hear);
    g_channel.subscribe(listeners[0], &Listener::Hear);
    g_channel.subscribe(listeners[0], &Listener::Other);
    g_channel.raise(7);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c", "a", "a.Other"}));
    EXPECT_EQ(listeners[2]->heard, std::vector<int>{7});
}

TEST_F(EventChannelTest, UnsubscribeRemovesThatOperationOnly) {
    g_channel.subscribe(listeners[0], &Listener::Hear);
    g_channel.subscribe(listeners[0], &Listener::Other);
    // A subscription is the pair of listener and method, so removing Hear leaves Other of the same
    // listener in place.
    g_channel.unsubscribe(listeners[0], &Listener::Hear);
    g_channel.unsubscribe(listeners[1], &Listener::Hear);  // never joined: nothing happens
    g_channel.raise(1);
    EXPECT_EQ(journal(), std::vector<std::string>{"a.Other"});
}

TEST_F(EventChannelTest, ChangesDuringARaiseApplyToTheNextOne) {
    listeners[0]->leaveOnHear = listeners[1];
    listeners[0]->joinOnHear = listeners[2];
    g_channel.subscribe(listeners[0], &Listener::Hear);
    g_channel.subscribe(listeners[1], &Listener::Hear);
    g_channel.raise(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a", "b"})) << "the snapshot still holds b, not yet c";
    journal().clear();
    // Without this, a would subscribe c a second time during the next raise. leaveOnHear stays
    // set, since unsubscribing the departed b again changes nothing.
    listeners[0]->joinOnHear = nullptr;
    g_channel.raise(2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventChannelTest, DestroyedSubscribersAreSkippedAndFailuresDoNotStopTheRest) {
    LogCapture errors;
    g_channel.subscribe(listeners[0], &Listener::Hear);
    g_channel.subscribe(listeners[1], &Listener::Hear);
    g_channel.subscribe(listeners[2], &Listener::Hear);
    listeners[0]->throwOnHear = true;
    // The test never unsubscribes b, and a whole frame passes before the raise, so the channel
    // must cope with a subscriber that is gone.
    world->destroy(&listeners[1]->gameObject());
    frame();
    g_channel.raise(3);
    // a is listed because it journals before it throws, and c because the exception does not end
    // the raise.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(errors.contains("listener broke"));
}

}  // namespace
}  // namespace coretest
