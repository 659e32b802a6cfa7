// Result-list notifications: listener order, the pending queue and its limit, and listeners
// that go away while a code is being delivered.

#include "search_list_notify.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records "<name>:<code>" and runs an optional action for each code it hears.
class Listener final : public SearchListNotify {
public:
    // Nothing is registered here; the base class does that, so construction order decides who
    // hears first. The log is held by reference and must outlive the listener.
    Listener(std::string name, Log &log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void Notify(int code) override
    {
        // Logged before the action runs, so the entry stands even if the action throws. No member
        // is used after the action, since it may destroy this listener.
        m_log.push_back(m_name + ":" + std::to_string(code));
        if (onNotify)
            onNotify(code);
    }
    std::function<void(int)> onNotify;

private:
    std::string m_name;
    Log &m_log;
};

class NotifyTest : public ::testing::Test {
protected:
    // The queue is shared by the whole program, so a code or delivery left over from one test
    // would reach the next. Listeners local to a test are already gone here.
    void TearDown() override
    {
        EXPECT_EQ(PendingNotifyCount(), 0);
        EXPECT_FALSE(IsDeliveringNotify());
    }
    Log log;
};

} // namespace

TEST_F(NotifyTest, TheListenerRegisteredLastHearsEveryCodeFirst)
{
    // Declarators are constructed from left to right, so c registers last and is heard first.
    Listener a("a", log), b("b", log), c("c", log);
    NotifySearchList(NotifyCode::kNewResultSet);
    NotifySearchList(NotifyCode::kSorted);
    EXPECT_EQ(log, (Log { "c:1", "b:1", "a:1", "c:66", "b:66", "a:66" }));
}

TEST_F(NotifyTest, ABroadcastWithoutListenersDoesNothing)
{
    EXPECT_EQ(SearchListNotifyCount(), 0);
    NotifySearchList(NotifyCode::kVolumeChanged);
    EXPECT_EQ(PendingNotifyCount(), 0);
}

TEST_F(NotifyTest, CodesSentDuringADeliveryFollowOnceEveryListenerHasTheCurrentOne)
{
    // b sends 2 before a has heard 1, yet a:1 comes before c:2 in the log: a new code waits for
    // the full round.
    Listener a("a", log), b("b", log), c("c", log);
    // b answers 1 with 2 and 2 with 128; the new codes wait for the current one to finish.
    b.onNotify = [](int code) {
        if (code == 1)
            NotifySearchList(2);
        else if (code == 2)
            NotifySearchList(128);
    };
    NotifySearchList(1);
    EXPECT_EQ(log, (Log { "c:1", "b:1", "a:1", "c:2", "b:2", "a:2", "c:128", "b:128", "a:128" }));
}

TEST_F(NotifyTest, NineteenCodesQueueDuringADeliveryAndTheTwentiethIsDropped)
{
    Listener a("a", log);
    std::vector<int> pendingSeen;
    a.onNotify = [&](int code) {
        // Without this return, each queued code would start another twenty sends.
        if (code != 1)
            return;
        // The count includes code 1, still being delivered, so it reads 2 after the first send and
        // 20 after the nineteenth. The twentieth send leaves it at 20, and 1019 never reaches the
        // log.
        for (int i = 0; i < 20; ++i) {
            NotifySearchList(1000 + i);
            pendingSeen.push_back(PendingNotifyCount());
        }
    };
    NotifySearchList(1);
    Log expected { "a:1" };
    for (int i = 0; i < 19; ++i)
        expected.push_back("a:" + std::to_string(1000 + i));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(pendingSeen.front(), 2); // the code being delivered counts
    EXPECT_EQ(pendingSeen[18], kMaxPendingCodes);
    EXPECT_EQ(pendingSeen[19], kMaxPendingCodes); // the 20th was not taken

    // Once the queue has drained, broadcasts are taken again.
    log.clear();
    NotifySearchList(8);
    EXPECT_EQ(log, Log { "a:8" });
}

