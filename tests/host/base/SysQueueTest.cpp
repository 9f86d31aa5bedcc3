/*
 * Covers queues, delayed calls, notifications and operations, driven from the test's main thread.
 * Work sent to the main queue waits until the test runs it with drain, runOnce or runUntil, while
 * an operation queue proceeds without that. Tests therefore pump the main queue until a condition
 * holds, for five seconds at most, or wait for the other queue before they read its results.
 */
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysOperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ludora;
using namespace std::chrono_literals;

TEST(SysQueue, MainQueueRunsInOrderAndNeverInline) {
    std::vector<int> order;
    SysQueue::main()->async([&] { order.push_back(1); });
    SysQueue::main()->async([&] {
        order.push_back(2);
        // Queued while the second block runs, when the third is already waiting, so it comes last.
        // The drain also has to run work that was added during it.
        SysQueue::main()->async([&] { order.push_back(4); });
    });
    SysQueue::main()->async([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    SysMainQueue::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SysQueue, WorkFromOtherThreadsReachesTheMainThread) {
    std::atomic<bool> onMain{false};
    SysQueue::global(SysQueuePriority::Background)->async([&] {
        SysQueue::main()->async([&] { onMain = SysQueue::isMainThread(); });
    });
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return onMain.load(); }, 5s));
}

TEST(SysQueue, SerialQueueRunsOneAtATimeInOrder) {
    auto queue = SysQueue::serial("test");
    std::atomic<int> running{0}, overlap{0};
    std::vector<int> order;
    std::mutex lock;
    for (int i = 0; i < 50; ++i)
        queue->async([&, i] {
            // fetch_add returns the count before the increment, so anything but 0 means another
            // block was still inside.
            if (running.fetch_add(1) != 0)
                overlap++;
            {
                // The lock keeps the vector valid even if blocks do overlap, so that a broken
                // queue shows up as a failed check.
                std::lock_guard guard(lock);
                order.push_back(i);
            }
            running--;
        });
    // On a serial queue this empty block runs after the fifty before it. Once sync returns, the
    // vector can be read without the lock.
    queue->sync([] {});
    EXPECT_EQ(overlap.load(), 0);
    ASSERT_EQ(order.size(), 50u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(SysQueue, DelayedCallFollowsTheAdvancedClock) {
    bool fired = false;
    SysQueue::main()->after(3600.0, [&] { fired = true; });
    SysMainQueue::runOnce(20ms);
    EXPECT_FALSE(fired);
    // Moving the clock an hour ahead makes the call due without a real wait.
    SysClock::advance(SysSeconds(3600));
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return fired; }, 5s));
}

TEST(SysQueue, CancelledTimerNeverRuns) {
    bool fired = false, later = false;
    auto handle = SysQueue::main()->after(0.01, [&] { fired = true; });
    handle.cancel();
    // Due after the cancelled timer, so once this one has fired the other has had its chance.
    SysQueue::main()->after(0.05, [&] { later = true; });
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return later; }, 5s));
    EXPECT_FALSE(fired);
}

TEST(SysQueue, ApplyRunsEveryIndexOnce) {
    std::vector<std::atomic<int>> hits(200);
    SysQueue::apply(hits.size(), [&](std::size_t i) { hits[i]++; });
    for (auto& hit : hits)
        EXPECT_EQ(hit.load(), 1);
}

TEST(SysNotificationCenter, FiltersByNameAndObjectAndEndsWithItsHandle) {
    auto& center = SysNotificationCenter::defaultCenter();
    auto sender = make<SysObject>();
    auto other = make<SysObject>();
    int fromSender = 0, any = 0;
    {
        // The first observer hears one sender, the second any sender, as null stands for all.
        // Inside the scope the first counts 1 and the second 2; "M" reaches neither. The last post
        // comes after both handles are gone.
        auto a = center.addObserver("N", sender.get(), [&](const SysNotification&) { fromSender++; });
        auto b = center.addObserver("N", nullptr, [&](const SysNotification& n) {
            any++;
            EXPECT_EQ(n.userInfo.at("k").int64Value(), 7);
        });
        center.post("N", sender, {{"k", 7}});
        center.post("N", other, {{"k", 7}});
        center.post("M", sender);
    }
    center.post("N", sender, {{"k", 7}});
    EXPECT_EQ(fromSender, 1);
    EXPECT_EQ(any, 2);
}

TEST(SysNotificationCenter, RemovalDuringDelivery) {
    auto& center = SysNotificationCenter::defaultCenter();
    int owner = 0, first = 0, second = 0;
    auto a = center.addObserver("R", nullptr, [&](const SysNotification&) {
        first++;
        center.removeObserver(&owner);
    });
    // The address of owner serves only as a token by which the observer can be removed.
    auto b = center.addObserver(
        "R", nullptr, [&](const SysNotification&) { second++; }, nullptr, &owner);
    center.post("R");
    center.post("R");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0) << "removed by the first observer before its turn";
}

namespace {
// Counts its runs through a reference, so the counter must outlive the operation.
class CountingOperation : public SysOperation {
public:
    explicit CountingOperation(std::atomic<int>& runs)
        : _runs(runs) {}
    void main() override { _runs++; }

private:
    std::atomic<int>& _runs;
};
} // namespace

TEST(SysOperationQueue, SuspendHoldsAndDropsFinished) {
    auto queue = make<SysOperationQueue>();
    std::atomic<int> runs{0};
    // Suspending before anything is added ensures that no operation starts before the checks.
    queue->setSuspended(true);
    auto operation = make<CountingOperation>(runs);
    queue->addOperation(operation);
    queue->addOperation(operation);
    EXPECT_EQ(queue->operations().size(), 1u);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(runs.load(), 0);
    queue->setSuspended(false);
    // Waits about one second at most, 500 rounds of 2 ms. Finished operations leave the queue, so
    // a count of 0 means the work is done.
    for (int i = 0; i < 500 && queue->operationCount() > 0; ++i)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(queue->operationCount(), 0u);
}
