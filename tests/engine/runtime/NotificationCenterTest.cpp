/*
 * Checks whom the NotificationCenter calls, in what order, and how adding, removing or posting
 * from inside a callback changes that. Observers are registered per target and name, and each one
 * logs its index and then runs an optional hook. The hooks let a test alter the observer list
 * while a post is still walking through it.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"

namespace hx {
namespace {

using ::testing::ElementsAre;

class NotificationCenterTest : public ::testing::Test {
public:
    void SetUp() override { NotificationCenter::resetShared(); }
    // The registered callbacks capture the fixture, so they must be gone before it is destroyed.
    void TearDown() override { NotificationCenter::resetShared(); }

    // Observer `index` of the targets below, logging "index" when called and then running its hook.
    void observe(int index, const std::string& name = "Ping") {
        center.addObserver(&targets[index], name, [this, index](Ref*) {
            calls.push_back(index);
            // A copy: the hook may clear itself.
            if (const std::function<void()> hook = hooks[index]) {
                hook();
            }
        });
    }

    NotificationCenter& center = NotificationCenter::shared();
    // Only the addresses matter, as the identities of the observers; the values are never read.
    int targets[4] = {};
    std::function<void()> hooks[4];
    std::vector<int> calls;
};

TEST_F(NotificationCenterTest, CallsTheObserversOfTheNameInOrderOfAddition) {
    observe(2);
    observe(0);
    observe(1, "Other");
    observe(2);  // the same pair again: ignored
    center.postNotification("Ping");
    EXPECT_THAT(calls, ElementsAre(2, 0));
}

TEST_F(NotificationCenterTest, PassesTheObjectAndKeepsItAlive) {
    struct Flagged : Ref {
        explicit Flagged(bool& flag) : destroyed(flag) {}
        ~Flagged() override { destroyed = true; }
        bool& destroyed;
    };
    bool destroyed = false;
    auto* object = new Flagged(destroyed);
    center.addObserver(&targets[0], "Ping", [&](Ref* received) {
        EXPECT_EQ(received, object);
        // From here only the center's own reference keeps the object alive. It is let go by the
        // time the post returns, as the check after it shows.
        object->release();  // the last outside reference
        EXPECT_FALSE(destroyed);
    });
    center.postNotification("Ping", object);
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostFollowTheirRules) {
    // The action runs inside observer 0's first call. firstPost lists the calls of that post,
    // secondPost those of a later one without the hook.
    struct Case {
        const char* what;
        std::function<void(NotificationCenterTest&)> duringFirstCall;
        std::vector<int> firstPost;
        std::vector<int> secondPost;
    };
    // Removals count at once, while additions wait for the next post. In the last case 0 is
    // logged, its hook posts 0, 1, 2 in full, and the outer post then goes on with 1, 2.
    const Case cases[] = {
        {"removes itself",
         [](NotificationCenterTest& t) { t.center.removeObserver(&t.targets[0], "Ping"); },
         {0, 1, 2},
         {1, 2}},
        {"removes the next",
         [](NotificationCenterTest& t) { t.center.removeObserver(&t.targets[1], "Ping"); },
         {0, 2},
         {0, 2}},
        {"removes all of the last",
         [](NotificationCenterTest& t) { t.center.removeAllObservers(&t.targets[2]); },
         {0, 1},
         {0, 1}},
        {"adds one", [](NotificationCenterTest& t) { t.observe(3); }, {0, 1, 2}, {0, 1, 2, 3}},
        {"removes then re-adds the next",
         [](NotificationCenterTest& t) {
             // Adding the target again makes a new entry at the end: the running post skips it,
             // and the next one calls 0, 2, 1.
             t.center.removeObserver(&t.targets[1], "Ping");
             t.observe(1);
         },
         {0, 2},
         {0, 2, 1}},
        {"posts again",
         [](NotificationCenterTest& t) { t.center.postNotification("Ping"); },
         {0, 0, 1, 2, 1, 2},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to start from an empty list. Adding an existing pair is ignored, so an
        // order left by the case before, such as 0, 2, 1, would otherwise persist.
        center.removeAllObservers(&targets[0]);
        center.removeAllObservers(&targets[1]);
        center.removeAllObservers(&targets[2]);
        center.removeAllObservers(&targets[3]);
        for (int i = 0; i < 3; ++i) {
            observe(i);
        }
        hooks[0] = [this, &c] {
            // Cleared before the action runs, or the case that posts again would enter its own
            // hook without end.
            hooks[0] = nullptr;  // only in the first call
            c.duringFirstCall(*this);
        };
        calls.clear();
        center.postNotification("Ping");
        EXPECT_EQ(calls, c.firstPost);
        calls.clear();
        hooks[0] = nullptr;
        center.postNotification("Ping");
        EXPECT_EQ(calls, c.secondPost);
    }
}

TEST_F(NotificationCenterTest, RemovingAllObserversOfATargetCountsThem) {
    observe(0, "A");
    observe(0, "B");
    observe(1, "A");
    EXPECT_EQ(center.removeAllObservers(&targets[0]), 2u);
    EXPECT_FALSE(center.hasObserver(&targets[0], "A"));
    EXPECT_TRUE(center.hasObserver(&targets[1], "A"));
    // Only the entry of target 1 for "A" is left of the three.
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, PostingANameNobodyObservesDoesNothing) {
    observe(0);
    center.postNotification("Nobody");
    // This target was never added, so the removal changes nothing and the count stays at 1.
    center.removeObserver(&targets[3], "Ping");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(center.observerCount(), 1u);
}

}  // namespace
}  // namespace hx