TEST_F(NotifyTest, DestroyingAnyListenerLeavesTheOthersRegisteredInOrder)
{
    // Removes the first, a middle and the last listener in turn. With victim 1, b goes and the
    // order heard is d, c, a.
    for (int victim = 0; victim < 4; ++victim) {
        SCOPED_TRACE(victim);
        log.clear();
        std::vector<std::unique_ptr<Listener>> listeners;
        for (int i = 0; i < 4; ++i)
            listeners.push_back(std::make_unique<Listener>(std::string(1, static_cast<char>('a' + i)), log));
        listeners[victim].reset();
        EXPECT_EQ(SearchListNotifyCount(), 3);
        NotifySearchList(32);
        Log expected;
        for (int i = 3; i >= 0; --i) {
            if (i != victim)
                expected.push_back(std::string(1, static_cast<char>('a' + i)) + ":32");
        }
        EXPECT_EQ(log, expected);
    }
    // The vector of the last round has been destroyed too, so its listeners must have unregistered
    // themselves.
    EXPECT_EQ(SearchListNotifyCount(), 0);
}

TEST_F(NotifyTest, AListenerDestroyedInsideNotifyIsNotCalledAgain)
{
    auto a = std::make_unique<Listener>("a", log);
    auto b = std::make_unique<Listener>("b", log);
    auto c = std::make_unique<Listener>("c", log);
    // c (heard first) destroys b, the next one of the walk, and queues another code.
    c->onNotify = [&](int code) {
        if (code == 1) {
            // b is next in the walk, so the delivery must not hold on to it: a hears 1 directly
            // after c.
            b.reset();
            NotifySearchList(2);
        }
    };
    NotifySearchList(1);
    EXPECT_EQ(log, (Log { "c:1", "a:1", "c:2", "a:2" }));
    EXPECT_EQ(SearchListNotifyCount(), 2);
}

TEST_F(NotifyTest, AListenerMayDestroyItselfInsideNotify)
{
    Listener a("a", log);
    // Registered after a, so heard before it.
    auto self = std::make_unique<Listener>("self", log);
    self->onNotify = [&](int) {
        // Queued before the reset, because destroying the listener also destroys the function
        // being run and its captures. The code does not depend on its sender, so a still hears 16.
        NotifySearchList(16);
        self.reset();
    };
    NotifySearchList(1);
    EXPECT_EQ(log, (Log { "self:1", "a:1", "a:16" }));
}

TEST_F(NotifyTest, ReleasesAskedForDuringADeliveryWaitForItsEnd)
{
    // Registered first and so heard last, which lets it sample the flag at the end of each round.
    Listener last("last", log);
    auto window = std::make_unique<Listener>("window", log);
    bool released = false;
    std::vector<bool> releasedWhileDelivering;
    last.onNotify = [&](int) { releasedWhileDelivering.push_back(released); };
    // The results window closes itself on an empty result set and queues one more code.
    window->onNotify = [&](int code) {
        if (code != 1)
            return;
        NotifySearchList(2);
        // Both samples must be false: the release waits for the queued code 2 as well, not just
        // for the end of code 1, and finds no delivery running.
        ReleaseAfterDelivery([&] {
            EXPECT_FALSE(IsDeliveringNotify());
            window.reset();
            released = true;
        });
    };
    NotifySearchList(1);
    EXPECT_TRUE(released);
    EXPECT_EQ(releasedWhileDelivering, (std::vector<bool> { false, false }));
    EXPECT_EQ(log, (Log { "window:1", "last:1", "window:2", "last:2" }));

    // Outside a delivery a release runs at once.
    bool now = false;
    ReleaseAfterDelivery([&] { now = true; });
    EXPECT_TRUE(now);
}

TEST_F(NotifyTest, AListenerRegisteredDuringADeliveryHearsOnlyLaterCodes)
{
    Listener a("a", log);
    std::unique_ptr<Listener> late;
    a.onNotify = [&](int code) {
        if (code == 1) {
            // Registered while 1 is being delivered, it misses that code, but as the newest
            // listener it hears 2 before a.
            late = std::make_unique<Listener>("late", log);
            NotifySearchList(2);
        }
    };
    NotifySearchList(1);
    EXPECT_EQ(log, (Log { "a:1", "late:2", "a:2" }));
}

TEST_F(NotifyTest, AListenerThatThrowsDoesNotLeaveTheQueueBusy)
{
    Listener a("a", log);
    a.onNotify = [](int code) {
        if (code == 1) {
            // Leaves a code waiting when the exception passes through NotifySearchList. The queue
            // must then be empty, and a later 8 must arrive alone, with no 2 before it.
            NotifySearchList(2);
            throw std::runtime_error("listener failed");
        }
    };
    EXPECT_THROW(NotifySearchList(1), std::runtime_error);
    EXPECT_EQ(PendingNotifyCount(), 0);
    log.clear();
    NotifySearchList(8);
    EXPECT_EQ(log, Log { "a:8" });
}
